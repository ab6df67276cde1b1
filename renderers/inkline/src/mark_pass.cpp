#include "mark_pass.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "background.h"
#include "colour_routines.h"
#include "mark_shapes.h"
#include "renderer_common/frame_ops.h"
#include "renderer_common/param_value.h"
#include "renderer_common/rand_range.h"
#include "renderer_common/work_frames.h"
#include "vq/vq.h"

namespace {

constexpr double kDegrees = 3.1415926535 * 0.005555555555555556;
constexpr uint8_t kCoveredBits = PX_MASK_SHADOW | PX_MASK_STROKE | PX_MASK_GLOW | PX_MASK_SOFT;

// Project files carry any bit pattern: a value that is not a number counts as 0.
float FiniteFloat(int bits) {
  const float v = FloatFromBits(bits);
  return std::isfinite(v) ? v : 0.0f;
}

uint8_t Byte(float unit) { return static_cast<uint8_t>(static_cast<int>(unit * 255.0f)); }

MarkColour FromHls(float h, float l, float s) {
  float r, g, b;
  HlsToRgb(h, l, s, &r, &g, &b);
  return {Byte(r), Byte(g), Byte(b)};
}

MarkColour PixelColour(uint32_t p) {
  return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)};
}

void Charcoal(const MarkFrame& f, float x, float y, float l, MarkColour c) {
  struct Row {
    float below;
    int test;  // 0 none, 2 rand() & 1, 3 rand() % 3, 4 rand() & 3
    int count;
    float weight;
  };
  static const Row kRows[] = {{0.05f, 0, 3, 1.0f}, {0.26f, 0, 4, 0.9f}, {0.3f, 0, 5, 0.8f},  {0.34f, 2, 6, 0.7f},
                              {0.38f, 2, 7, 0.6f}, {0.42f, 2, 6, 0.5f}, {0.46f, 3, 5, 0.4f}, {0.5f, 3, 4, 0.3f},
                              {0.54f, 4, 3, 0.2f}};
  for (const Row& row : kRows) {
    if (!(l < row.below)) continue;
    if (row.test == 2 && (RendererRand() & 1) != 0) continue;
    if (row.test == 3 && RendererRand() % 3 != 0) continue;
    if (row.test == 4 && (RendererRand() & 3) != 0) continue;
    DrawPixelCluster(x, y, x, y, f, c, row.count, row.weight);
    return;
  }
}

void Hatch(const MarkFrame& f, const MarkSettings& s, float x, float y, MarkColour c) {
  const int q = RendererRand() / 32767;
  const float length = s.length + s.length * q;
  const float P = length * s.cosine, Q = length * s.sine;
  const float a = s.angle;
  if ((a >= 0.0f && a < 90.0f) || (a >= 180.0f && a < 270.0f)) DrawThickLine(x + P, y - Q, x - P, y + Q, f, c, s.width);
  else DrawThickLine(x + P, y + Q, x - P, y - Q, f, c, s.width);
}

void Pointillist(const MarkFrame& f, float x, float y, MarkColour c) {
  if (RendererRand() % 5 == 0) {
    float h, l, s;
    RgbToHls(ByteToUnit(c.red), ByteToUnit(c.green), ByteToUnit(c.blue), &h, &l, &s);
    l = (RendererRand() + 1) % 3 == 0 ? l - 0.3f : l + 0.3f;
    DrawDotRings(f, x, y, FromHls(h, l, s), 0.6f, 1.5f);
  }
  DrawDotRings(f, x, y, c, 0.0f, 0.5f);
}

void Dry(const MarkFrame& f, const MarkSettings& s, float x, float y, MarkColour c) {
  const int b = RendererRand() % 89 + 1;
  const int k = RendererRand() % 3;
  const float M = k == 0 ? s.length : k == 1 ? s.length + 0.4f : s.length - 0.4f;
  const double radians = b * kDegrees;
  const float u = static_cast<float>(M * (1.0 + std::cos(radians))), v = static_cast<float>(M * (1.0 + std::sin(radians)));
  const float x1 = x + u, x2 = x - u, y1 = y - v, y2 = y + v;
  auto inside = [](float value, int limit) { return value >= 0.0f && value < limit; };
  if (!inside(x1, f.width) || !inside(x2, f.width) || !inside(y1, f.height) || !inside(y2, f.height)) return;
  if (RendererRand() % 5 != 0) {
    DrawDryStroke(x1, y1, x2, y2, f, c, 0.0f, s.width);
    return;
  }
  float h, l, sat;
  RgbToHls(ByteToUnit(c.red), ByteToUnit(c.green), ByteToUnit(c.blue), &h, &l, &sat);
  DrawDryStroke(x1, y1, x2, y2, f, FromHls(h, l - 0.2f, sat), s.width - 1.0f, s.width);
  DrawDryStroke(x1, y1, x2, y2, f, c, 0.0f, s.width - 1.0f);
}

}  // namespace

MarkSettings MakeMarkSettings(const InklineParams& params, int width, int height) {
  MarkSettings s = {};
  const float p9 = FiniteFloat(params.param9), p10 = FiniteFloat(params.param10), p11 = FiniteFloat(params.param11);
  const int f = params.antiAlias ? SuperSampleFactor : 1;
  switch (params.style) {
    case 1: s.density = 0.6f * p10 + 0.4f; break;
    case 2:
      s.density = 0.24f * p10 + 0.01f;
      s.length = 16.0f * p9 + 4.0f;
      s.width = 8.0f * p11 + 2.0f;
      if (params.antiAlias) {
        s.density /= f;
        s.length *= f;
        s.width = s.width * f * 0.8f;
      }
      break;
    case 3: s.density = 0.75f * p10 + 0.25f; break;
    case 4: s.density = (0.75f * p10 + 0.25f) / (params.antiAlias ? f : 1); break;
    case 6:
      s.density = 0.29f * p10 + 0.01f;
      s.length = 4.0f * p9 + 1.0f;
      s.width = 4.0f * p11 + 1.0f;
      if (params.antiAlias) {
        s.density /= f;
        s.length *= f;
        s.width *= f;
      }
      break;
    default: break;
  }
  // Out-of-range values from a project file must not run a mark loop past the frame.
  const float side = static_cast<float>(std::max(width, height));
  s.density = std::clamp(s.density, 0.0f, 1.0f);
  s.length = std::clamp(s.length, -side, side);
  s.width = std::clamp(s.width, -side, side);
  s.angle = std::isfinite(params.param8Angle) ? params.param8Angle : 0.0f;
  s.cosine = static_cast<float>(std::fabs(std::cos(s.angle * kDegrees)));
  s.sine = static_cast<float>(std::fabs(std::sin(s.angle * kDegrees)));
  const bool styleColourOfHatches = (params.style == 2 || params.style == 3) && params.param13 == 0;
  s.ownColour = params.style == 4 || params.style == 6 || ((params.style == 2 || params.style == 3) && !styleColourOfHatches);
  for (int c = 0; c < 3; ++c) s.styleColour[c] = Byte(params.param4Color[c]);
  RgbToHls(params.param4Color[0], params.param4Color[1], params.param4Color[2], &s.styleHls[0], &s.styleHls[1],
           &s.styleHls[2]);
  return s;
}

int ScatterMarks(const InklineParams& params, const uint32_t* source, uint32_t* destination, int width, int height,
                 int bytesPerPixel, const float backgroundColor[4], int, bool backgroundInUse) {
  const MarkSettings s = MakeMarkSettings(params, width, height);
  vqReadBuffer(VQ_DEPTHBUFFER, g_pDepthFrame, VQ_FORMAT_RAW32);
  if (backgroundInUse) CopyBackgroundWindow(destination, width, height, params.antiAlias != 0);
  else FillFrame(destination, width, height, backgroundColor[0], backgroundColor[1], backgroundColor[2]);
  const int threshold = static_cast<int>(s.density * 32767.0f);
  const MarkFrame frame = {destination, width, height, bytesPerPixel};
  const size_t maskPixels = g_pMaskFrame ? g_maskExtent.pixels() : 0;
  RendererSrand(1);
  for (double y = 0; y < height; ++y) {
    for (double x = 0; x < width; ++x) {
      if (!(RendererRand() < threshold)) continue;
      const size_t i = static_cast<size_t>(y * width + x);
      const uint8_t mask = i < maskPixels ? g_pMaskFrame[i] : 0;
      if (g_pDepthFrame[i] == 0xFFFFFFFFu && !(mask & kCoveredBits)) continue;
      float h, l, sat;
      const uint32_t p = source[i];
      RgbToHls(ByteToUnit(p >> 16), ByteToUnit(p >> 8), ByteToUnit(p), &h, &l, &sat);
      const float keep = (1.0f - l) * 0.85f + 0.15f;
      if (!(static_cast<float>(RendererRand()) < keep * 32767.0f)) continue;
      MarkColour c = {s.styleColour[0], s.styleColour[1], s.styleColour[2]};
      if (s.ownColour) c = PixelColour(p);
      else if (params.style == 2 || params.style == 3) c = FromHls(s.styleHls[0], s.styleHls[1], s.styleHls[2]);
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      switch (params.style) {
        case 1: Charcoal(frame, fx, fy, l, c); break;
        case 2: Hatch(frame, s, fx, fy, c); break;
        case 3: DrawPixelCluster(fx, fy, fx, fy, frame, c, 3, 0.6f); break;
        case 4: Pointillist(frame, fx, fy, c); break;
        case 6: Dry(frame, s, fx, fy, c); break;
        default: break;
      }
    }
  }
  return 1;
}

int DrawMarks(const float backgroundColor[4], const InklineParams& params, int shadowFlag, bool backgroundInUse) {
  const VQ_CONTEXT* kit = vqGetContext();
  if (!kit || !g_pColorFrame || !g_pDepthFrame || !g_colorDepthExtent.is(kit->width, kit->height)) return 0;
  const int w = kit->width, h = kit->height;
  std::vector<uint32_t> marked;
  try {
    marked.assign(static_cast<size_t>(w) * h, 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  vqReadBuffer(VQ_COLORBUFFER, g_pColorFrame, VQ_FORMAT_RAW32);
  ScatterMarks(params, g_pColorFrame, marked.data(), w, h, 4, backgroundColor, shadowFlag, backgroundInUse);
  std::memcpy(g_pColorFrame, marked.data(), marked.size() * sizeof(uint32_t));
  vqWriteBuffer(VQ_COLORBUFFER, g_pColorFrame, VQ_FORMAT_RAW32);
  return 1;
}
