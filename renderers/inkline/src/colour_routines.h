// Colour routines of the mark and stroke passes: HLS conversions with hue in degrees and the
// per-channel blend.
#pragma once

#include <cstdint>

void RgbToHls(float red, float green, float blue, float* hue, float* lightness, float* saturation);
void HlsToRgb(float hue, float lightness, float saturation, float* red, float* green, float* blue);
// 0xFF000000 | per channel trunc(pixel x (1 - w) + mark x w).
uint32_t BlendColor(uint8_t pixelRed, uint8_t pixelGreen, uint8_t pixelBlue, uint8_t markRed, uint8_t markGreen,
                    uint8_t markBlue, float weight);
// A byte channel as a float 0..1, through the float 1/255.
float ByteToUnit(uint32_t byte);
