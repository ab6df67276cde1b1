// The animation and background pages as the scene code sees them: what the page sync and the
// file code hand these pages goes to the Advance panel or the Operation panel that shows it.
#include "panels/animation_background_setters.h"

#include <cstdio>

#include "panels/page_objects.h"
#include "scene/page_setters.h"

namespace {

struct AnimationSetters : AnimationPageSetters {
  void EnableStartFrame(int on) override {
    if (g_pAdAnimation) g_pAdAnimation->EnableStartFrame(on);
  }
  void SetValues(int start, int frames, int frameRate, int type, int itemFrames) override {
    if (g_pAdAnimation) g_pAdAnimation->SetValues(start, frames, frameRate, type, itemFrames);
  }
  void SetToggle(const char* name, int enabled, int on) override {
    if (!g_pOpAnimation || !name) return;
    // The Operation panel names its children without the toggle mark.
    int child = g_pOpAnimation->GetChildByName(name);
    if (child < 0 && name[0] == '%') child = g_pOpAnimation->GetChildByName(name + 1);
    if (child < 0) return;
    g_pOpAnimation->EnableChild(child, enabled ? 1 : 0);
    g_pOpAnimation->SetChildFace(child, enabled ? -1 : 1);
    if (on >= 0) g_pOpAnimation->SetChildButtonState(child, on);
  }
  void EnableAnimButtons(int playerShown, int colourAnimation) override {
    if (g_pOpAnimation) g_pOpAnimation->EnableAnimButtons(playerShown, colourAnimation);
  }
};

struct BackgroundSetters : BackgroundPageSetters {
  void SetBackground(int id, int color, int tileItem, int repeatX, int repeatY) override {
    if (g_pAdBackground) g_pAdBackground->SetBackground(id, static_cast<COLORREF>(color), tileItem, repeatX, repeatY);
  }
  void SetColor(int color) override {
    if (g_pAdBackground) g_pAdBackground->SetColor(static_cast<COLORREF>(color));
  }
  void SetParameter(int id, int value, int max, int min, int step) override {
    if (g_pAdBackground) g_pAdBackground->SetParameter(id, value, max, min, step);
  }
  void SetSizeToggle(int which, int on) override {
    if (g_pAdBackground) g_pAdBackground->SetSizeToggle(which, on);
  }
  void EnableItemButtons(int enable, int which) override {
    if (g_pOpBackground) g_pOpBackground->EnableItemButtons(enable, which);
  }
};

AnimationSetters g_animationSetters;
BackgroundSetters g_backgroundSetters;

}  // namespace

void RegisterAnimationBackgroundSetters() {
  g_pageSetters.animation = &g_animationSetters;
  g_pageSetters.background = &g_backgroundSetters;
}
