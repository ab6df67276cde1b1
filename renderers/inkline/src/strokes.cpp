#include "strokes.h"

#include <algorithm>
#include <cmath>

#include "inkline_params.h"
#include "renderer_common/param_value.h"
#include "renderer_common/rand_range.h"
#include "renderer_common/work_frames.h"

namespace {

constexpr int kPastelStyle = 9;
// Segments are cut to this many pixels around the frame: the walk stays bounded and its
// fixed-point steps cannot overflow.
constexpr float kMargin = 4096.0f;

int AntiAliasFactor() { return g_params.antiAlias ? SuperSampleFactor : 1; }

// The square of points a batch must keep free after each emitted square.
int BatchReserve(int style, int width) {
  if (style == 10 || style == 16) return g_params.param12 * AntiAliasFactor();
  return width;
}

// A channel of the shaded image as the pastel style takes it: through the float 1/255.
uint32_t PastelChannel(uint32_t pixel, int shift) {
  const float scaled = static_cast<float>((pixel >> shift) & 0xFF) * 0.003921568859368563f;
  return static_cast<uint32_t>(scaled * 255.0f) & 0xFF;
}

class PointWriter {
 public:
  PointWriter(const StrokeTarget& t, int style, uint32_t colour, int reserve)
      : t_(t), style_(style), colour_(colour), reserve_(reserve) {}

  void Emit(float x, float y, int px, int py) {
    if (StrokePointCount >= kStrokeBatchSize) FlushStrokeBatch();
    VQ_VERTEX& v = StrokePointBatch[StrokePointCount++];
    v.x = x;
    v.y = y;
    v.diffuse = ColourAt(px, py);
    if (g_pMaskFrame && px < g_maskExtent.width && py < g_maskExtent.height)
      g_pMaskFrame[static_cast<size_t>(py) * g_maskExtent.width + px] |= PX_MASK_STROKE;
  }
  void SquareDone() {
    if (StrokePointCount >= kStrokeBatchSize - reserve_ * reserve_) FlushStrokeBatch();
  }

 private:
  uint32_t ColourAt(int px, int py) const {
    if (style_ != kPastelStyle) return colour_;
    if ((RendererRand() & 3) != 0) return colour_;
    if (!g_pColorFrame || px >= g_colorDepthExtent.width || py >= g_colorDepthExtent.height) return colour_;
    const uint32_t p = g_pColorFrame[static_cast<size_t>(py) * g_colorDepthExtent.width + px];
    return 0xFF000000u | PastelChannel(p, 16) << 16 | PastelChannel(p, 8) << 8 | PastelChannel(p, 0);
  }

  const StrokeTarget& t_;
  int style_;
  uint32_t colour_;
  int reserve_;
};

// A segment in frame pixels, cut to the margin; t0 and t1 are the kept part of the original.
struct Segment {
  float ax, ay, az, bx, by, bz;
  double t0 = 0.0, t1 = 1.0;
};

bool Usable(const VQ_VERTEX& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && v.nx > 0.0f;
}

// Liang-Barsky against the frame grown by the margin.
bool CutToMargin(Segment& s, int width, int height) {
  const double dx = static_cast<double>(s.bx) - s.ax, dy = static_cast<double>(s.by) - s.ay;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {s.ax + kMargin, width - 1 + kMargin - s.ax, s.ay + kMargin, height - 1 + kMargin - s.ay};
  double t0 = 0.0, t1 = 1.0;
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0.0) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
  }
  if (t0 > t1) return false;
  if (t0 == 0.0 && t1 == 1.0) return true;
  const Segment whole = s;
  auto at = [&](double t, float a, float b) { return static_cast<float>(a + (static_cast<double>(b) - a) * t); };
  s.ax = at(t0, whole.ax, whole.bx);
  s.ay = at(t0, whole.ay, whole.by);
  s.az = at(t0, whole.az, whole.bz);
  s.bx = at(t1, whole.ax, whole.bx);
  s.by = at(t1, whole.ay, whole.by);
  s.bz = at(t1, whole.az, whole.bz);
  s.t0 = t0;
  s.t1 = t1;
  return true;
}

// The segment relative to the viewport's corner; false when it is trivially outside the frame
// or cannot be stroked.
bool PrepareSegment(const StrokeTarget& t, const VQ_VERTEX& a, const VQ_VERTEX& b, Segment* s) {
  if (!t.depth || t.width <= 0 || t.height <= 0 || !Usable(a) || !Usable(b)) return false;
  const float vx = static_cast<float>(g_renderer.viewport[0]), vy = static_cast<float>(g_renderer.viewport[1]);
  *s = {a.x - vx, a.y - vy, a.z, b.x - vx, b.y - vy, b.z};
  const float xmax = static_cast<float>(t.width - 1), ymax = static_cast<float>(t.height - 1);
  if (ClipOutcode(s->ax, s->ay, 0, xmax, 0, ymax) & ClipOutcode(s->bx, s->by, 0, xmax, 0, ymax)) return false;
  return CutToMargin(*s, t.width, t.height);
}

uint32_t Depth(const StrokeTarget& t, int x, int y) { return t.depth[static_cast<size_t>(y) * t.width + x]; }

}  // namespace

bool StrokePointVisible(uint32_t z, uint32_t centre, uint32_t right, uint32_t left, uint32_t up, uint32_t down) {
  const int64_t depth = z;
  auto before = [&](uint32_t d, int64_t tolerance) { return static_cast<int64_t>(d) + tolerance < depth; };
  const bool hidden = before(centre, 4096) && before(right, 2048) && before(left, 2048) && before(up, 2048) &&
                      before(down, 2048);
  return !hidden;
}

void DrawStraightStroke(const StrokeTarget& t, const VQ_VERTEX& a, const VQ_VERTEX& b, int width, int style,
                        uint32_t colour) {
  const int h = static_cast<int>(width * 0.5), m = static_cast<int>(0.5 + width * 0.5);
  Segment s;
  if (!PrepareSegment(t, a, b, &s)) return;
  PointWriter out(t, style, colour, BatchReserve(style, width));
  RendererSrand(1);
  LineWalkBegin(s.ax, s.ay, s.az, s.bx, s.by, s.bz);
  const int W = t.width, H = t.height;
  do {
    const LineWalkState& p = LineWalkPosition();
    const int x = p.x, y = p.y;
    if (x < 0 || x >= W - m || y < 0 || y >= H - m) continue;
    const uint32_t c = Depth(t, x, y);
    const uint32_t r = x == W - m - 1 ? c : Depth(t, x + 1, y);
    const uint32_t l = x == 0 ? c : Depth(t, x - 1, y);
    const uint32_t u = y <= 1 ? c : Depth(t, x, y - 1);
    const uint32_t d = y + 1 >= H ? c : Depth(t, x, y + 1);
    if (!StrokePointVisible(p.z, c, r, l, u, d)) continue;
    for (int j = 0; j < width; ++j)
      for (int i = 0; i < width; ++i) {
        const int px = x - h + j, py = y - h + i;
        if (px >= 0 && py >= 0) out.Emit(static_cast<float>(px), static_cast<float>(py), px, py);
      }
    out.SquareDone();
  } while (LineWalkStep());
}

void DrawWavyStroke(const StrokeTarget& t, const VQ_VERTEX& a, const VQ_VERTEX& b, int width, float samples,
                    int style, uint32_t colour) {
  // Width 0 would make the caller's sample count endless.
  if (!(samples >= 1.0f) || width <= 0) return;
  const int h = width / 2;
  Segment s;
  if (!PrepareSegment(t, a, b, &s)) return;
  PointWriter out(t, style, colour, BatchReserve(style, width));
  const float g = 8.0f * AntiAliasFactor();
  const float q = FloatFromBits(g_params.param3);
  const int W = t.width, H = t.height;
  const double ax = a.x - g_renderer.viewport[0], ay = a.y - g_renderer.viewport[1];
  const double bx = b.x - g_renderer.viewport[0], by = b.y - g_renderer.viewport[1];
  RendererSrand(1);
  const double dt = 1.0 / samples;
  // A cut segment samples only its kept part (the rest lies outside the frame).
  const bool cut = s.t0 > 0.0 || s.t1 < 1.0;
  int64_t k = cut ? static_cast<int64_t>(std::ceil(s.t0 * samples)) : 0;
  const double last = cut ? std::min(static_cast<double>(samples), std::floor(s.t1 * samples) + 1.0) : samples;
  double tt = cut ? static_cast<double>(k) * dt : 0.0;
  for (; static_cast<double>(k) < last; ++k, tt += dt) {
    const double px = tt * bx + (1.0 - tt) * ax, py = tt * by + (1.0 - tt) * ay;
    if (!(px > 0.0 && px < W - h - 1 && py > 0.0 && py < H - h - 1)) continue;
    const double zf = tt * b.z + (1.0 - tt) * a.z;
    const uint32_t z = static_cast<uint32_t>(static_cast<int64_t>(zf * 4294967296.0));
    const int ix = static_cast<int>(px), iy = static_cast<int>(py);
    const uint32_t c = Depth(t, ix, iy);
    const uint32_t l = ix == 0 ? c : Depth(t, ix - 1, iy);
    if (!StrokePointVisible(z, c, Depth(t, ix + 1, iy), l, Depth(t, ix, static_cast<int>(py - 1)),
                            Depth(t, ix, static_cast<int>(py + 1))))
      continue;
    const float fx = static_cast<float>(px), fy = static_cast<float>(py);
    const float x2 = static_cast<float>(fx + StrokeNoise(fx, fy) * g * q);
    const float y2 = static_cast<float>(fy + StrokeNoise(x2, fy) * g * q);
    for (int j = 0; j < width; ++j)
      for (int i = 0; i < width; ++i) {
        const float qx = (x2 - h) + j, qy = (y2 - h) + i;
        if (qx >= 0.0f && qx < W && qy >= 0.0f && qy < H)
          out.Emit(qx, qy, static_cast<int>(qx), static_cast<int>(qy));
      }
    out.SquareDone();
  }
}
