// A renderer plug-in that records every call the engine makes, with three small styles
// (and a seventh with eight entries) and fixed read-backs: the left half of the content
// covered in one colour, the rest showing the background.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "renderer_common/param_value.h"
#include "renderer_common/px_records.h"

// C linkage keeps the plain names that a lookup by name needs, and default visibility exports them
// even when the build hides symbols.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::string g_log;
int g_width = 0, g_height = 0, g_antiAlias = 0;

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Each call becomes one line of the log; text beyond 255 characters is cut off.
void Log(const char* format, ...) {
  char line[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  g_log += line;
  g_log += '\n';
}

struct Parameter {
  const char* name;
  int defaultValue;
};
// Both styles have a Beta, at different positions and with different defaults, so mixing up styles
// or positions shows in the values logged.
const Parameter kStyle0[] = {{"Alpha", 5}, {"Beta", 7}};
const Parameter kStyle1[] = {{"Beta", 9}, {"Gamma", 11}};
const Parameter kStyle6[] = {{"P0", 0}, {"P1", 0}, {"P2", 0}, {"P3", 0}, {"P4", 0}, {"P5", 0}, {"P6", 0}, {"Abs", 0}};
struct Style {
  const char* name;
  const Parameter* parameters;
  int count;
};
// The position in this table is the style number, and each count must match its array.
const Style kStyles[] = {{"zero", kStyle0, 2}, {"one", kStyle1, 2}, {"two", nullptr, 0}, {"three", nullptr, 0},
                         {"four", nullptr, 0}, {"five", nullptr, 0}, {"six", kStyle6, 8}};
constexpr int kStyleCount = 7;

// The channels all differ, so a swapped channel order would show.
constexpr uint32_t kCovered[4] = {30, 20, 10, 255};   // B, G, R, A
constexpr uint32_t kBackground[4] = {3, 2, 1, 255};

// The halves divide at w / 2 rounded down: with a width of 5, columns 0 and 1 take the left
// colour.
void Fill(uint8_t* dst, int w, int h, bool split, const uint32_t* left, const uint32_t* right) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) dst[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<uint8_t>((split && x < w / 2 ? left : right)[c]);
}

}  // namespace

// The pointer is good only until the log next changes, so callers should copy the text before
// making further calls.
FAKE_EXPORT const char* FakeLog() { return g_log.c_str(); }
FAKE_EXPORT void FakeClear() { g_log.clear(); }

FAKE_EXPORT int riInitRenderer(int a, int b, int c) {
  Log("init %d %d %d", a, b, c);
  return 1;
}
FAKE_EXPORT void riCloseRenderer() { Log("close"); }
FAKE_EXPORT int riGetRendererDesc(PX_RENDERERDESC* desc) {
  // A record of the wrong size is refused and left untouched.
  if (!desc || desc->size != sizeof *desc) return 0;
  std::strcpy(desc->name, "FAKE");
  desc->styleCount = kStyleCount;
  return 1;
}
FAKE_EXPORT int riGetStyleDesc(int style, PX_STYLEDESC* desc) {
  if (style < 0 || style >= kStyleCount || !desc) return 0;
  std::memset(desc, 0, sizeof *desc);
  desc->size = sizeof *desc;
  std::strcpy(desc->name, kStyles[style].name);
  desc->parameterCount = kStyles[style].count;
  return 1;
}
FAKE_EXPORT int riGetParameterDesc(int style, int k, PX_PARAMETERDESC* desc) {
  // The check against count also protects the styles with a null parameter table: their count is
  // 0, so every k is refused before the table is read.
  if (style < 0 || style >= kStyleCount || k < 0 || k >= kStyles[style].count || !desc) return 0;
  std::memset(desc, 0, sizeof *desc);
  desc->size = sizeof *desc;
  std::strcpy(desc->name, kStyles[style].parameters[k].name);
  desc->type = PX_PARAM_INT3;
  desc->defaultValue = kStyles[style].parameters[k].defaultValue;
  desc->maxValue = 100;
  return 1;
}
FAKE_EXPORT int riLoadScene(PX_SCENE* scene) {
  // A null scene is logged as -1, which sets it apart from an empty one.
  Log("load %d", scene ? scene->primitiveCount : -1);
  return 1;
}
FAKE_EXPORT int riRenderScene(PX_SCENE*) {
  Log("render");
  return 1;
}
FAKE_EXPORT int riSetParameter(int style, const char* name, int value) {
  Log("set %d %s %d", style, name, value);
  // The size and the anti-alias setting are remembered for riGetBuffer whichever style they are
  // set for. Until a size arrives, both sides are 0 and a read-back writes nothing.
  if (std::strcmp(name, "ImageSize") == 0) {
    g_width = SizeWidth(value);
    g_height = SizeHeight(value);
  }
  if (std::strcmp(name, "AntiAlias") == 0) g_antiAlias = value;
  return 1;
}
FAKE_EXPORT int riGetParameter(int, const char*) { return 0; }
// The buffer has the supersampled size, which the caller must allow for. For a 64 x 32 image at a
// factor of 2 that is 128 x 64 pixels: 32768 bytes of colour or 8192 of mask.
FAKE_EXPORT int riGetBuffer(int flags, void* dst) {
  Log("buffer 0x%x", static_cast<unsigned>(flags));
  const int f = SuperSampleFactorFor(g_antiAlias);
  const int w = g_width * f, h = g_height * f;
  auto* out = static_cast<uint8_t*>(dst);
  // The raw bit is dropped, so raw and ordinary requests get the same pixels.
  switch (static_cast<uint32_t>(flags) & ~PX_BUFFER_RAW) {
    case PX_BUFFER_COLOR: Fill(out, w, h, true, kCovered, kBackground); return 1;
    // One byte per pixel, marking the same left half that the colour buffer fills with the covered
    // colour.
    case PX_BUFFER_MASK:
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out[static_cast<size_t>(y) * w + x] = x < w / 2 ? 0x10 : 0;
      return 1;
    default: return 0;  // the background: the engine draws its own
  }
}
