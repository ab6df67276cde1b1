#include "strokes.h"

namespace {

double NoiseHash(int i, int j) {
  uint32_t n = static_cast<uint32_t>(i) + 57u * static_cast<uint32_t>(j);
  n = (n << 13) ^ n;
  const uint32_t v = (n * (n * n * 15731u + 789221u) + 1376312589u) & 0x7FFFFFFFu;
  return 1.0 + static_cast<double>(v) * -9.313225746154785e-10;
}

double SmoothNoise(int i, int j) {
  const double corners = NoiseHash(i - 1, j - 1) + NoiseHash(i + 1, j - 1) + NoiseHash(i - 1, j + 1) + NoiseHash(i + 1, j + 1);
  const double sides = NoiseHash(i - 1, j) + NoiseHash(i + 1, j) + NoiseHash(i, j - 1) + NoiseHash(i, j + 1);
  return static_cast<double>(static_cast<float>(corners * 0.0625)) + static_cast<double>(static_cast<float>(sides * 0.125)) +
         NoiseHash(i, j) * 0.25;
}

double Lerp(double p, double q, double f) { return q * f + (1.0 - f) * p; }

}  // namespace

double StrokeNoise(float x, float y) {
  // Far outside any frame (or not a number) the lattice cannot be addressed.
  constexpr float kLimit = 1.0e9f;
  if (!(x > -kLimit && x < kLimit && y > -kLimit && y < kLimit)) return 0.0;
  const int i = static_cast<int>(x), j = static_cast<int>(y);
  const double fx = static_cast<double>(x) - i, fy = static_cast<double>(y) - j;
  const double a = Lerp(SmoothNoise(i, j), SmoothNoise(i + 1, j), fx);
  const double b = Lerp(SmoothNoise(i, j + 1), SmoothNoise(i + 1, j + 1), fx);
  return Lerp(a, b, fy);
}
