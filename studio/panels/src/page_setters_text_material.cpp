// The text and material pages as the scene code sees them: its setter interfaces handed to the
// panels that exist.
#include <cstdio>
#include <cstring>

#include "panels/page_objects.h"
#include "scene/page_setters.h"

namespace {

// Each call tests the panel pointer first, so scene code may call at times when the panel does not
// exist: a setter then does nothing and a getter returns a zeroed struct.
struct TextPage : TextPageSetters {
  void SetLayout(const TextLayout& l) override {
    if (g_pAdText) g_pAdText->SetLayout(l.profile, l.bevel, l.smoothness, l.depth);
  }
  TextLayout GetLayout() override {
    TextLayout layout{};
    if (g_pAdText) g_pAdText->GetLayout(&layout);
    return layout;
  }
  void SetParameter(int id, int value, int max, int min, int step) override {
    if (g_pAdText) g_pAdText->SetParameter(id, value, max, min, step);
  }
  // Text settings come from g_pOpText, while layout and parameters go to g_pAdText. Each pointer
  // is tested on its own, so one panel may be present without the other.
  TextPanelSettings GetTextSettings() override {
    TextPanelSettings out{};
    if (!g_pOpText) return out;
    TextSettings settings{};
    g_pOpText->GetTextSettings(&settings);
    out.styleBits = settings.style;
    // The copy is bounded by the destination and is terminated even when a longer face name or
    // text is cut.
    std::snprintf(out.faceName, sizeof out.faceName, "%s", settings.face);
    std::snprintf(out.text, sizeof out.text, "%s", settings.text);
    // The length is asked of the panel separately, not measured on the copy, which may have been
    // cut.
    out.textLength = g_pOpText->lastTextLength();
    out.charset = settings.charset;
    return out;
  }
  // Without the panel the three outputs are left untouched, so the caller must have filled them
  // with usable values beforehand.
  void ResetTextSettings(char* text, char* face, int* charset) override {
    if (g_pOpText) g_pOpText->ResetTextSettings(text, face, charset);
  }
  void SetTextAndFont(const char* text, const char* face, int charset) override {
    if (g_pOpText) g_pOpText->SetTextAndFont(text, face, charset);
  }
};

struct MaterialPage : MaterialPageSetters {
  void SetParameter(int id, int value, int max, int min, int step) override {
    if (g_pAdMaterial) g_pAdMaterial->SetParameter(id, value, max, min, step);
  }
  void SetColorAndOpacity(int color, int coordinateItem, int opacityMode) override {
    if (g_pAdMaterial) g_pAdMaterial->SetColorAndOpacity(static_cast<COLORREF>(color), coordinateItem, opacityMode);
  }
  void SetTexturePicture(const char* path, int which) override {
    if (g_pAdMaterial) g_pAdMaterial->SetTexturePicture(path, which);
  }
  void SetTextureOn(int on) override {
    if (g_pAdMaterial) g_pAdMaterial->SetTextureOn(on);
  }
  void SetThumbnail(const void* bgra, int width, int height) override {
    if (g_pAdMaterial) g_pAdMaterial->SetThumbnail(bgra, width, height);
  }
};

}  // namespace

// The objects are static because g_pageSetters keeps their addresses after this function returns.
// Calling it again stores the same two pointers.
void RegisterTextMaterialSetters() {
  static TextPage text;
  static MaterialPage material;
  g_pageSetters.text = &text;
  g_pageSetters.material = &material;
}
