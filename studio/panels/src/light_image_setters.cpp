// The light and image-processing panels as the page sync sees them (pages 8 and 9).
#include "panels/page_objects.h"
#include "scene/page_setters.h"

namespace {

// Forwards each call to the light panel and drops it while there is none. The global pointer is
// read anew every time, so the panel may come and go after registration.
struct LightSetters : LightPageSetters {
  void SetParameter(int id, int value, int max, int min, int step) override {
    if (g_pAdLight) g_pAdLight->SetParameter(id, value, max, min, step);
  }
  void SetExtraColor(int color) override {
    if (g_pAdLight) g_pAdLight->SetExtraColor(static_cast<COLORREF>(color));
  }
  void SetLight(int castsShadow, int listItem, int on, int light, int color) override {
    if (g_pAdLight) g_pAdLight->SetLight(castsShadow, listItem, on, light, static_cast<COLORREF>(color));
  }
  void SetThumbnail(const void* bgra, int width, int height) override {
    if (g_pAdLight) g_pAdLight->SetThumbnail(bgra, width, height);
  }
};

// Works the same way for the image-processing panel; a dropped call is not stored for a panel
// opened later.
struct ImageProcSetters : ImageProcPageSetters {
  void SetParameter(int id, int value, int max, int min, int step) override {
    if (g_pAdImageProc) g_pAdImageProc->SetParameter(id, value, max, min, step);
  }
  void SetEffectColor(int reserved, int color, int which) override {
    if (g_pAdImageProc) g_pAdImageProc->SetEffectColor(reserved, static_cast<COLORREF>(color), which);
  }
  void SetEffectOn(int id, int reserved, int on) override {
    if (g_pAdImageProc) g_pAdImageProc->SetEffectOn(id, reserved, on);
  }
};

// These live as long as the program because g_pageSetters keeps their addresses. They hold no
// state of their own.
LightSetters g_lightSetters;
ImageProcSetters g_imageProcSetters;

}  // namespace

// Must run before the page sync can reach either panel through g_pageSetters; running it again
// just stores the same addresses.
void RegisterLightImageSetters() {
  g_pageSetters.light = &g_lightSetters;
  g_pageSetters.imageProc = &g_imageProcSetters;
}
