#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "hal_raster.h"
#include "vq/vq_fixed.h"

namespace vq {
namespace {

// Lines reaching further than this beyond the scissor are cut to it first, so a far-off end
// point never makes the walk iterate over pixels nobody sees.
constexpr float kGuardBand = 2048.0f;

struct LineEnd {
  float x, y, z;
  float color[4];  // blue, green, red, alpha bytes
};

LineEnd MakeEnd(const VQ_WORKVERTEX& v) {
  return {v.x, v.y, v.z,
          {static_cast<float>(v.diffuse & 0xFF), static_cast<float>(v.diffuse >> 8 & 0xFF),
           static_cast<float>(v.diffuse >> 16 & 0xFF), static_cast<float>(v.diffuse >> 24)}};
}

LineEnd Lerp(const LineEnd& a, const LineEnd& b, float t) {
  LineEnd r;
  r.x = a.x + (b.x - a.x) * t;
  r.y = a.y + (b.y - a.y) * t;
  r.z = a.z + (b.z - a.z) * t;
  for (int k = 0; k < 4; ++k) r.color[k] = a.color[k] + (b.color[k] - a.color[k]) * t;
  return r;
}

int Outcode(float x, float y, const HalRect& s) {
  return (x >= static_cast<float>(s.right) ? 1 : 0) | (x < static_cast<float>(s.left) ? 2 : 0) |
         (y >= static_cast<float>(s.bottom) ? 4 : 0) | (y < static_cast<float>(s.top) ? 8 : 0);
}

// Liang-Barsky against the guard band; false when nothing of the line is left.
bool CutToGuardBand(LineEnd& a, LineEnd& b, const HalRect& s) {
  const float lo[2] = {static_cast<float>(s.left) - kGuardBand, static_cast<float>(s.top) - kGuardBand};
  const float hi[2] = {static_cast<float>(s.right) + kGuardBand, static_cast<float>(s.bottom) + kGuardBand};
  const bool inside = a.x >= lo[0] && a.x <= hi[0] && b.x >= lo[0] && b.x <= hi[0] && a.y >= lo[1] &&
                      a.y <= hi[1] && b.y >= lo[1] && b.y <= hi[1];
  if (inside) return true;
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return false;
  float t0 = 0.0f, t1 = 1.0f;
  const float d[2] = {b.x - a.x, b.y - a.y}, p0[2] = {a.x, a.y};
  for (int axis = 0; axis < 2; ++axis) {
    for (int side = 0; side < 2; ++side) {
      const float p = side ? d[axis] : -d[axis];
      const float q = side ? hi[axis] - p0[axis] : p0[axis] - lo[axis];
      if (p == 0.0f) {
        if (q < 0.0f) return false;
        continue;
      }
      const float t = q / p;
      if (p < 0.0f) t0 = std::max(t0, t);
      else t1 = std::min(t1, t);
    }
  }
  if (t0 > t1) return false;
  const LineEnd na = Lerp(a, b, t0), nb = Lerp(a, b, t1);
  a = na;
  b = nb;
  return true;
}

struct LineStyle {
  bool gouraud;
  int flat[4];  // the flat-colour vertex: its colour, and its alpha for the alpha test
};

void Plot(int x, int y, int64_t depth, const int fragment[4], int testAlpha, bool depthTest) {
  const HalState& h = hal();
  const HalRect& s = h.color.scissor;
  if (x < s.left || x >= s.right || y < s.top || y >= s.bottom) return;
  uint32_t* stored = nullptr;
  if (depthTest) {
    stored = reinterpret_cast<uint32_t*>(h.depth.pixels + static_cast<size_t>(y) * h.depth.pitch) + x;
    if (halCompare(h.states[VQRS_ZFUNC], static_cast<uint32_t>(depth), *stored)) return;
  }
  if (AlphaFails(testAlpha)) return;
  if (h.states[VQRS_COLORWRITE]) StoreFragment(x, y, fragment, nullptr);
  if (stored && h.states[VQRS_ZWRITE]) *stored = static_cast<uint32_t>(depth);
}

void Walk(const LineEnd& a, const LineEnd& b, const LineStyle& style) {
  const int x0 = vqTruncToInt(a.x), y0 = vqTruncToInt(a.y), x1 = vqTruncToInt(b.x), y1 = vqTruncToInt(b.y);
  const bool yMajor = std::abs(int64_t{y1} - y0) > std::abs(int64_t{x1} - x0);
  const int64_t slope = y1 != y0 ? (int64_t{x1 - x0} << 16) / (y1 - y0) : 0;
  const int64_t span = yMajor ? int64_t{y1} - y0 : int64_t{x1} - x0;
  int64_t depth = halDepthValue(a.z);
  const int64_t depthStep = span ? (int64_t{halDepthValue(b.z)} - depth) / span : 0;
  int color[4], colorStep[4] = {0, 0, 0, 0};
  for (int k = 0; k < 4; ++k) {
    if (style.gouraud) {
      const int c0 = static_cast<int>(a.color[k]), c1 = static_cast<int>(b.color[k]);
      color[k] = c0 << 8;
      colorStep[k] = span ? static_cast<int>(((int64_t{c1} - c0) << 8) / span) : 0;
    } else {
      color[k] = style.flat[k] << 8;
    }
  }
  const bool depthTest = DepthTestActive();
  int64_t edge = int64_t{x0} * 65536 | 0x7FFF;
  int64_t target = slope ? edge >> 16 : x1;
  const int xDir = x1 > x0 ? 1 : (x1 < x0 ? -1 : 0);
  int x = x0, y = y0;
  // Every step moves x or y towards the far end; the bound only guards against a walk that
  // would never meet its target.
  for (int64_t steps = std::abs(int64_t{x1} - x0) + (int64_t{y1} - y0) + 2; y <= y1 && steps > 0; --steps) {
    int fragment[4];
    for (int k = 0; k < 4; ++k) fragment[k] = color[k] >> 8 & 255;
    Plot(x, y, depth, fragment, style.flat[3], depthTest);
    if (yMajor) {
      ++y;
      edge += slope;
      if ((edge >> 16) != x && x != x1) x += xDir;
    } else {
      if (x == target) {
        edge += slope;
        target = edge >> 16;
        ++y;
      }
      if (x != x1) x += xDir;
    }
    depth += depthStep;
    if (style.gouraud) {
      for (int k = 0; k < 4; ++k) color[k] += colorStep[k];
    }
  }
}

void DrawLine(int mode, const VQ_WORKVERTEX& v0, const VQ_WORKVERTEX& v1, const VQ_WORKVERTEX& flat) {
  const HalRect& s = hal().color.scissor;
  bool startAtFirst;
  if (v0.y != v1.y) startAtFirst = v0.y < v1.y;
  else startAtFirst = mode == VQ_DRAW_LINELOOP ? false : v0.x <= v1.x;
  LineEnd a = MakeEnd(startAtFirst ? v0 : v1), b = MakeEnd(startAtFirst ? v1 : v0);
  if (Outcode(a.x, a.y, s) & Outcode(b.x, b.y, s)) return;
  if (!CutToGuardBand(a, b, s)) return;
  LineStyle style;
  style.gouraud = hal().states[VQRS_SHADEMODE] == VQ_SHADE_GOURAUD;
  const LineEnd f = MakeEnd(flat);
  for (int k = 0; k < 4; ++k) style.flat[k] = static_cast<int>(f.color[k]);
  Walk(a, b, style);
}

}  // namespace

void DrawLines(int mode, const VertexSource& src, int count) {
  const int fill = hal().states[VQRS_FILLMODE];
  if (fill < VQ_FILL_SOLID || fill > VQ_FILL_POINTS || !hal().color.pixels) return;
  const bool list = mode == VQ_DRAW_LINES;
  const int lines = list ? count / 2 : (mode == VQ_DRAW_LINESTRIP ? count - 1 : count);
  for (int i = 0; i < lines; ++i) {
    const int a = list ? 2 * i : i;
    const int b = list ? 2 * i + 1 : (i + 1) % count;
    if (fill == VQ_FILL_POINTS) {
      // End points drawn as points; no renderer draws lines in this fill mode.
      const VQ_WORKVERTEX ends[2] = {src[a], src[b]};
      DrawPoints({ends, nullptr}, 2);
      continue;
    }
    DrawLine(mode, src[a], src[b], src[list ? a : 0]);
  }
}

}  // namespace vq
