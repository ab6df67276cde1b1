/*
 * Stores pixels as BGRA bytes and supplies repeatable noise to draw with. Colours are blended as
 * doubles and rounded only when stored. Fractal sums octaves of ValueNoise, which interpolates
 * Hash01 values at lattice corners.
 */
#include "pixels.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "imaging/image.h"

namespace thumbgen {

// Clamps t, so callers may pass weights outside 0..1.
Rgb Mix(const Rgb& a, const Rgb& b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// x and y must lie inside the picture; the index is not checked.
void Pixels::Set(int x, int y, const Rgb& c) {
  uint8_t* p = &bgra_[(static_cast<size_t>(y) * width_ + x) * 4];
  auto byte = [](double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
  p[0] = byte(c.b);
  p[1] = byte(c.g);
  p[2] = byte(c.r);
  p[3] = 255;
}

Rgb Pixels::Get(int x, int y) const {
  const uint8_t* p = &bgra_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {double(p[2]), double(p[1]), double(p[0])};
}

void Pixels::Write(const std::string& path) const {
  imaging::Image* image = imaging::CreateImage(width_, height_, "BGRA", bgra_.data());
  const bool written = image && imaging::WriteImage(image, path.c_str());
  imaging::DestroyImages(image);
  if (!written) throw std::runtime_error(path + ": cannot be written: " + imaging::LastError());
}

double Hash01(int i, int j, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(i) * 0x8da6b343u ^ static_cast<uint32_t>(j) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // Both 0 and 1 are possible results.
  return (h & 0xFFFFFF) / double(0xFFFFFF);
}

double ValueNoise(double x, double y, uint32_t seed, int period) {
  const double fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  auto corner = [&](int i, int j) {
    // A width below the noise scale gives period 0, which would otherwise divide by zero.
    const int p = std::max(period, 1);
    // Wraps negative corners too: with period 8, -1 becomes 7 and 8 becomes 0.
    return Hash01(((i % p) + p) % p, ((j % p) + p) % p, seed);
  };
  auto smooth = [](double t) { return t * t * (3 - 2 * t); };
  const double tx = smooth(x - fx), ty = smooth(y - fy);
  const double top = corner(ix, iy) + (corner(ix + 1, iy) - corner(ix, iy)) * tx;
  const double bottom = corner(ix, iy + 1) + (corner(ix + 1, iy + 1) - corner(ix, iy + 1)) * tx;
  return top + (bottom - top) * ty;
}

double Fractal(double x, double y, uint32_t seed, int period) {
  double sum = 0, amplitude = 0.5, total = 0;
  for (int octave = 0; octave < 4; ++octave) {
    sum += amplitude * ValueNoise(x, y, seed + static_cast<uint32_t>(octave) * 101u, period);
    total += amplitude;
    // The period doubles with the coordinates, so finer octaves repeat over the same distance as
    // the first.
    x *= 2, y *= 2, period *= 2, amplitude /= 2;
  }
  return sum / total;
}

}  // namespace thumbgen
