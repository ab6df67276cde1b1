// Conversions of parameter values at the renderer interface: floats travel as their bit
// pattern, colours as 0x00RRGGBB, sizes as width | height << 16.
#pragma once

#include <cstdint>
#include <cstring>

inline float FloatFromBits(int32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

inline int32_t BitsFromFloat(float value) {
  int32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Truncation towards zero that stays defined for any input: NaN gives 0, values beyond the
// int range give its nearest end.
int TruncToInt(double value);

// 0x00RRGGBB -> three floats 0..1 (the top byte is ignored).
void ColorFromValue(int32_t value, float rgb[3]);
// Three floats -> 0xFFRRGGBB with each channel trunc(c x 255).
int32_t ColorToValue(const float rgb[3]);

// The super-sampling factor an "AntiAlias" value asks for: 2 for 1, 4 for 2, otherwise 1.
int SuperSampleFactorFor(int antiAlias);

inline int SizeWidth(int32_t size) { return static_cast<int>(static_cast<uint32_t>(size) & 0xFFFF); }
inline int SizeHeight(int32_t size) { return static_cast<int>(static_cast<uint32_t>(size) >> 16); }
inline int32_t PackSize(int width, int height) {
  return static_cast<int32_t>((static_cast<uint32_t>(height) << 16) | (static_cast<uint32_t>(width) & 0xFFFF));
}
