/*
 * Owns the encoding frames and ties their lifetime to the shared colour, depth and mask frames.
 * AllocFrames drops the old set and builds a new one, all or nothing, while the shadow frames wait
 * for MakeLustreShadowFrames. FramesReady compares the recorded extents with the current image
 * size.
 */
#include "lustre_frames.h"

#include "lustre_state.h"
#include "platform/system.h"
#include "renderer_common/work_frames.h"

uint32_t* g_pIdFrame = nullptr;
uint32_t* g_pUvFrame = nullptr;
uint32_t* g_pNormalFrame = nullptr;
uint32_t* g_pShadowSourceDepth = nullptr;

namespace {

FrameExtent g_encodingExtent;

// Four bytes per pixel; widening to size_t before multiplying keeps a large image from overflowing
// int.
uint32_t* Allocate(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  return static_cast<uint32_t*>(
      HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, static_cast<size_t>(width) * static_cast<size_t>(height) * 4));
}

// Takes the pointer by reference so that the global becomes null and a second call does nothing.
void Free(uint32_t*& frame) {
  if (frame) HeapFree(GetProcessHeap(), 0, frame);
  frame = nullptr;
}

}  // namespace

bool AllocFrames(int width, int height) {
  FreeFrames();
  g_lustre.imageWidth = width;
  g_lustre.imageHeight = height;
  g_pIdFrame = Allocate(width, height);
  g_pUvFrame = Allocate(width, height);
  g_pNormalFrame = Allocate(width, height);
  const bool ok = g_pIdFrame && g_pUvFrame && g_pNormalFrame && MakeColorDepthFrames(width, height) &&
                  MakeMaskFrame(width, height);
  if (!ok) {
    FreeFrames();
    return false;
  }
  // Recorded only after every allocation succeeded, so a failed attempt never matches in
  // FramesReady.
  g_encodingExtent = {width, height};
  return true;
}

void FreeFrames() {
  Free(g_pIdFrame);
  Free(g_pUvFrame);
  Free(g_pNormalFrame);
  Free(g_pShadowSourceDepth);
  g_encodingExtent = {};
  ReleaseColorDepthFrames();
  ReleaseMaskAndShadowFrames();
}

bool FramesReady() {
  const int w = g_lustre.imageWidth, h = g_lustre.imageHeight;
  return w > 0 && h > 0 && g_pIdFrame && g_encodingExtent.is(w, h) && g_colorDepthExtent.is(w, h) &&
         g_maskExtent.is(w, h) && g_pColorFrame && g_pDepthFrame && g_pMaskFrame;
}

bool MakeLustreShadowFrames() {
  const int w = g_lustre.imageWidth, h = g_lustre.imageHeight;
  if (!MakeShadowFrames(w, h)) return false;
  // Kept between shadow renders; AllocFrames frees it, so the next shadow render makes it anew.
  if (!g_pShadowSourceDepth) g_pShadowSourceDepth = Allocate(w, h);
  return g_pShadowSourceDepth != nullptr;
}
