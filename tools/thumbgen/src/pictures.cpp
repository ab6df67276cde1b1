/*
 * Draws procedural textures from manifest keys and writes them as image files. A name picks an
 * entry from one of two tables: a painter that colours a whole picture, or a distance function
 * whose strokes are inked into four tiles and a small preview ball. Painters share the signature
 * of taking a Recipe and returning Pixels, so a new one needs only its function and a table entry.
 * Randomness comes from hashes of position and seed, so the same keys give the same picture.
 */
#include "pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>

#include "pixels.h"

namespace thumbgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Holds the keys by reference, so a Recipe must not outlive the Keys it was built from.
struct Recipe {
  const Keys& keys;
  int w, h;
  uint32_t seed;
  std::vector<Rgb> colours;
  // An index past the end gives the last colour listed, and an empty list gives mid grey, so
  // painters can ask for colours the manifest left out.
  Rgb Colour(size_t i) const { return colours.empty() ? Rgb{128, 128, 128} : colours[std::min(i, colours.size() - 1)]; }
};

// Splits the list at semicolons, so "255,0,0;0,0,255" gives red and blue. Each piece becomes the
// sole value of a copy of the keys, which lets Numbers do the parsing and keeps the copied
// position for its error messages.
std::vector<Rgb> ParseColours(const Keys& keys) {
  std::vector<Rgb> colours;
  std::stringstream list(keys.Text("colors"));
  std::string one;
  while (std::getline(list, one, ';')) {
    Keys single = keys;
    single.values = {{"colour", one}};
    const auto c = single.Numbers("colour", 3, {});
    colours.push_back({c[0], c[1], c[2]});
  }
  return colours;
}

// Top to bottom through the colours.
Pixels Gradient(const Recipe& r) {
  Pixels p(r.w, r.h);
  // At least two stops, so a pair to blend exists even with one colour, which then fills the
  // picture evenly.
  const size_t stops = std::max<size_t>(r.colours.size(), 2);
  for (int y = 0; y < r.h; ++y) {
    const double t = double(y) / (r.h - 1) * (stops - 1);
    // The cap keeps the last row in the last pair. With three colours and five rows, row 3 has t =
    // 1.5 and blends the second and third equally; row 4 has t = 2, stays at i = 1 and gets the
    // third colour whole.
    const size_t i = std::min(static_cast<size_t>(t), stops - 2);
    const Rgb c = Mix(r.Colour(i), r.Colour(i + 1), t - i);
    for (int x = 0; x < r.w; ++x) p.Set(x, y, c);
  }
  return p;
}

// A sky over a ground with a sharp horizon, what polished metal mirrors.
Pixels Chrome(const Recipe& r) {
  Pixels p(r.w, r.h);
  const int horizon = r.h * 55 / 100;
  for (int y = 0; y < r.h; ++y) {
    for (int x = 0; x < r.w; ++x) {
      Rgb c;
      if (y < horizon) {
        c = Mix({70, 110, 190}, {235, 240, 250}, double(y) / horizon);
        // The period equals the noise cells across the width (8 for 256 pixels), so the clouds
        // join at the left and right edges when the width is a multiple of 32.
        const double cloud = Fractal(x / 32.0, y / 16.0, r.seed, r.w / 32);
        // Noise up to 0.55 leaves clear sky; 0.75 gives a half-strength cloud.
        c = Mix(c, {250, 250, 252}, std::max(0.0, cloud - 0.55) * 2.5);
      } else {
        c = Mix({120, 95, 70}, {35, 28, 22}, double(y - horizon) / (r.h - horizon));
      }
      p.Set(x, y, c);
    }
  }
  return p;
}

Pixels Wood(const Recipe& r) {
  Pixels p(r.w, r.h);
  for (int y = 0; y < r.h; ++y) {
    for (int x = 0; x < r.w; ++x) {
      const double grain = Fractal(x / 16.0, y / 64.0, r.seed, r.w / 16) * 6;
      // Six whole waves cross the width, so the rings meet at the sides. The grain shifts their
      // phase and bends them, and its larger vertical scale stretches it along the height.
      const double ring = 0.5 + 0.5 * std::sin((x * 2 * kPi / r.w) * 6 + grain);
      p.Set(x, y, Mix(r.Colour(0), r.Colour(1), ring * ring));
    }
  }
  return p;
}

Pixels Marble(const Recipe& r) {
  Pixels p(r.w, r.h);
  for (int y = 0; y < r.h; ++y) {
    for (int x = 0; x < r.w; ++x) {
      const double turbulence = Fractal(x / 16.0, y / 16.0, r.seed, r.w / 16) * 8;
      // The absolute sine touches zero along thin diagonal lines, which the turbulence distorts.
      const double vein = std::abs(std::sin((x + y) * 2 * kPi / r.w * 2 + turbulence));
      // The power lifts small values quickly: a vein value of 0.1 already gives about 0.5. Only a
      // narrow line near zero therefore keeps the second colour, and the first fills the body.
      p.Set(x, y, Mix(r.Colour(1), r.Colour(0), std::pow(vein, 0.3)));
    }
  }
  return p;
}

Pixels Bricks(const Recipe& r) {
  Pixels p(r.w, r.h);
  const int bw = r.w / 4, bh = r.h / 8;
  for (int y = 0; y < r.h; ++y) {
    const int row = y / bh;
    for (int x = 0; x < r.w; ++x) {
      // Odd rows shift by half a brick.
      const int shifted = x + (row % 2) * bw / 2;
      // The wrap gives a brick cut by the right edge the same number, and so the same shade, as
      // its other half on the left. At width 256 in an odd row, x = 250 shifts to 282 and x = 5 to
      // 37, and both fall in column 0.
      const int column = (shifted / bw) % 4;
      const bool mortar = y % bh < 2 || shifted % bw < 2;
      // One fixed shade per brick plus fine grain from another seed; together at most 0.65 of the
      // way to the second colour.
      const double shade = Hash01(column, row, r.seed) * 0.35 + Fractal(x / 8.0, y / 8.0, r.seed + 1, r.w / 8) * 0.3;
      p.Set(x, y, mortar ? r.Colour(2) : Mix(r.Colour(0), r.Colour(1), shade));
    }
  }
  return p;
}

Pixels Checker(const Recipe& r) {
  Pixels p(r.w, r.h);
  const int cell = static_cast<int>(r.keys.Integer("cell", 8));
  for (int y = 0; y < r.h; ++y)
    for (int x = 0; x < r.w; ++x) p.Set(x, y, r.Colour(((x / cell) + (y / cell)) % 2));
  return p;
}

// Sky, sun, two rows of hills and a meadow.
Pixels Landscape(const Recipe& r) {
  Pixels p(r.w, r.h);
  const double sunX = r.w * 0.72, sunY = r.h * 0.28, sunR = r.h * 0.1;
  // Works by columns because each ridge has one height per column.
  for (int x = 0; x < r.w; ++x) {
    const double u = double(x) / r.w;
    const double far = r.h * (0.52 - 0.08 * std::sin(u * 2 * kPi * 1.3 + 0.5) - 0.05 * Fractal(u * 8, 0.5, r.seed, 8));
    const double near = r.h * (0.68 - 0.07 * std::sin(u * 2 * kPi * 0.8 + 2.0));
    for (int y = 0; y < r.h; ++y) {
      // Painted back to front: sky, sun, far hills, near meadow, each overwriting the one before.
      // y grows downwards, so y > far means below the ridge.
      Rgb c = Mix({90, 150, 225}, {215, 230, 245}, double(y) / (r.h * 0.6));
      if (std::hypot(x - sunX, y - sunY) < sunR) c = {255, 235, 150};
      if (y > far) c = Mix({95, 130, 150}, {80, 115, 120}, (y - far) / (r.h * 0.2));
      if (y > near) c = Mix({95, 165, 70}, {50, 110, 40}, (y - near) / (r.h - near) + 0.2 * Fractal(x / 6.0, y / 6.0, r.seed + 3, r.w / 6));
      p.Set(x, y, c);
    }
  }
  return p;
}

// Alternating wedges around the centre.
Pixels Rays(const Recipe& r) {
  Pixels p(r.w, r.h);
  const int wedges = static_cast<int>(r.keys.Integer("wedges", 16));
  for (int y = 0; y < r.h; ++y) {
    for (int x = 0; x < r.w; ++x) {
      // Shifts the angle to 0..2 pi so the wedge index is not negative. An even number of wedges
      // is needed for light and dark to alternate all the way round.
      const double a = std::atan2(y - r.h / 2.0, x - r.w / 2.0) + kPi;
      // Reaches 1 at the corners, where the third colour takes over completely.
      const double d = std::hypot(x - r.w / 2.0, y - r.h / 2.0) / std::hypot(r.w / 2.0, r.h / 2.0);
      const bool light = static_cast<int>(a / (2 * kPi) * wedges) % 2 == 0;
      p.Set(x, y, Mix(light ? r.Colour(0) : r.Colour(1), r.Colour(2), d));
    }
  }
  return p;
}

// A night sky: a dark gradient with seeded stars of a few sizes.
Pixels Stars(const Recipe& r) {
  Pixels p = Gradient(r);
  const int count = static_cast<int>(r.keys.Integer("count", 220));
  for (int i = 0; i < count; ++i) {
    const double sx = Hash01(i, 1, r.seed) * r.w, sy = Hash01(i, 2, r.seed) * r.h;
    // The sixth power keeps most stars small: a hash of 0.5 gives a radius of about 0.62, and only
    // values near 1 approach 2.
    const double radius = 0.6 + 1.4 * std::pow(Hash01(i, 3, r.seed), 6);
    // The window of three pixels or more around the star covers the largest radius, and is clipped
    // to the picture.
    for (int y = std::max(0, int(sy - 3)); y < std::min(r.h, int(sy + 4)); ++y)
      for (int x = std::max(0, int(sx - 3)); x < std::min(r.w, int(sx + 4)); ++x) {
        const double glow = std::max(0.0, 1 - std::hypot(x + 0.5 - sx, y + 0.5 - sy) / radius);
        // Blends over the present pixel, so overlapping stars brighten each other.
        p.Set(x, y, Mix(p.Get(x, y), {255, 250, 235}, glow));
      }
  }
  return p;
}

// A blue sky with soft clouds.
Pixels Clouds(const Recipe& r) {
  Pixels p(r.w, r.h);
  for (int y = 0; y < r.h; ++y)
    for (int x = 0; x < r.w; ++x) {
      const Rgb sky = Mix(r.Colour(0), r.Colour(1), double(y) / r.h);
      const double cloud = Fractal(x / 48.0, y / 24.0, r.seed, 64);
      // Mix clamps the weight, so noise below 0.45 leaves the sky bare and noise from about 0.78
      // is full cloud.
      p.Set(x, y, Mix(sky, {250, 250, 252}, (cloud - 0.45) * 3));
    }
  return p;
}

const std::map<std::string, std::function<Pixels(const Recipe&)>>& Recipes() {
  static const std::map<std::string, std::function<Pixels(const Recipe&)>> kRecipes = {
      {"gradient", Gradient}, {"chrome", Chrome},       {"wood", Wood},   {"marble", Marble}, {"bricks", Bricks},
      {"checker", Checker},   {"landscape", Landscape}, {"rays", Rays},   {"stars", Stars},   {"clouds", Clouds},
  };
  return kRecipes;
}

// Distance in pixels to the nearest stroke of a band's pattern (spacing s) at (x, y).
using Pattern = std::function<double(double x, double y, double s, uint32_t seed)>;

// Distance from u to the nearest multiple of s. The second fmod brings negative u, as x - y can
// be, into range: u = -3 with s = 8 gives m = 5 and a distance of 3.
double Stripe(double u, double s) {
  const double m = std::fmod(std::fmod(u, s) + s, s);
  return std::min(m, s - m);
}

// The diagonal patterns divide by the square root of 2 because x + y changes that much for each
// pixel moved straight across a stroke.
const std::map<std::string, Pattern>& Patterns() {
  static const std::map<std::string, Pattern> kPatterns = {
      {"hatch", [](double x, double y, double s, uint32_t) { return Stripe(x + y, s) / std::sqrt(2.0); }},
      {"backhatch", [](double x, double y, double s, uint32_t) { return Stripe(x - y, s) / std::sqrt(2.0); }},
      {"cross", [](double x, double y, double s, uint32_t) {
         return std::min(Stripe(x + y, s), Stripe(x - y, s)) / std::sqrt(2.0);
       }},
      {"horizontal", [](double, double y, double s, uint32_t) { return Stripe(y, s); }},
      {"vertical", [](double x, double, double s, uint32_t) { return Stripe(x, s); }},
      {"grid", [](double x, double y, double s, uint32_t) { return std::min(Stripe(x, s), Stripe(y, s)); }},
      {"wave", [](double x, double y, double s, uint32_t) { return Stripe(y + 3 * std::sin(x * 2 * kPi / 32), s); }},
      {"dots", [](double x, double y, double s, uint32_t seed) {
         const int i = static_cast<int>(std::floor(x / s)), j = static_cast<int>(std::floor(y / s));
         // The centre falls in the middle half of its cell; swapped arguments and another seed
         // make its two offsets differ.
         const double cx = (i + 0.25 + 0.5 * Hash01(i, j, seed)) * s, cy = (j + 0.25 + 0.5 * Hash01(j, i, seed + 7)) * s;
         return std::max(0.0, std::hypot(x - cx, y - cy) - s * 0.12);
       }},
      {"rings", [](double x, double y, double s, uint32_t) {
         // Rings restart around the centre of each 64-pixel square, so they fit the 128-pixel
         // tile.
         return Stripe(std::hypot(std::fmod(x, 64.0) - 32, std::fmod(y, 64.0) - 32), s);
       }},
  };
  return kPatterns;
}

}  // namespace

void WritePicture(const std::string& file, const Keys& keys) {
  auto it = Recipes().find(keys.Text("recipe"));
  // The call through the iterator below relies on Fail not returning.
  if (it == Recipes().end()) keys.Fail("unknown recipe \"" + keys.Text("recipe") + "\"");
  const auto size = keys.Numbers("size", 2, {256, 256});
  if (size[0] < 2 || size[1] < 2 || size[0] > 2048 || size[1] > 2048) keys.Fail("size must be 2..2048 a side");
  const Recipe recipe{keys, static_cast<int>(size[0]), static_cast<int>(size[1]),
                      static_cast<uint32_t>(keys.Integer("seed", 1)), ParseColours(keys)};
  it->second(recipe).Write(file);
}

void WriteSketchSet(char set, const Keys& keys) {
  auto it = Patterns().find(keys.Text("pattern"));
  if (it == Patterns().end()) keys.Fail("unknown pattern \"" + keys.Text("pattern") + "\"");
  const auto seed = static_cast<uint32_t>(keys.Integer("seed", 1));
  constexpr int kSide = 128;                             // a power of two: the renderer binds only those
  // Each spacing divides kSide, so straight strokes continue across the edges of repeated tiles.
  constexpr double kSpacing[4] = {4, 8, 16, 32};         // band 0, the least lit, densest
  constexpr double kWidth[4] = {1.6, 1.4, 1.2, 1.0};
  std::vector<Pixels> bands;
  for (int band = 0; band < 4; ++band) {
    Pixels p(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const double d = it->second(x + 0.5, y + 0.5, kSpacing[band], seed);
        // Softens the stroke edge over one pixel. In band 0, width 1.6, ink is full up to a
        // distance of 0.3, half at 0.8 and gone at 1.3.
        const double ink = std::clamp(kWidth[band] / 2 + 0.5 - d, 0.0, 1.0);
        p.Set(x, y, Mix({255, 255, 255}, {30, 30, 35}, ink));
      }
    p.Write(std::string("System\\sketch") + set + std::to_string(band) + ".bmp");
    bands.push_back(std::move(p));
  }
  // The preview: a ball lit from the upper left, each band drawn where its light falls.
  constexpr int kPreview = 36;
  Pixels preview(kPreview, kPreview);
  for (int y = 0; y < kPreview; ++y)
    for (int x = 0; x < kPreview; ++x) {
      // Position on a ball of radius 16 centred at 18, with rr its squared distance from the
      // middle; pixels outside the ball stay white.
      const double nx = (x + 0.5 - 18) / 16, ny = (y + 0.5 - 18) / 16, rr = nx * nx + ny * ny;
      if (rr > 1) continue;
      const double light = std::max(0.0, (-nx * 0.5 - ny * 0.6 + std::sqrt(1 - rr) * 0.62) / 0.98);
      // Light can slightly exceed 1 at the brightest spot, which would give band 4 without the
      // cap. The middle of the ball has about 0.63 and uses band 2.
      const int band = std::min(3, static_cast<int>(light * 4));
      preview.Set(x, y, bands[static_cast<size_t>(band)].Get(x, y));
    }
  preview.Write(std::string("System\\sketch") + set + "I.bmp");
}

}  // namespace thumbgen
