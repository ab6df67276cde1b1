// The settings block of the glyph generator, reset for every character.
#pragma once

#include <cstdint>

namespace glyphmesh {

struct GlyphSettings {
  int32_t profileStyle;
  int32_t charCode;
  float fontWidth;
  float size;
  float depth;
  float bevelWidth;
  int32_t weight;
  int32_t italic;
  int32_t underline;
  int32_t strikeOut;
  int32_t charset;
  char faceName[256];
  int32_t smoothness;

  // Zeroes the block, then applies the values a fresh generator starts from.
  void Reset();
  void SetFaceName(const char* name);
};

// Ranges the profile builder and the curve sampler can serve.
constexpr int32_t kLastProfileStyle = 11;
constexpr int32_t kMaxSmoothness = 10;
// Text sizes (cell heights in model units) are clamped to this range: the studio works at 5;
// 200 still builds any character in well under a second.
constexpr int32_t kMinTextSize = 1;
constexpr int32_t kMaxTextSize = 200;
// Subdivision never gives a contour more points than this; longer contours take longer pieces.
constexpr int kMaxContourPoints = 4096;

}  // namespace glyphmesh
