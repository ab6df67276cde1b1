#include "recording_setters.h"

#include <cstdio>
#include <cstdarg>
#include <string>

namespace {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

#define LOG(...) pages_->lines.push_back(Format(__VA_ARGS__))
#define SET_PARAMETER(page)                                                              \
  void SetParameter(int id, int value, int max, int min, int step) override {          \
    LOG(page ".Set(0x%x, %d, %d, %d, %d)", id, value, max, min, step);                 \
  }

struct Base {
  explicit Base(RecordingPages* pages) : pages_(pages) {}
  RecordingPages* pages_;
};

struct Object : Base, ObjectPageSetters {
  using Base::Base;
  SET_PARAMETER("object")
};
struct Text : Base, TextPageSetters {
  using Base::Base;
  void SetLayout(const TextLayout& l) override { LOG("text.Layout(%d, %d, %d, %d)", l.profile, l.bevel, l.smoothness, l.depth); }
  TextLayout GetLayout() override { return TextLayout{2, 3, 4, 5}; }
  SET_PARAMETER("text")
  TextPanelSettings GetTextSettings() override {
    TextPanelSettings s{};
    std::snprintf(s.text, sizeof s.text, "Hello there");
    std::snprintf(s.faceName, sizeof s.faceName, "Arial");
    s.textLength = 5;
    s.charset = 0x180;
    return s;
  }
  void ResetTextSettings(char* t, char* f, int* c) override { LOG("text.Reset(%s, %s, %d)", t, f, *c); }
  void SetTextAndFont(const char* t, const char* f, int c) override { LOG("text.TextAndFont(%s, %s, %d)", t, f, c); }
};
struct Material : Base, MaterialPageSetters {
  using Base::Base;
  SET_PARAMETER("material")
  void SetColorAndOpacity(int color, int item, int mode) override {
    LOG("material.ColorAndOpacity(0x%06x, %d, %d)", color, item, mode);
  }
  void SetTexturePicture(const char* path, int which) override {
    LOG("material.Picture(%s, %d)", path ? path : "null", which);
  }
  void SetTextureOn(int on) override { LOG("material.TextureOn(%d)", on); }
};
struct Effect : Base, EffectPageSetters {
  using Base::Base;
  void SetStyleValue(int id, int value, int max, int min, int step) override {
    LOG("effect.Value(0x%x, %d, %d, %d, %d)", id, value, max, min, step);
  }
  void SetStyleColor(int id, int color, int line) override { LOG("effect.Color(0x%x, 0x%06x, %d)", id, color, line); }
  void SetStyleToggle(int id, int state) override { LOG("effect.Toggle(0x%x, %d)", id, state); }
  void SetBumpImage(const char* path) override { LOG("effect.Bump(%s)", path); }
  void SetSketchPreview(const char* path) override { LOG("effect.Sketch(%s)", path); }
  int LoadStyleRecord(const char* path, StyleRecord* out) override {
    LOG("effect.Load(%s)", path);
    *out = pages_->styleFile;
    return pages_->styleFileResult;
  }
  void SetSketchTextureSet(int set) override { LOG("effect.SketchSet(%d)", set); }
  void ShowSelectedGalleryStyle() override { LOG("effect.ShowSelected()"); }
  void ClearStyleModifiedFlags() override { LOG("effect.ClearModified()"); }
};
struct Animation : Base, AnimationPageSetters {
  using Base::Base;
  void EnableStartFrame(int on) override { LOG("animation.StartFrame(%d)", on); }
  void SetValues(int start, int frames, int rate, int type, int item) override {
    LOG("animation.Values(%d, %d, %d, %d, %d)", start, frames, rate, type, item);
  }
  void SetToggle(const char* name, int enabled, int on) override { LOG("animation.Toggle(%s, %d, %d)", name, enabled, on); }
  void EnableAnimButtons(int shown, int colour) override { LOG("animation.Buttons(%d, %d)", shown, colour); }
};
struct Background : Base, BackgroundPageSetters {
  using Base::Base;
  void SetBackground(int id, int color, int tile, int x, int y) override {
    LOG("background.Background(0x%x, 0x%06x, %d, %d, %d)", id, color, tile, x, y);
  }
  void SetColor(int color) override { LOG("background.Color(0x%06x)", color); }
  SET_PARAMETER("background")
  void SetSizeToggle(int which, int on) override { LOG("background.SizeToggle(%d, %d)", which, on); }
  void EnableItemButtons(int enable, int which) override { LOG("background.ItemButtons(%d, %d)", enable, which); }
};
struct Light : Base, LightPageSetters {
  using Base::Base;
  SET_PARAMETER("light")
  void SetExtraColor(int color) override { LOG("light.ExtraColor(0x%06x)", color); }
  void SetLight(int casts, int shadows, int on, int light, int color) override {
    LOG("light.Light(%d, %d, %d, %d, 0x%06x)", casts, shadows, on, light, color);
  }
};
struct ImageProc : Base, ImageProcPageSetters {
  using Base::Base;
  SET_PARAMETER("imageproc")
  void SetEffectColor(int which, int color, int id) override { LOG("imageproc.Color(%d, 0x%06x, %d)", which, color, id); }
  void SetEffectOn(int id, int which, int on) override { LOG("imageproc.On(0x%x, %d, %d)", id, which, on); }
};
struct Export : Base, ExportPageSetters {
  using Base::Base;
  SET_PARAMETER("export")
  void SetTransparencyImage(const char* path) override { LOG("export.TransparencyImage(%s)", path); }
  void SetGifSettings(int item, int transparency, int kind, const char* path, int optimize, int loop) override {
    LOG("export.Gif(%d, %d, %d, %s, %d, %d)", item, transparency, kind, path, optimize, loop);
  }
  void ShowEstimate(int on) override { LOG("export.Estimate(%d)", on); }
};
struct Player : Base, PlayerBarSetters {
  using Base::Base;
  void EnablePlay(int on) override { LOG("player.EnablePlay(%d)", on); }
};

}  // namespace

RecordingPages::RecordingPages() {
  auto* object = new Object(this);
  auto* text = new Text(this);
  auto* material = new Material(this);
  auto* effect = new Effect(this);
  auto* animation = new Animation(this);
  auto* background = new Background(this);
  auto* light = new Light(this);
  auto* imageProc = new ImageProc(this);
  auto* exportPage = new Export(this);
  auto* player = new Player(this);
  g_pageSetters = PageSetters{object, text, material, effect, animation, background, light, imageProc, exportPage, player};
}

RecordingPages::~RecordingPages() {
  delete static_cast<Object*>(g_pageSetters.object);
  delete static_cast<Text*>(g_pageSetters.text);
  delete static_cast<Material*>(g_pageSetters.material);
  delete static_cast<Effect*>(g_pageSetters.effect);
  delete static_cast<Animation*>(g_pageSetters.animation);
  delete static_cast<Background*>(g_pageSetters.background);
  delete static_cast<Light*>(g_pageSetters.light);
  delete static_cast<ImageProc*>(g_pageSetters.imageProc);
  delete static_cast<Export*>(g_pageSetters.exportPage);
  delete static_cast<Player*>(g_pageSetters.playerBar);
  g_pageSetters = PageSetters{};
}

std::vector<std::string> RecordingPages::Take() {
  std::vector<std::string> taken;
  taken.swap(lines);
  return taken;
}
