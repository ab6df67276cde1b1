#include <algorithm>
#include <cmath>

#include "hal_raster.h"
#include "vq/vq_fixed.h"

namespace vq {
namespace {

// Interpolated quantities: depth, colour (8.8), specular (8.8), texture coordinates.
enum { kZ, kR, kG, kB, kA, kSR, kSG, kSB, kU, kV, kQ, kCount };

// Screen positions beyond this are cut before the 16.16 arithmetic (all of it in 64 bits).
constexpr float kMaxCoordinate = 1073741824.0f;

struct TriangleSetup {
  bool textured;
  bool perspective;
  bool flat;         // one colour for the whole triangle
  bool colorEdges;   // colour interpolated along the edges
  bool colorSpans;   // colour stepped along the spans
  bool specular;
  bool modulate;     // texture blend 515
  bool replace;      // texture blend 514
  int first = 0, last = 0;  // active quantity range [first, last)
  int64_t flatColor[kCount];
};

struct Corner {
  int x, y;
  int64_t q[kCount];
};

struct Edge {
  int64_t x0, dx;
  int64_t q0[kCount], dq[kCount];
  int y0;
  int64_t XAt(int y) const { return x0 + (y - y0) * dx; }
  int64_t QAt(int k, int y) const { return q0[k] + (y - y0) * dq[k]; }
};

int Cut(float v) { return vqTruncToInt(std::clamp(v, -kMaxCoordinate, kMaxCoordinate)); }

Edge MakeEdge(const Corner& a, const Corner& b, const TriangleSetup& t) {
  Edge e{};
  const int64_t dy = int64_t{b.y} - a.y;
  e.y0 = a.y;
  e.x0 = int64_t{a.x} * 65536 | 0x7FFF;
  e.dx = dy ? (int64_t{b.x - a.x} * 65536) / dy : 0;
  for (int k = t.first; k < t.last; ++k) {
    e.q0[k] = a.q[k];
    e.dq[k] = dy ? (b.q[k] - a.q[k]) / dy : 0;
  }
  return e;
}

// Seam rule: a triangle straddling the wrap in a coordinate moves its low values up by one.
void ApplySeam(float c[3], int address, int wrap) {
  if (address != VQ_ADDRESS_WRAP || !wrap) return;
  bool straddles = false;
  for (int i = 0; i < 3; ++i) {
    const float d = std::fabs(c[i] - c[(i + 1) % 3]);
    straddles = straddles || (d > 0.5f && d < 1.0f);
  }
  if (!straddles) return;
  for (int i = 0; i < 3; ++i) {
    if (c[i] < 0.5f) c[i] += 1.0f;
  }
}

void TextureCoordinates(const VQ_WORKVERTEX* v[3], const TriangleSetup& t, Corner c[3]) {
  const auto& s = hal().states;
  const HalTexture& tex = hal().texture;
  float u[3] = {v[0]->u, v[1]->u, v[2]->u}, w[3] = {v[0]->v, v[1]->v, v[2]->v};
  ApplySeam(u, s[VQRS_ADDRESSU], s[VQRS_WRAPU]);
  ApplySeam(w, s[VQRS_ADDRESSV], s[VQRS_WRAPV]);
  const double sw = tex.width - 1, sh = tex.height - 1;
  for (int i = 0; i < 3; ++i) {
    if (!t.perspective) {
      c[i].q[kU] = vqTruncToInt(static_cast<double>(static_cast<float>(u[i] * static_cast<float>(sw) * 256.0f)));
      c[i].q[kV] = vqTruncToInt(static_cast<double>(static_cast<float>(w[i] * static_cast<float>(sh) * 256.0f)));
      continue;
    }
    const double z = std::clamp(static_cast<double>(v[i]->z), 0.0, 1.0);
    c[i].q[kQ] = vqTruncToInt(65536.0 / z);  // z = 0 saturates instead of dividing by zero
    if (z != 0.0) {
      c[i].q[kU] = vqTruncToInt(sw * 65536.0 * u[i] / z + 0.5);
      c[i].q[kV] = vqTruncToInt(sh * 65536.0 * w[i] / z + 0.5);
    } else {
      c[i].q[kU] = vqTruncToInt(sw * u[i] * 65536.0);
      c[i].q[kV] = vqTruncToInt(sh * w[i] * 65536.0);
    }
  }
}

void ColorQuantities(const VQ_WORKVERTEX& v, int64_t q[kCount]) {
  q[kR] = int64_t(v.diffuse >> 16 & 0xFF) << 8;
  q[kG] = int64_t(v.diffuse >> 8 & 0xFF) << 8;
  q[kB] = int64_t(v.diffuse & 0xFF) << 8;
  q[kA] = int64_t(v.diffuse >> 24) << 8;
  q[kSR] = int64_t(v.specular >> 16 & 0xFF) << 8;
  q[kSG] = int64_t(v.specular >> 8 & 0xFF) << 8;
  q[kSB] = int64_t(v.specular & 0xFF) << 8;
}

TriangleSetup Setup(const VQ_WORKVERTEX* v[3], Corner c[3]) {
  const auto& s = hal().states;
  TriangleSetup t{};
  t.textured = s[VQRS_TEXTURE] != 0 && hal().texture.texels != nullptr;
  t.perspective = t.textured && s[VQRS_PERSPECTIVE] != 0;
  const int shade = s[VQRS_SHADEMODE];
  t.flat = shade == VQ_SHADE_FLAT || (shade != VQ_SHADE_GOURAUD && !t.textured);
  t.replace = t.textured && s[VQRS_TEXTUREBLEND] == VQ_TEXBLEND_REPLACE;
  t.modulate = t.textured && s[VQRS_TEXTUREBLEND] == VQ_TEXBLEND_MODULATE;
  t.specular = s[VQRS_SPECULAR] != 0;
  t.colorEdges = !t.flat && !t.replace;
  t.colorSpans = t.colorEdges && shade == VQ_SHADE_GOURAUD;
  ColorQuantities(*v[0], t.flatColor);
  for (int i = 0; i < 3; ++i) {
    c[i].x = Cut(v[i]->x);
    c[i].y = Cut(v[i]->y);
    c[i].q[kZ] = halDepthValue(v[i]->z);
    ColorQuantities(*v[i], c[i].q);
  }
  if (t.textured) TextureCoordinates(v, t, c);
  t.first = kZ;
  t.last = t.textured ? (t.perspective ? kQ + 1 : kV + 1) : (t.colorEdges ? kSB + 1 : kZ + 1);
  return t;
}

// Top, middle and bottom corner: the edge with the largest y difference runs top to bottom.
void Order(const VQ_WORKVERTEX* v[3], int& top, int& middle, int& bottom) {
  static constexpr int kEdges[3][2] = {{0, 1}, {1, 2}, {2, 0}};
  int best = 0;
  float bestDy = std::fabs(v[1]->y - v[0]->y);
  for (int e = 1; e < 3; ++e) {
    const float dy = std::fabs(v[kEdges[e][1]]->y - v[kEdges[e][0]]->y);
    if (dy > bestDy) {
      best = e;
      bestDy = dy;
    }
  }
  const int a = kEdges[best][0], b = kEdges[best][1];
  top = v[a]->y < v[b]->y ? a : b;
  bottom = top == a ? b : a;
  middle = 3 - a - b;
}

// The fragment (blue, green, red, alpha) from the colour quantities `c` and, when texturing,
// the texel at the pixel's coordinates in `c`.
void Fragment(const TriangleSetup& t, const int64_t* c, int fragment[4]) {
  const int colour[4] = {static_cast<int>(c[kB] >> 8 & 255), static_cast<int>(c[kG] >> 8 & 255),
                         static_cast<int>(c[kR] >> 8 & 255), static_cast<int>(c[kA] >> 8 & 255)};
  if (!t.textured) {
    for (int k = 0; k < 4; ++k) fragment[k] = colour[k];
    return;
  }
  const int* texel = hal().texel;
  if (t.modulate) {
    for (int k = 0; k < 3; ++k) fragment[k] = (texel[k] * colour[k]) >> 8 & 255;
    fragment[3] = texel[3];
  } else if (t.replace) {
    for (int k = 0; k < 4; ++k) fragment[k] = texel[k];
  } else {
    // Texture blends other than replace and modulate keep the untextured colour.
    for (int k = 0; k < 4; ++k) fragment[k] = colour[k];
  }
}

// Fetches the texel at the span position's texture coordinates into the texel register.
void Sample(const TriangleSetup& t, const int64_t* q) {
  int64_t cu = q[kU], cv = q[kV];
  if (t.perspective && q[kQ] > 256) {
    cu /= q[kQ] >> 8;
    cv /= q[kQ] >> 8;
  }
  cu += 128;
  cv += 128;
  halSampleTexture(static_cast<int>(cu >> 8), static_cast<int>(cv >> 8), static_cast<int>(cu & 255),
                   static_cast<int>(cv & 255));
}

struct SpanContext {
  const TriangleSetup* t;
  const uint32_t* patternRow;
  bool stipple, depthTest, zwrite, colorWrite;
  int zfunc;
};

void DrawSpan(int y, const Edge& a, const Edge& o, const SpanContext& sc) {
  const HalState& h = hal();
  const TriangleSetup& t = *sc.t;
  const int64_t xa = a.XAt(y) >> 16, xb = o.XAt(y) >> 16;
  const int64_t n = xb > xa ? xb - xa : xa - xb;
  int64_t q[kCount], step[kCount];
  for (int k = t.first; k < t.last; ++k) {
    q[k] = a.QAt(k, y);
    step[k] = n ? (o.QAt(k, y) - q[k]) / n : 0;
  }
  const int64_t endDepth = o.QAt(kZ, y);
  // Span set-up: clip to [left, right), stepping the quantities over the cut pixels.
  const HalRect& s = h.color.scissor;
  const int dir = xb > xa ? 1 : (xb < xa ? -1 : 0);
  int64_t start = xa, end = xb;
  if (start < s.left) {
    if (end < s.left) return;
    const int64_t k = s.left - start;
    for (int i = t.first; i < t.last; ++i) q[i] += k * step[i];
    start = s.left;
  } else if (start >= s.right) {
    if (end >= s.right) return;
    const int64_t k = start - (s.right - 1);
    for (int i = t.first; i < t.last; ++i) q[i] += k * step[i];
    start = s.right - 1;
  }
  const bool endCut = end < s.left || end > s.right - 1;
  end = std::clamp<int64_t>(end, s.left, s.right - 1);
  const int64_t count = (dir >= 0 ? end - start : start - end) + 1;
  if (count <= 0) return;
  const int64_t rightmost = dir >= 0 ? end : start;
  uint32_t* depth = sc.depthTest ? reinterpret_cast<uint32_t*>(h.depth.pixels + static_cast<size_t>(y) * h.depth.pitch)
                                 : nullptr;
  int bit = static_cast<int>(start % 32);
  int64_t x = start;
  for (int64_t i = 0; i < count; ++i, x += dir) {
    const bool last = i == count - 1;
    const uint32_t z = static_cast<uint32_t>(last && !endCut ? endDepth : q[kZ]);
    bool failed = false;
    if (sc.stipple) {
      failed = ((*sc.patternRow >> (31 - bit)) & 1u) == 0;
      if (!failed && depth) failed = halCompare(sc.zfunc, z, depth[x]) != 0;
    } else if (depth) {
      failed = halCompare(sc.zfunc, z, depth[x]) != 0 || (!sc.zwrite && x == rightmost);
    }
    int fragment[4] = {0, 0, 0, 0}, specularAdd[3] = {0, 0, 0};
    if (!failed) {
      const int64_t* c = t.colorEdges ? q : t.flatColor;
      if (t.textured) Sample(t, q);
      Fragment(t, c, fragment);
      if (t.specular) {
        for (int k = 0; k < 3; ++k) specularAdd[k] = static_cast<int>(c[kSB - k] >> 8 & 255);
      }
    }
    if (t.textured) {
      for (int k = kU; k < t.last; ++k) q[k] += step[k];
    }
    if (t.colorSpans) {
      for (int k = kR; k <= kSB; ++k) q[k] += step[k];
    }
    if (!failed && AlphaFails(fragment[3])) failed = true;
    if (!failed && sc.colorWrite) StoreFragment(static_cast<int>(x), y, fragment, t.specular ? specularAdd : nullptr);
    if (depth) {
      if (!failed && sc.zwrite) depth[x] = z;
      q[kZ] += step[kZ];
    }
    bit = (bit + dir) & 31;
  }
}

void DrawSolid(const VQ_WORKVERTEX* v[3]) {
  const HalState& h = hal();
  Corner c[3];
  const TriangleSetup t = Setup(v, c);
  int ti, mi, bi;
  Order(v, ti, mi, bi);
  const Corner &top = c[ti], &mid = c[mi], &bot = c[bi];
  const Edge A = MakeEdge(top, bot, t), B = MakeEdge(top, mid, t), C = MakeEdge(mid, bot, t);
  SpanContext sc{&t, nullptr, h.states[VQRS_STIPPLE] != 0, DepthTestActive(), h.states[VQRS_ZWRITE] != 0,
                 h.states[VQRS_COLORWRITE] != 0, h.states[VQRS_ZFUNC]};
  const HalRect& s = h.color.scissor;
  const int height = h.color.height;
  // Rows outside the scissor draw nothing; the edges are evaluated at each drawn row, which
  // equals stepping them through every row before it.
  const int upperEnd = std::min(mid.y, height);  // exclusive
  int y = top.y;
  for (int row = std::max(y, s.top); row < std::min(upperEnd, s.bottom); ++row) {
    sc.patternRow = &h.pattern[row & 31];
    DrawSpan(row, A, B, sc);
  }
  if (upperEnd > y) y = upperEnd;
  const int lowerEnd = std::min(bot.y, height - 1);  // inclusive
  Edge C2 = C;
  C2.y0 = y;  // edge C starts at the middle corner on the first row of the lower part
  for (int row = std::max(y, s.top); row <= lowerEnd && row < s.bottom; ++row) {
    sc.patternRow = &h.pattern[row & 31];
    DrawSpan(row, A, C2, sc);
  }
}

}  // namespace

void DrawTriangles(const VertexSource& src, int triangles) {
  const HalState& h = hal();
  if (!h.color.pixels) return;
  const int fill = h.states[VQRS_FILLMODE];
  for (int i = 0; i < triangles; ++i) {
    const VQ_WORKVERTEX* v[3] = {&src[3 * i], &src[3 * i + 1], &src[3 * i + 2]};
    if (fill != VQ_FILL_SOLID && fill != VQ_FILL_WIREFRAME && fill != VQ_FILL_POINTS) continue;
    if (!halCullTest(v[0], v[1], v[2])) continue;
    if (fill == VQ_FILL_SOLID) {
      DrawSolid(v);
    } else {
      const VQ_WORKVERTEX corners[3] = {*v[0], *v[1], *v[2]};
      if (fill == VQ_FILL_WIREFRAME) DrawLines(VQ_DRAW_LINELOOP, {corners, nullptr}, 3);
      else DrawPoints({corners, nullptr}, 3);
    }
  }
}

}  // namespace vq
