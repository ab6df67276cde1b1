#include "renderer_common/param_value.h"

#include <climits>
#include <cmath>

int TruncToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

void ColorFromValue(int32_t value, float rgb[3]) {
  const auto bits = static_cast<uint32_t>(value);
  rgb[0] = static_cast<float>((bits >> 16) & 0xFF) / 255.0f;
  rgb[1] = static_cast<float>((bits >> 8) & 0xFF) / 255.0f;
  rgb[2] = static_cast<float>(bits & 0xFF) / 255.0f;
}

int32_t ColorToValue(const float rgb[3]) {
  auto channel = [](float c) { return static_cast<uint32_t>(TruncToInt(c * 255.0f)) & 0xFF; };
  return static_cast<int32_t>(0xFF000000u | channel(rgb[0]) << 16 | channel(rgb[1]) << 8 | channel(rgb[2]));
}

int SuperSampleFactorFor(int antiAlias) {
  switch (antiAlias) {
    case 1: return 2;
    case 2: return 4;
    default: return 1;
  }
}
