#include <cstdlib>

#include "strokes.h"

namespace {

// The walk keeps its fixed-point x in 64 bits so that long segments cannot overflow the
// 16-bit shift; positions are the same as with 32 bits wherever those do not overflow.
struct Walk {
  LineWalkState at;
  int yMajor, ystep;
  int64_t xfix, slope;
  int xt, xend, yend;
  uint32_t dz;
};
Walk g_walk;

uint32_t DepthWord(float z) { return static_cast<uint32_t>(static_cast<int64_t>(static_cast<double>(z) * 4294967296.0)); }

}  // namespace

int ClipOutcode(float x, float y, float xmin, float xmax, float ymin, float ymax) {
  int code = y > ymax ? 1 : y < ymin ? 2 : 0;
  code |= x > xmax ? 4 : x < xmin ? 8 : 0;
  return code;
}

void LineWalkBegin(float ax, float ay, float az, float bx, float by, float bz) {
  Walk& w = g_walk;
  const int x0 = static_cast<int>(ax), y0 = static_cast<int>(ay);
  const int x1 = static_cast<int>(bx), y1 = static_cast<int>(by);
  const int dx = x1 - x0, dy = y1 - y0;
  w.yMajor = std::abs(dy) > std::abs(dx) ? 1 : 0;
  w.ystep = dy >= 1 ? 1 : -1;
  w.at.x = x0;
  w.at.y = y0;
  w.xfix = static_cast<int64_t>(x0) * 65536 | 0x7FFF;
  w.xend = x1;
  w.yend = y1 + w.ystep;
  if (y1 > y0) w.slope = static_cast<int64_t>(dx) * 65536 / dy;
  else if (y1 < y0) w.slope = static_cast<int64_t>(dx) * 65536 / (y0 - y1);
  else w.slope = x0 > x1 ? -1 : x1 > x0 ? 1 : 0;
  w.xt = y1 == y0 ? x1 : x0;
  w.at.z = DepthWord(az);
  const uint32_t zb = DepthWord(bz);
  const uint32_t s = static_cast<uint32_t>(w.yMajor ? std::abs(y1 - y0) : std::abs(x1 - x0));
  if (s == 0) w.dz = 0;
  else w.dz = zb > w.at.z ? (zb - w.at.z) / s : 0u - (w.at.z - zb) / s;
}

int LineWalkStep() {
  Walk& w = g_walk;
  if (w.yMajor) {
    w.at.y += w.ystep;
    w.xfix += w.slope;
    w.xt = static_cast<int>(w.xfix >> 16);
    if (w.at.x != w.xt) w.at.x += w.at.x >= w.xend ? -1 : 1;
  } else {
    if (w.at.x == w.xt) {
      w.xfix += w.slope;
      w.at.y += w.ystep;
      w.xt = static_cast<int>(w.xfix >> 16);
    }
    w.at.x += w.at.x >= w.xt ? -1 : 1;
  }
  if (w.at.y == w.yend) return 0;
  w.at.z += w.dz;
  return 1;
}

const LineWalkState& LineWalkPosition() { return g_walk.at; }
