// The metals' spectral path: nine reflectance bands under the D65 illuminant, spread to 1 nm
// samples and weighed by the CIE 1931 colour-matching functions, then taken to RGB.
#pragma once

inline constexpr int kBandCount = 9;
inline constexpr int kSampleCount = 401;  // 380..780 nm

// Builds the 1 nm tables and K once per start (a second start replaces them); false when
// memory runs out.
bool BuildColourMatchingTables();
void FreeColourMatchingTables();
bool ColourMatchingReady();

double SpectrumDot(const double* a, const double* b);
// The 401-sample conversion of nine band values; rgb[3] is 1.
void SpectrumToRgb(const double bands[kBandCount], double rgb[4]);
// The conversion of a metal style's reflectance under the illuminant, made once per start:
// the shading only scales it, since the conversion is linear.
const double* MetalBaseRgb(int style);
// Band j's reflectance times illuminant power for a metal style.
double MetalBand(int style, int band);
