/*
 * Copies the renderer's finished frames into a caller's buffer. GetBuffer picks one frame by a
 * fixed priority, Serve chooses how it is copied, and the background may follow into the same
 * buffer. No destination size is passed, so the caller must provide room for the largest item it
 * asks for.
 */
#include "buffer_readback.h"

#include <cstring>

#include "background.h"
#include "lustre_state.h"
#include "renderer_common/frame_ops.h"
#include "renderer_common/px_records.h"
#include "renderer_common/work_frames.h"

namespace {

constexpr uint32_t kServeOrder[] = {PX_BUFFER_COLOR, PX_BUFFER_DEPTH, PX_BUFFER_SHADOW, PX_BUFFER_MASK};

size_t ImagePixels() { return static_cast<size_t>(g_lustre.imageWidth) * static_cast<size_t>(g_lustre.imageHeight); }

// Copies only when the frame exists and its recorded extent equals the current image size;
// otherwise dst is untouched and 0 comes back.
template <typename T>
int CopyFrame(void* dst, const T* frame, const FrameExtent& extent) {
  if (!frame || !extent.is(g_lustre.imageWidth, g_lustre.imageHeight) || ImagePixels() == 0) return 0;
  std::memcpy(dst, frame, ImagePixels() * sizeof(T));
  return 1;
}

// Adds the covered bit wherever depth differs from 0xFFFFFFFF. Without a matching depth frame the
// plain mask is still served.
int CopyMarkedMask(void* dst) {
  if (!CopyFrame(dst, g_pMaskFrame, g_maskExtent)) return 0;
  if (g_pDepthFrame && g_colorDepthExtent.is(g_lustre.imageWidth, g_lustre.imageHeight)) {
    auto* out = static_cast<uint8_t*>(dst);
    for (size_t i = 0; i < ImagePixels(); ++i)
      if (g_pDepthFrame[i] != 0xFFFFFFFFu) out[i] |= PX_MASK_COVERED;
  }
  return 1;
}

int Serve(uint32_t flag, void* dst, bool raw) {
  switch (flag) {
    case PX_BUFFER_COLOR: return CopyFrame(dst, g_pColorFrame, g_colorDepthExtent);
    case PX_BUFFER_DEPTH: return CopyFrame(dst, g_pDepthFrame, g_colorDepthExtent);
    case PX_BUFFER_SHADOW:
      // Raw requests get the super-sampled layer as it is; otherwise it is averaged down by
      // SuperSampleFactor on each side.
      if (raw || g_lustre.antiAlias == 0) return CopyFrame(dst, g_pShadowLayer, g_shadowExtent);
      if (!g_pShadowLayer || !g_shadowExtent.is(g_lustre.imageWidth, g_lustre.imageHeight)) return 0;
      return DownsampleBox(static_cast<uint32_t*>(dst), g_pShadowLayer, g_lustre.imageHeight, g_lustre.imageWidth,
                           SuperSampleFactor);
    default: return CopyMarkedMask(dst);
  }
}

void ServeBackground(void* dst) {
  if (ExportBackground(dst)) return;
  const int f = SuperSampleFactor;
  // Fills the output-size area: 800 x 600 at factor 2 is 120000 pixels. These words have a zero
  // top byte, unlike the opaque composed picture.
  const size_t count = static_cast<size_t>(g_lustre.renderWidth) * g_lustre.renderHeight / (static_cast<size_t>(f) * f);
  auto channel = [](float c) { return static_cast<uint32_t>(static_cast<int>(c * 255.0f)) & 0xFF; };
  const float* c = g_lustre.backgroundColor;
  const uint32_t word = channel(c[0]) << 16 | channel(c[1]) << 8 | channel(c[2]);
  auto* out = static_cast<uint32_t*>(dst);
  for (size_t i = 0; i < count; ++i) out[i] = word;
}

}  // namespace

// The first match in kServeOrder wins, so colour and depth together yield colour. With no frame
// bit the result is 1, and the background step does not change the result.
int GetBuffer(uint32_t flags, void* dst) {
  if (!dst) return 0;
  const bool raw = flags & PX_BUFFER_RAW;
  int result = 1;
  for (uint32_t flag : kServeOrder) {
    if (!(flags & flag)) continue;
    // Without anti-aliasing there are no super-sampled frames to hand out: nothing is copied.
    result = !raw || g_lustre.antiAlias != 0 ? Serve(flag, dst, raw) : 0;
    break;
  }
  if (flags & PX_BUFFER_BACKGROUND) ServeBackground(dst);
  return result;
}
