#include "buffer_readback.h"

#include <cstring>

#include "background.h"
#include "inkline_params.h"
#include "renderer_common/frame_ops.h"
#include "renderer_common/px_records.h"
#include "renderer_common/work_frames.h"
#include "style_pipeline.h"
#include "vq/vq.h"

namespace {

// Only the first flag set is served, in this order.
constexpr uint32_t kServeOrder[] = {PX_BUFFER_COLOR, PX_BUFFER_DEPTH, PX_BUFFER_SHADOW, PX_BUFFER_MASK,
                                    PX_BUFFER_BACKGROUND};

struct ReadSize {
  int width, height;
  size_t pixels() const { return static_cast<size_t>(width) * static_cast<size_t>(height); }
};

bool AntiAliasOn() { return g_params.antiAlias != 0; }

int ReadKit(int which, void* dst) { return vqReadBuffer(which, dst, VQ_FORMAT_RAW32) ? 1 : 0; }

int FillDepthBlock(void* dst, ReadSize size) {
  std::memset(dst, 0xFF, size.pixels() * 4);
  return 1;
}

// Frames made at another size than the read expects are not handed out.
template <typename T>
int CopyFrame(void* dst, const T* frame, const FrameExtent& extent, ReadSize size) {
  if (!frame || !extent.is(size.width, size.height)) return 0;
  std::memcpy(dst, frame, size.pixels() * sizeof(T));
  return 1;
}

void MergeMask(ReadSize size) {
  if (!g_pDepthFrame || !g_colorDepthExtent.is(size.width, size.height)) return;
  MergeMaskBits(g_pMaskFrame, g_pDepthFrame, size.pixels(), IsStrokeOnlyStyle(g_params.style));
}

int ReadMask(void* dst, ReadSize size) {
  if (!g_pMaskFrame || !g_maskExtent.is(size.width, size.height)) return 0;
  MergeMask(size);
  std::memcpy(dst, g_pMaskFrame, size.pixels());
  return 1;
}

int ReadBackground(void* dst, ReadSize size, bool renderSize) {
  if (size.width <= 0 || size.height <= 0) return 1;
  if (BackgroundInUse() && ExportBackground(dst, size.width, size.height, renderSize)) return 1;
  const float* color = FlatBackgroundColor();
  FillFrame(static_cast<uint32_t*>(dst), size.width, size.height, color[0], color[1], color[2]);
  return 1;
}

int ReadPlainShadow(void* dst, ReadSize size, int f) {
  if (!g_pShadowLayer) return 0;
  if (!AntiAliasOn()) return CopyFrame(dst, g_pShadowLayer, g_shadowExtent, size);
  if (!g_shadowExtent.is(size.width * f, size.height * f)) return 0;
  return DownsampleBox(static_cast<uint32_t*>(dst), g_pShadowLayer, size.height * f, size.width * f, f);
}

int ReadPlainMask(void* dst, ReadSize size, int f) {
  if (!g_pMaskFrame) return 0;
  if (!AntiAliasOn()) return ReadMask(dst, size);
  if (!g_maskExtent.is(size.width * f, size.height * f)) return 0;
  DownsampleMaskBytes(static_cast<uint8_t*>(dst), g_pMaskFrame, size.height * f, size.width * f, f);
  return 1;
}

int ReadPlain(uint32_t flag, void* dst) {
  const ReadSize size = {g_renderer.width, g_renderer.height};
  const int f = SuperSampleFactor;
  switch (flag) {
    case PX_BUFFER_COLOR: return ReadKit(VQ_COLORBUFFER, dst);
    case PX_BUFFER_DEPTH: return IsStrokeOnlyStyle(g_params.style) ? FillDepthBlock(dst, size) : ReadKit(VQ_DEPTHBUFFER, dst);
    case PX_BUFFER_SHADOW: return ReadPlainShadow(dst, size, f);
    case PX_BUFFER_MASK: return ReadPlainMask(dst, size, f);
    default: {
      const int divisor = AntiAliasOn() ? f : 1;
      return ReadBackground(dst, {g_renderer.viewport[2] / divisor, g_renderer.viewport[3] / divisor}, false);
    }
  }
}

int ReadRaw(uint32_t flag, void* dst) {
  const int f = SuperSampleFactor;
  const ReadSize size = {g_renderer.width * f, g_renderer.height * f};
  switch (flag) {
    case PX_BUFFER_COLOR: return CopyFrame(dst, g_pColorFrame, g_colorDepthExtent, size);
    case PX_BUFFER_DEPTH:
      return IsStrokeOnlyStyle(g_params.style) ? FillDepthBlock(dst, size)
                                               : CopyFrame(dst, g_pDepthFrame, g_colorDepthExtent, size);
    case PX_BUFFER_SHADOW: return CopyFrame(dst, g_pShadowLayer, g_shadowExtent, size);
    case PX_BUFFER_MASK: return ReadMask(dst, size);
    default: return ReadBackground(dst, {g_renderer.viewport[2], g_renderer.viewport[3]}, true);
  }
}

}  // namespace

int GetBuffer(uint32_t flags, void* dst) {
  // Without a kit context there is no render to read, whatever the flag.
  if (!dst || !vqGetContext()) return 0;
  for (uint32_t flag : kServeOrder) {
    if (!(flags & flag)) continue;
    if (flags & PX_BUFFER_RAW) return AntiAliasOn() ? ReadRaw(flag, dst) : 0;
    return ReadPlain(flag, dst);
  }
  return 0;
}
