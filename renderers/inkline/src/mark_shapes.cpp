#include "mark_shapes.h"

#include <algorithm>
#include <cmath>

#include "colour_routines.h"
#include "renderer_common/rand_range.h"
#include "renderer_common/work_frames.h"

namespace {

int64_t FrameBytes(const MarkFrame& f) { return static_cast<int64_t>(f.width) * f.height * f.bytesPerPixel; }

// The pixel at byte index j: its colour bytes replaced by `value` OR-ed in (a plain colour
// keeps the alpha, a blended one has alpha 0xFF), and the mark bit set.
void WriteMarkPixel(const MarkFrame& f, int64_t j, uint32_t value) {
  if (j < 0 || j >= FrameBytes(f)) return;
  const int64_t pixel = j / f.bytesPerPixel;
  uint32_t& word = f.pixels[pixel];
  word = (word & 0xFF000000u) | value;
  if (g_pMaskFrame && pixel < static_cast<int64_t>(g_maskExtent.pixels())) g_pMaskFrame[pixel] |= PX_MASK_MARK;
}

uint32_t Plain(MarkColour c) { return static_cast<uint32_t>(c.red) << 16 | c.green << 8 | c.blue; }

uint32_t Blended(const MarkFrame& f, int64_t j, MarkColour c, float w) {
  const uint32_t p = f.pixels[j / f.bytesPerPixel];
  return BlendColor(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p), c.red,
                    c.green, c.blue, w);
}

void WriteBlended(const MarkFrame& f, int64_t j, MarkColour c, float w) {
  if (j < 0 || j >= FrameBytes(f)) return;
  WriteMarkPixel(f, j, Blended(f, j, c, w));
}

int64_t ByteIndex(const MarkFrame& f, int x, int y) {
  return (static_cast<int64_t>(y) * f.width + x) * f.bytesPerPixel;
}

}  // namespace

void DrawDotRings(const MarkFrame& f, float x, float y, MarkColour c, float r0, float r1) {
  const bool blend = RendererRand() % 3 == 0;
  auto write = [&](int px, int py) {
    const int64_t j = ByteIndex(f, px, py);
    if (blend) WriteBlended(f, j, c, 0.2f);
    else WriteMarkPixel(f, j, Plain(c));
  };
  if (r0 > r1) return;
  const float maxX = static_cast<float>(f.width - 1), maxY = static_cast<float>(f.height - 1);
  for (float r = r0; r <= r1; r += 0.5f) {
    const float axis[4][2] = {{x, y + r}, {x + r, y}, {x, y - r}, {x - r, y}};
    for (const auto& p : axis)
      if (p[0] >= 0.0f && p[0] <= maxX && p[1] >= 0.0f && p[1] <= maxY)
        write(static_cast<int>(p[0]), static_cast<int>(p[1]));
    if (!(r > 0.0f)) continue;
    float i = 0.0f, j = r, e = 1.0f - r;
    do {
      i += 1.0f;
      if (e >= 0.0f) {
        j -= 1.0f;
        e += 2.0f * i + 1.0f - 2.0f * j;
      } else {
        e += 2.0f * i + 1.0f;
      }
      const float points[8][2] = {{x + i, y + j}, {x + i, y - j}, {x + j, y + i}, {x + j, y - i},
                                  {x - i, y + j}, {x - i, y - j}, {x - j, y + i}, {x - j, y - i}};
      for (const auto& p : points) {
        const int px = static_cast<int>(p[0]), py = static_cast<int>(p[1]);
        // Row 0 and column 0 stay untouched by the circle.
        if (px >= 1 && px <= f.width - 1 && py >= 1 && py <= f.height - 1) write(px, py);
      }
    } while (i < j);
  }
}

void DrawThickLine(float x1, float y1, float x2, float y2, const MarkFrame& f, MarkColour c, float width) {
  const int n = f.bytesPerPixel;
  const int64_t row = static_cast<int64_t>(f.width) * n;
  x2 = std::max(x2, 0.0f);
  x1 = std::min(x1, static_cast<float>(f.width - 1));
  int64_t start = static_cast<int64_t>(y1) * row + static_cast<int64_t>(x1) * n;
  if (x1 == x2) {
    for (int k = 0; k < width; ++k, start += n) {
      if (x1 + k > f.width - 1) break;
      if (y2 > y1) continue;
      const int64_t count = static_cast<int64_t>(std::floor(y1 - y2)) + 1;
      for (int64_t p = 0; p < count; ++p) WriteBlended(f, start - p * row, c, 0.4f);
    }
    return;
  }
  if (y1 == y2) {
    for (int k = 0; k < width; ++k, start += row) {
      if (x2 > x1) continue;
      const int64_t count = static_cast<int64_t>(std::floor(x1 - x2)) + 1;
      for (int64_t p = 0; p < count; ++p) WriteBlended(f, start - p * n, c, 0.4f);
    }
    return;
  }
  if (x1 < x2) return;
  const float m = (1.0f / std::fabs(std::trunc(x2 - x1))) * (y2 - y1);
  const float weight = m > 0.0f ? 0.4f : 0.6f;
  for (int k = 0; k < width; ++k, start += n) {
    if (x1 + k > f.width - 1) break;
    float acc = 0.0f, t = x1;
    int64_t j = start;
    for (;;) {
      WriteBlended(f, j, c, weight);
      acc += m;
      t -= 1.0f;
      j -= n;
      if (t < x2) break;
      if (m > 0.0f && acc >= 1.0f) {
        j += row;
        acc -= 1.0f;
      } else if (m < 0.0f && acc <= -1.0f) {
        j -= row;
        acc += 1.0f;
      }
    }
  }
}

void DrawDryStroke(float x1, float y1, float x2, float y2, const MarkFrame& f, MarkColour c, float r0, float r1) {
  if (x1 < x2) return;
  const int n = f.bytesPerPixel;
  const int64_t row = static_cast<int64_t>(f.width) * n;
  const float m = (1.0f / std::fabs(std::trunc(x2 - x1))) * (y2 - y1);
  float acc = 0.0f, dy = 0.0f, t = x1;
  int64_t j = (static_cast<int64_t>(x1) + static_cast<int64_t>(y1) * f.width) * n;
  for (;;) {
    if (j >= 0 && j < FrameBytes(f)) DrawDotRings(f, t, y1 + dy, c, r0, r1);
    acc += m;
    t -= 1.0f;
    j -= n;
    if (t < x2) break;
    if (m > 0.0f) {
      if (acc >= 1.0f) {
        j += row;
        acc -= 1.0f;
        dy += m;
      }
    } else if (acc <= -1.0f) {
      j -= row;
      acc += 1.0f;
      dy += m;
    }
  }
}

void DrawPixelCluster(float x, float y, float xEnd, float, const MarkFrame& f, MarkColour c, int count, float weight) {
  const int n = f.bytesPerPixel;
  const int64_t p = (static_cast<int64_t>(x) + static_cast<int64_t>(y) * f.width) * n;
  if (p < 0 || p >= FrameBytes(f) || xEnd < x) return;
  static const int kSlots[9][2] = {{-1, -1}, {0, -1}, {-1, 0}, {0, 0}, {1, -1}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  int first = 0, last = count - 1;
  if (xEnd == f.width - 1) first = 0, last = 3;
  else if (x == 0.0f) first = 3, last = 5;
  int64_t o = 0;
  for (float t = x; t <= xEnd; t += 1.0f, o += n) {
    for (int slot = first; slot <= last; ++slot) {
      const int* d = kSlots[std::min(slot, 8)];
      const int64_t j = p + o + d[0] * n + d[1] * static_cast<int64_t>(f.width) * n;
      if (weight != 0.0f) WriteBlended(f, j, c, weight);
      else WriteMarkPixel(f, j, 0xFF000000u | Plain(c));
    }
  }
}
