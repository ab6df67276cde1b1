#include <cstring>

#include "renderer_common/frame_ops.h"
#include "renderer_common/mask_marking.h"
#include "renderer_common/shadow_passes.h"
#include "renderer_common/work_frames.h"
#include "shadow_shared.h"
#include "vq/vq.h"

namespace {

constexpr uint32_t kNoDepth = 0xFFFFFFFFu;
constexpr uint8_t kShadowOrSoft = PX_MASK_SHADOW | PX_MASK_SOFT;

uint32_t Channel(uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

}  // namespace

void FillShadowBackground(const ShadowJob& job, uint32_t* frame) {
  if (job.backgroundImage && job.fillBackground) {
    job.fillBackground(frame, job.width, job.height, job.user);
    return;
  }
  FillFrame(frame, job.width, job.height, job.backgroundColor[0], job.backgroundColor[1], job.backgroundColor[2]);
  if (job.variant->zeroAlpha) {
    const size_t count = static_cast<size_t>(job.width) * job.height;
    for (size_t i = 0; i < count; ++i) frame[i] &= 0x00FFFFFFu;
  }
}

void BlendShadowChannels(const ShadowJob& job, const uint32_t* source, uint32_t* target, size_t p, float t) {
  static const int kShift[3] = {16, 8, 0};  // red, green, blue
  uint32_t out = job.variant->zeroAlpha ? 0 : (target[p] & 0xFF000000u);
  for (int c = 0; c < 3; ++c) {
    const float s = static_cast<float>(Channel(source[p], kShift[c]));
    uint32_t value;
    if (job.variant->oneStepBlend) {
      value = static_cast<uint32_t>(static_cast<int>(255.0f * t * job.color[c] + (1.0f - t) * s));
    } else {
      const uint32_t shade = static_cast<uint32_t>(static_cast<int>(255.0f * t * job.color[c])) & 0xFF;
      value = static_cast<uint32_t>(static_cast<int>((1.0f - t) * s + static_cast<float>(shade)));
    }
    out |= (value & 0xFF) << kShift[c];
  }
  target[p] = out;
}

void BlendShadowPixel(const ShadowJob& job, const uint32_t* source, uint32_t* target, int x, int y) {
  const int step = job.step > 0 ? job.step : 1;
  int inside = 0, marked = 0;
  for (int dy = -job.radius; dy <= job.radius; dy += step) {
    for (int dx = -job.radius; dx <= job.radius; dx += step) {
      const int sx = x + dx, sy = y + dy;
      if (sx < 0 || sx >= job.width || sy < 0 || sy >= job.height) continue;
      ++inside;
      marked += (g_pMaskFrame[static_cast<size_t>(sy) * job.width + sx] & PX_MASK_SHADOW) ? 1 : 0;
    }
  }
  const float t = inside ? static_cast<float>(marked) / static_cast<float>(inside) : 0.0f;
  BlendShadowChannels(job, source, target, static_cast<size_t>(y) * job.width + x, t);
}

int CompositeShadow(const ShadowJob& job) {
  const ShadowVariant& v = *job.variant;
  const int w = job.width, h = job.height;
  const size_t count = static_cast<size_t>(w) * h;
  if (!g_pColorFrame || !g_pDepthFrame || !g_pShadowFrame || !g_pShadowLayer || !g_pMaskFrame || count == 0) return 0;
  if (!v.blendIntoFrame) vqReadBuffer(VQ_DEPTHBUFFER, g_pDepthFrame, VQ_FORMAT_RAW32);
  FillShadowBackground(job, g_pShadowLayer);

  static WindowCounts windows;  // storage kept between renders
  CountWindowBits(windows, g_pMaskFrame, PX_MASK_SHADOW, w, h, job.radius, job.step);
  for (size_t p = 0; p < count; ++p) {
    if (!(g_pMaskFrame[p] & PX_MASK_SOFT)) continue;
    const int inside = windows.inside(p);
    const float t = inside ? static_cast<float>(windows.marked[p]) / static_cast<float>(inside) : 0.0f;
    BlendShadowChannels(job, g_pShadowLayer, g_pShadowFrame, p, t);
  }
  const uint32_t layerAlpha = v.zeroAlpha ? 0 : 0xFF000000u;
  for (size_t p = 0; p < count; ++p) {
    if (!(g_pMaskFrame[p] & kShadowOrSoft) || g_pDepthFrame[p] != kNoDepth) continue;
    const uint32_t keep = v.zeroAlpha ? 0 : (g_pShadowLayer[p] & layerAlpha);
    g_pShadowLayer[p] = keep | (g_pShadowFrame[p] & 0x00FFFFFFu);
  }

  if (!v.blendIntoFrame) vqReadBuffer(VQ_COLORBUFFER, g_pColorFrame, VQ_FORMAT_RAW32);
  const float opacity = 1.0f - job.softTransparency;
  for (size_t p = 0; p < count; ++p) {
    if (!(g_pMaskFrame[p] & kShadowOrSoft) || g_pDepthFrame[p] != kNoDepth) continue;
    uint32_t out = g_pColorFrame[p] & 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
      const float c = static_cast<float>(Channel(g_pColorFrame[p], shift));
      const float l = static_cast<float>(Channel(g_pShadowLayer[p], shift));
      out |= (static_cast<uint32_t>(static_cast<int>(c * job.softTransparency + l * opacity)) & 0xFF) << shift;
    }
    g_pColorFrame[p] = out;
  }
  if (v.blendIntoFrame) return 1;
  return vqWriteBuffer(VQ_COLORBUFFER, g_pColorFrame, VQ_FORMAT_RAW32);
}
