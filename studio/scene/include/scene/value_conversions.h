// Conversions between the panels' integer values and the scene's floats, each written once.
#pragma once

#include "platform/gdi.h"

// A percentage as the scene's fraction (100 -> 1.0).
inline float PercentToFraction(int percent) { return static_cast<float>(percent) * 0.01f; }

// The R, G and B bytes of a COLORREF as three floats in 0..1.
inline void ColorRefToUnitRgb(COLORREF colour, float* rgb) {
  constexpr float kPerByte = 1.0f / 255.0f;
  rgb[0] = static_cast<float>(GetRValue(colour)) * kPerByte;
  rgb[1] = static_cast<float>(GetGValue(colour)) * kPerByte;
  rgb[2] = static_cast<float>(GetBValue(colour)) * kPerByte;
}
