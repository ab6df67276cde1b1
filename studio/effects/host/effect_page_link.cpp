// The effect page as the scene code sees it: its panel's setters and the style services, and
// the main window's way of showing the selected gallery item's style.
#include <cstring>

#include "effects/ad_effect.h"
#include "effects/effect_page_link.h"
#include "effects/style_commands.h"
#include "effects/style_files.h"
#include "effects/style_host.h"
#include "gallery/gallery_browser.h"
#include "panels/page_objects.h"
#include "scene/page_setters.h"
#include "scene/page_sync.h"
#include "scene/scene_globals.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

namespace {

// Joins the scene code to the effect page in both directions. Setter calls are forwarded to the
// panel behind g_pAdEffect and dropped while it does not exist; the style services go on to free
// functions of the same names. ConstructEffectPage has to run before the scene code can reach any
// of this through g_pageSetters.effect. ShowSelectedGalleryStyle works the other way: the scene's
// effect code is looked up in the shown group, and the entry found decides the style panel and the
// browser's selection.
constexpr int kEffectPage = 5;

struct EffectPageLink final : EffectPageSetters {
  void SetStyleValue(int id, int value, int max, int min, int step) override {
    if (g_pAdEffect) g_pAdEffect->SetStyleValue(id, value, max, min, step);
  }
  void SetStyleColor(int id, int color, int lineWidthItem) override {
    if (g_pAdEffect) g_pAdEffect->SetStyleColor(id, color, lineWidthItem);
  }
  void SetStyleToggle(int id, int state) override {
    if (g_pAdEffect) g_pAdEffect->SetStyleToggle(id, state);
  }
  void SetBumpImage(const char* path) override {
    if (g_pAdEffect) g_pAdEffect->SetBumpImage(path);
  }
  void SetSketchPreview(const char* path) override {
    if (g_pAdEffect) g_pAdEffect->SetSketchPreview(path);
  }
  int LoadStyleRecord(const char* path, StyleRecord* out) override { return ::LoadStyleRecord(path, out); }
  void SetSketchTextureSet(int set) override { ::SetSketchTextureSet(set); }
  void ShowSelectedGalleryStyle() override { ::ShowSelectedGalleryStyle(); }
  void ClearStyleModifiedFlags() override {
    // The count is in ints, so it is scaled to bytes.
    if (g_styleModified) std::memset(g_styleModified, 0, sizeof(int) * static_cast<size_t>(g_styleModifiedCount));
  }
};

EffectPageLink g_link;

int ShownEffectGroup() {
  CGalleryBrowser* browser = g_pMainFrame ? g_pMainFrame->browsers[kEffectPage] : nullptr;
  // The browser counts groups from 0 and the gallery from 1; without a browser group 1 is assumed.
  return browser ? browser->GetSelectedGroup() + 1 : 1;
}

}  // namespace

void ConstructEffectPage() {
  if (!g_pAdEffect) g_pAdEffect = new CAdEffect;
  g_pageSetters.effect = &g_link;
}

int FindGalleryStyleEntry() {
  const int group = ShownEffectGroup();
  const int count = GetGalleryItemCount(kEffectPage);
  // Entries count from 1, and the first match wins when two items share an effect code.
  for (int n = 1; n <= count; ++n)
    if (GetGalleryStyleCode(group, n) == m_oImageDesc.oSceneDesc.oStyle.effectCode) return n;
  ShowStyleRefusedMessage();
  return -1;
}

int ShowSelectedGalleryStyle() {
  const int n = FindGalleryStyleEntry();
  // A failed search keeps the earlier entry, so the steps below read the stored selection and not
  // n, which may be -1.
  if (n != -1 && g_pMainFrame) g_pMainFrame->selectedEntry[kEffectPage] = n;
  const int code = GetGalleryStyleCode(ShownEffectGroup(), SelectedEffectEntry());
  if (g_pAdEffect) g_pAdEffect->ShowStylePanel(code);
  CGalleryBrowser* browser = g_pMainFrame ? g_pMainFrame->browsers[kEffectPage] : nullptr;
  if (browser) browser->SelectEntry(SelectedEffectEntry());
  return 1;
}
