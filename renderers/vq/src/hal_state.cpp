#include "hal_state.h"

#include <algorithm>
#include <iterator>

namespace vq {

HalState& hal() {
  static HalState state;
  return state;
}

namespace {

// The scan converter's own defaults; the context lays its defaults over them.
constexpr std::array<int, VQRS_COUNT> kHalDefaults = {
    0, 0, VQ_CMP_LESSEQUAL, VQ_SHADE_GOURAUD, 0, VQ_FILTER_NEAREST, VQ_FILTER_NEAREST,
    VQ_TEXBLEND_REPLACE, 0, VQ_CULL_NONE, VQ_FILL_SOLID, 0, 0, VQ_BLEND_ONE, VQ_BLEND_ZERO,
    0, 0, 0, 0, 1, 1, VQ_ADDRESS_WRAP, VQ_ADDRESS_WRAP, 0, 0};

// Density level 3 of 15: about one pixel in five, rows r and r + 8 equal.
void BuildPattern(std::array<uint32_t, 32>& pattern) {
  constexpr int kLevel = 3;
  constexpr int kStep = kLevel * 100 / 15;
  for (int row = 0; row < 32; ++row) {
    int acc = ((row % 8) * kLevel * kStep) % 100 + kStep;
    uint32_t bits = 0;
    for (int bit = 31; bit >= 0; --bit) {
      if (acc >= 100) {
        bits |= 1u << bit;
        acc -= 100;
      }
      acc += kStep;
    }
    pattern[row] = bits;
  }
}

HalRect WholeTarget(const HalTarget& t) { return {0, 0, t.width, t.height}; }

}  // namespace

}  // namespace vq

using vq::hal;

void halInit() {
  auto& h = hal();
  h.states = vq::kHalDefaults;
  h.texture = {};
  vq::BuildPattern(h.pattern);
  h.patternBuilt = true;
}

void halFreePatterns() {
  hal().pattern.fill(0);
  hal().patternBuilt = false;
}

void halSetColorTarget(void* pixels, int width, int height, int format) {
  static constexpr struct {
    int format, bytes;
  } kFormats[] = {{HAL_TARGET_32, 4}, {HAL_TARGET_24, 3}, {HAL_TARGET_16, 2}};
  auto& t = hal().color;
  t = {};
  for (const auto& f : kFormats) {
    if (f.format == format) t.bytesPerPixel = f.bytes;
  }
  if (!pixels || t.bytesPerPixel == 0 || width <= 0 || height <= 0) {
    t = {};
    return;
  }
  t.pixels = static_cast<uint8_t*>(pixels);
  t.width = width;
  t.height = height;
  t.format = format;
  t.pitch = width * t.bytesPerPixel;
  t.scissor = vq::WholeTarget(t);
}

void halSetDepthTarget(void* values, int width, int height, int bytesPerValue) {
  if (bytesPerValue != 4) return;
  auto& t = hal().depth;
  t = {};
  if (!values || width <= 0 || height <= 0) return;
  t.pixels = static_cast<uint8_t*>(values);
  t.width = width;
  t.height = height;
  t.bytesPerPixel = 4;
  t.pitch = width * 4;
  t.scissor = vq::WholeTarget(t);
}

void halSetViewport(int x, int y, int width, int height) {
  for (vq::HalTarget* t : {&hal().color, &hal().depth}) {
    if (!t->pixels) continue;
    // Kept inside the target, so no draw can reach outside its memory.
    const auto clampTo = [](int64_t v, int limit) { return static_cast<int>(std::clamp<int64_t>(v, 0, limit)); };
    t->scissor = {clampTo(x, t->width), clampTo(y, t->height), clampTo(int64_t{x} + width, t->width),
                  clampTo(int64_t{y} + height, t->height)};
  }
}

void halSetState(int id, int value) {
  if (static_cast<unsigned>(id) < VQRS_COUNT) hal().states[id] = value;
}

int halGetState(int id) { return static_cast<unsigned>(id) < VQRS_COUNT ? hal().states[id] : 0; }

uint32_t halGetPatternRow(int row) { return hal().pattern[static_cast<unsigned>(row) % 32]; }

namespace vq {
namespace {

// VQ_CMP 0..7: whether the fragment passes.
using CompareFn = bool (*)(uint32_t value, uint32_t reference);
constexpr CompareFn kCompare[] = {
    [](uint32_t, uint32_t) { return true; },
    [](uint32_t, uint32_t) { return false; },
    [](uint32_t v, uint32_t r) { return v < r; },
    [](uint32_t v, uint32_t r) { return v <= r; },
    [](uint32_t v, uint32_t r) { return v > r; },
    [](uint32_t v, uint32_t r) { return v >= r; },
    [](uint32_t v, uint32_t r) { return v == r; },
    [](uint32_t v, uint32_t r) { return v != r; },
};

// VQ_BLEND 600..609: which colour the factor reads, whether alpha in all four, inverted.
enum class From { Zero, One, Src, Dst };
struct BlendRow {
  From from;
  bool alphaOnly;
  bool invert;
};
constexpr BlendRow kBlend[] = {
    {From::Zero, false, false}, {From::One, false, false}, {From::Src, false, false},
    {From::Src, false, true},   {From::Src, true, false},  {From::Src, true, true},
    {From::Dst, true, false},   {From::Dst, true, true},   {From::Dst, false, false},
    {From::Dst, false, true},
};

}  // namespace
}  // namespace vq

int halCompare(int func, uint32_t value, uint32_t reference) {
  if (static_cast<unsigned>(func) >= std::size(vq::kCompare)) return 1;
  return vq::kCompare[func](value, reference) ? 0 : 1;
}

void halBlendFactor(int factor, const int src[4], const int dst[4], int out[4]) {
  const unsigned row = static_cast<unsigned>(factor - VQ_BLEND_ZERO);
  // Factors outside the table add nothing, like VQ_BLEND_ZERO.
  const vq::BlendRow b = row < std::size(vq::kBlend) ? vq::kBlend[row] : vq::kBlend[0];
  for (int c = 0; c < 4; ++c) {
    const int channel = b.alphaOnly ? 3 : c;
    int f = 0;
    switch (b.from) {
      case vq::From::Zero: f = 0; break;
      case vq::From::One: f = 255; break;
      case vq::From::Src: f = src[channel]; break;
      case vq::From::Dst: f = dst[channel]; break;
    }
    out[c] = b.invert ? 255 - f : f;
  }
}
