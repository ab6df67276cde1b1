/*
 * Computes the marble and wood colours from gradient noise over a lattice that repeats every 256
 * units. The first noise call fills the shared tables, and later calls only read them. Marble sums
 * several octaves and looks the sum up in a colour spline; wood uses one noise value to disturb
 * rings around the x axis. PatternScale supplies the scale that fits either pattern to the scene's
 * size.
 */
#include "noise.h"

#include <algorithm>
#include <cmath>

#include "renderer_common/rand_range.h"

namespace {

constexpr int B = 256;
constexpr int BM = 255;
// Shifts coordinates above -4096 to positive values, where the cast to int rounds down as floor
// would.
constexpr double kOffset = 4096.0;
// A fixed seed gives the same tables, and so the same patterns, in each run.
constexpr uint32_t kNoiseSeed = 1;

// Tables are a little over twice B long, so that a permutation value plus a lattice index, at most
// 510, needs no wrapping.
struct NoiseTables {
  int p[B + B + 2];
  float g1[B + B + 2];
  float g2[B + B + 2][2];
  float g3[B + B + 2][3];
  bool start = true;
};
NoiseTables g_noise;

void Normalize(float* v, int n) {
  float s = 0;
  for (int i = 0; i < n; ++i) s += v[i] * v[i];
  s = std::sqrt(s);
  if (s == 0.0f) return;  // a zero draw stays zero instead of turning into NaN
  for (int i = 0; i < n; ++i) v[i] /= s;
}

// A remainder of 0 gives -1, and 511 gives about 0.996.
float Draw(RandRange& random) { return static_cast<float>(random.Next() % (B + B) - B) * 0.00390625f; }

void InitNoiseTables() {
  RandRange random(kNoiseSeed);
  NoiseTables& t = g_noise;
  int i;
  // The order of the draws decides the tables: removing or moving one, even for g1 or g2, changes
  // the later values and the look of the patterns.
  for (i = 0; i < B; ++i) {
    t.p[i] = i;
    t.g1[i] = Draw(random);
    for (float& c : t.g2[i]) c = Draw(random);
    Normalize(t.g2[i], 2);
    for (float& c : t.g3[i]) c = Draw(random);
    Normalize(t.g3[i], 3);
  }
  // i starts at 256 here, so the swaps run from entry 255 down to 1.
  while (--i) {
    const int j = random.Next() & BM;
    std::swap(t.p[i], t.p[j]);
  }
  // The last two rounds read entries 256 and 257, which the first two rounds have just written.
  for (i = 0; i < B + 2; ++i) {
    t.p[B + i] = t.p[i];
    t.g1[B + i] = t.g1[i];
    std::copy_n(t.g2[i], 2, t.g2[B + i]);
    std::copy_n(t.g3[i], 3, t.g3[B + i]);
  }
  t.start = false;
}

struct Axis {
  int b0, b1;
  float r0, r1;
};

// Finds the two lattice cells around a coordinate and the distances to them: -0.25 gives b0 = 255,
// b1 = 0, r0 = 0.75 and r1 = -0.25.
Axis Setup(float value) {
  const double t = value + kOffset;
  Axis a;
  a.b0 = static_cast<int>(t) & BM;
  a.b1 = (a.b0 + 1) & BM;
  a.r0 = static_cast<float>(t - static_cast<int>(t));
  a.r1 = a.r0 - 1.0f;
  return a;
}

// Its slope is zero at 0 and 1, so the noise shows no creases at cell borders.
float SCurve(float t) { return t * t * (3.0f - 2.0f * t); }
float Lerp(float t, float a, float b) { return a + t * (b - a); }
float At3(const float* q, float rx, float ry, float rz) { return rx * q[0] + ry * q[1] + rz * q[2]; }

struct Knot {
  float r, g, b;
};
// Each span uses four neighbouring knots, so 13 knots make 10 spans.
const Knot kMarbleKnots[13] = {{0.25f, 0.25f, 0.35f}, {0.25f, 0.25f, 0.35f}, {0.20f, 0.20f, 0.30f}, {0.20f, 0.20f, 0.30f},
                               {0.20f, 0.20f, 0.30f}, {0.25f, 0.25f, 0.35f}, {0.25f, 0.25f, 0.35f}, {0.15f, 0.15f, 0.26f},
                               {0.15f, 0.15f, 0.26f}, {0.10f, 0.10f, 0.20f}, {0.10f, 0.10f, 0.20f}, {0.25f, 0.25f, 0.35f},
                               {0.10f, 0.10f, 0.20f}};
const double kWoodLight[3] = {0.796, 0.7607, 0.6274};
const double kWoodDark[3] = {0.6078, 0.5137, 0.3215};

float Clamp01(float x) { return x < 0.0f ? 0.0f : x > 1.0f ? 1.0f : x; }

// Passes through k1 at u = 0 and k2 at u = 1, while k0 and k3 shape the slopes, so adjoining spans
// meet smoothly.
float CatmullRom(float u, float k0, float k1, float k2, float k3) {
  const float c3 = -0.5f * k0 + 1.5f * k1 - 1.5f * k2 + 0.5f * k3;
  const float c2 = k0 - 2.5f * k1 + 2.0f * k2 - 0.5f * k3;
  const float c1 = -0.5f * k0 + 0.5f * k2;
  const float c0 = k1;
  return ((c3 * u + c2) * u + c1) * u + c0;
}

}  // namespace

// Hashes the eight cell corners to gradients, takes each one's dot product with the offset from
// its corner, then blends along x, y and z. At whole-number coordinates the result is 0.
double GradientNoise3(const float point[3]) {
  if (g_noise.start) InitNoiseTables();
  const NoiseTables& n = g_noise;
  const Axis x = Setup(point[0]), y = Setup(point[1]), z = Setup(point[2]);
  const int i = n.p[x.b0], j = n.p[x.b1];
  const int b00 = n.p[i + y.b0], b10 = n.p[j + y.b0], b01 = n.p[i + y.b1], b11 = n.p[j + y.b1];
  const float t = SCurve(x.r0), sy = SCurve(y.r0), sz = SCurve(z.r0);
  float u = At3(n.g3[b00 + z.b0], x.r0, y.r0, z.r0), v = At3(n.g3[b10 + z.b0], x.r1, y.r0, z.r0);
  float a = Lerp(t, u, v);
  u = At3(n.g3[b01 + z.b0], x.r0, y.r1, z.r0);
  v = At3(n.g3[b11 + z.b0], x.r1, y.r1, z.r0);
  float b = Lerp(t, u, v);
  const float c = Lerp(sy, a, b);
  u = At3(n.g3[b00 + z.b1], x.r0, y.r0, z.r1);
  v = At3(n.g3[b10 + z.b1], x.r1, y.r0, z.r1);
  a = Lerp(t, u, v);
  u = At3(n.g3[b01 + z.b1], x.r0, y.r1, z.r1);
  v = At3(n.g3[b11 + z.b1], x.r1, y.r1, z.r1);
  b = Lerp(t, u, v);
  const float d = Lerp(sy, a, b);
  return Lerp(sz, c, d);
}

void MarbleColour(const float q[3], float scale, float rgb[3]) {
  float sum = 0.0f, f = 1.0f;
  // Four octaves run, with f = 1, 0.5, 0.25 and 0.125; each halves the weight and doubles the
  // frequency. The loop leaves f at 0.0625, which makes w 0.25.
  do {
    const float p[3] = {q[0] * scale / f, q[1] * scale / f, q[2] * scale / f};
    sum += 0.5f * (1.0f + static_cast<float>(GradientNoise3(p))) * f;
    f *= 0.5f;
  } while (f > 0.1f);
  const float w = Clamp01(f * 20.0f - 1.0f);
  const float last[3] = {q[0] / f, q[1] / f, q[2] / f};
  sum += w * f * static_cast<float>(GradientNoise3(last));
  // If every noise value were 0, the sum would be 0.9375 and t 0.75, so xs = 7.5 selects span 7 at
  // u = 0.5.
  const float t = Clamp01(sum * 4.0f - 3.0f);
  const float xs = 10.0f * t;
  // At t = 1 this keeps span 9 with u = 1, so k[3] is still the last knot.
  const int span = std::min(static_cast<int>(xs), 9);
  const float u = xs - static_cast<float>(span);
  const Knot* k = kMarbleKnots + span;
  rgb[0] = CatmullRom(u, k[0].r, k[1].r, k[2].r, k[3].r);
  rgb[1] = CatmullRom(u, k[0].g, k[1].g, k[2].g, k[3].g);
  rgb[2] = CatmullRom(u, k[0].b, k[1].b, k[2].b, k[3].b);
}

void WoodColour(const float q[3], float scale, float rgb[3]) {
  const double n = GradientNoise3(q);
  // The noise moves z a hundred times more than y, so the rings are disturbed mainly along z.
  const double dy = q[1] + 0.01 * n, dz = q[2] + n;
  const double r = scale * std::sqrt(dy * dy + dz * dz);
  // Each ring fades from light to dark and then jumps back: r = 2.25 gives three quarters light
  // and one quarter dark.
  const double f = r - std::floor(r);
  for (int c = 0; c < 3; ++c) rgb[c] = static_cast<float>((1.0 - f) * kWoodLight[c] + f * kWoodDark[c]);
}

// The box holds its upper corner first, then the lower. Slot 2, factor 100 and a largest side of
// 50 give 4; an empty or non-finite box gives 0.
float PatternScale(float slot, float factor, const float box[6]) {
  const float extent = std::max({box[0] - box[3], box[1] - box[4], box[2] - box[5]});
  if (!(extent > 0.0f) || !std::isfinite(extent)) return 0.0f;
  return slot * factor / extent;
}
