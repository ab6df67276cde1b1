// The conversions from the panels' integer values to the scene record's floats, each written
// once for every command family that stores one.
#pragma once

#include <cstdint>

// Shadow blur 0..15 to 0..1, by the single-precision factor 1/15 (0.06666667).
inline float ShadowBlurOf(int value) { return static_cast<float>(value) * (1.0f / 15.0f); }
// Percent (opacity) to 0..1.
inline float PercentOf(int value) { return static_cast<float>(value) * 0.01f; }
// Glow blur 0..20 to the glow strength 0..1.
inline float GlowStrengthOf(int value) { return static_cast<float>(value) * 0.05f; }
// Drop-shadow offset -25..25 to 0..1, 0.5 being no offset.
inline float ShadowOffsetOf(int value) { return static_cast<float>(value) * 0.02f + 0.5f; }
// Colour-column brightness -100..100 to the stored +-90 (computed in double, stored as float).
inline float BrightnessOf(int value) { return static_cast<float>(value * 0.9); }
// A COLORREF 0x00BBGGRR to three floats R, G, B, each byte times 1/255.
inline void ColorRefToFloats(uint32_t colour, float* rgb) {
  for (int channel = 0; channel < 3; ++channel)
    rgb[channel] = static_cast<float>((colour >> (8 * channel)) & 0xFF) * (1.0f / 255.0f);
}
