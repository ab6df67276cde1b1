// A BGRA picture in memory and the seeded noise the recipes draw with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace thumbgen {

struct Rgb {
  double r = 0, g = 0, b = 0;  // 0..255
};

Rgb Mix(const Rgb& a, const Rgb& b, double t);

class Pixels {
 public:
  Pixels(int width, int height) : width_(width), height_(height), bgra_(static_cast<size_t>(width) * height * 4, 255) {}
  int width() const { return width_; }
  int height() const { return height_; }
  void Set(int x, int y, const Rgb& c);
  Rgb Get(int x, int y) const;
  const std::vector<uint8_t>& bgra() const { return bgra_; }
  // Writes through the imaging adapter; the format follows the extension. Throws on failure.
  void Write(const std::string& path) const;

 private:
  int width_, height_;
  std::vector<uint8_t> bgra_;
};

// Smooth value noise in 0..1 on a lattice of cell size 1, tiling every `period` cells.
double ValueNoise(double x, double y, uint32_t seed, int period);
// Four octaves of value noise, 0..1; tiles every `period` units at the first octave.
double Fractal(double x, double y, uint32_t seed, int period);
// A deterministic number in 0..1 for (i, j, seed).
double Hash01(int i, int j, uint32_t seed);

}  // namespace thumbgen
