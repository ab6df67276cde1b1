// The kit's one float-to-integer conversion: truncation toward zero, saturating at the
// target range, NaN as 0. Every pixel, colour and depth value goes through it, so the
// same scene gives the same pixels whatever the compiler does with out-of-range casts.
#pragma once

#include <cstdint>

inline int32_t vqTruncToInt(double value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(value);
}

inline int64_t vqTruncToInt64(double value) {
  if (!(value == value)) return 0;
  if (value >= 9223372036854775807.0) return INT64_MAX;
  if (value <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(value);
}

// A colour channel 0..1 as a byte: trunc(c x 255), limited to 0..255.
inline uint32_t vqChannelByte(float c) {
  const int32_t v = vqTruncToInt(c * 255.0f);
  return v < 0 ? 0u : (v > 255 ? 255u : static_cast<uint32_t>(v));
}

// 0xAARRGGBB from four channels 0..1.
inline uint32_t vqPackColor(float a, float r, float g, float b) {
  return vqChannelByte(a) << 24 | vqChannelByte(r) << 16 | vqChannelByte(g) << 8 | vqChannelByte(b);
}
