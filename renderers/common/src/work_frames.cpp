#include "renderer_common/work_frames.h"

#include "platform/system.h"

uint32_t* g_pColorFrame = nullptr;
uint32_t* g_pDepthFrame = nullptr;
uint8_t* g_pMaskFrame = nullptr;
uint32_t* g_pShadowFrame = nullptr;
uint32_t* g_pShadowLayer = nullptr;

FrameExtent g_colorDepthExtent;
FrameExtent g_maskExtent;
FrameExtent g_shadowExtent;

namespace {

template <typename T>
T* AllocateFrame(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(T);
  return static_cast<T*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, bytes));
}

template <typename T>
void FreeFrame(T*& frame) {
  if (frame) HeapFree(GetProcessHeap(), 0, frame);
  frame = nullptr;
}

}  // namespace

bool MakeColorDepthFrames(int width, int height) {
  if (g_pColorFrame && g_pDepthFrame && g_colorDepthExtent.is(width, height)) return true;
  ReleaseColorDepthFrames();
  g_pColorFrame = AllocateFrame<uint32_t>(width, height);
  g_pDepthFrame = AllocateFrame<uint32_t>(width, height);
  if (!g_pColorFrame || !g_pDepthFrame) {
    ReleaseColorDepthFrames();
    return false;
  }
  g_colorDepthExtent = {width, height};
  return true;
}

bool MakeMaskFrame(int width, int height) {
  if (g_pMaskFrame && g_maskExtent.is(width, height)) return true;
  FreeFrame(g_pMaskFrame);
  g_maskExtent = {};
  g_pMaskFrame = AllocateFrame<uint8_t>(width, height);
  if (!g_pMaskFrame) return false;
  g_maskExtent = {width, height};
  return true;
}

bool MakeShadowFrames(int width, int height) {
  if (g_pShadowFrame && g_pShadowLayer && g_shadowExtent.is(width, height)) return true;
  FreeFrame(g_pShadowFrame);
  FreeFrame(g_pShadowLayer);
  g_shadowExtent = {};
  g_pShadowFrame = AllocateFrame<uint32_t>(width, height);
  g_pShadowLayer = AllocateFrame<uint32_t>(width, height);
  if (!g_pShadowFrame || !g_pShadowLayer) {
    FreeFrame(g_pShadowFrame);
    FreeFrame(g_pShadowLayer);
    return false;
  }
  g_shadowExtent = {width, height};
  return true;
}

void ReleaseColorDepthFrames() {
  FreeFrame(g_pColorFrame);
  FreeFrame(g_pDepthFrame);
  g_colorDepthExtent = {};
}

void ReleaseMaskAndShadowFrames() {
  FreeFrame(g_pMaskFrame);
  g_maskExtent = {};
  FreeFrame(g_pShadowLayer);
  FreeFrame(g_pShadowFrame);
  g_shadowExtent = {};
}
