/*
 * Renders at a multiple of the image size and filters the result down. SuperSampleBegin records
 * the old sizes in the state and restarts the kit larger; SuperSampleEnd reads the samples out,
 * restarts the kit at the old size and writes the filtered image into it. The same state object
 * has to go through both calls, with the render between them.
 */
#include "super_sample.h"

#include <vector>

#include "inkline_params.h"
#include "parameters.h"
#include "renderer_common/frame_ops.h"
#include "renderer_common/work_frames.h"
#include "renderer_lifecycle.h"
#include "vq/vq.h"

namespace {

// Dividing undoes the multiplication exactly, for odd and negative words too: 101 becomes 202 and
// then 101, -5 becomes -10 and then -5.
void ScaleViewport(VQ_CAMERA& camera, int f, bool multiply) {
  int* words[] = {&camera.viewportX, &camera.viewportY, &camera.viewportWidth, &camera.viewportHeight};
  for (int* word : words) *word = multiply ? *word * f : *word / f;
}

void RestoreSizes(const SuperSampleState& state) {
  g_renderer.width = state.width;
  g_renderer.height = state.height;
  StoreClipSize(g_params.style, state.clipWidth, state.clipHeight);
}

// The depth of the top-left sample of each f x f block.
void BlockDepths(uint32_t* dst, const uint32_t* src, int width, int height, int f) {
  // Depths are picked, not averaged, so each is one that was really drawn. With width 100 and f 2,
  // output pixel (3, 1) reads sample 1 * 2 * 200 + 3 * 2 = 406.
  const size_t sourceWidth = static_cast<size_t>(width) * f;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) dst[static_cast<size_t>(y) * width + x] = src[y * f * sourceWidth + x * f];
}

}  // namespace

bool SuperSampleBegin(VQ_CAMERA& camera, SuperSampleState& state) {
  const int f = SuperSampleFactor;
  state = {};
  state.factor = g_params.antiAlias ? f : 1;
  state.width = g_renderer.width;
  state.height = g_renderer.height;
  state.clipWidth = g_renderer.clipWidth;
  state.clipHeight = g_renderer.clipHeight;
  if (!g_params.antiAlias) {
    StoreClipSize(g_params.style, state.clipWidth, state.clipHeight);
    state.blur = g_params.softBlur;
    return true;
  }
  if (!RestartKit(state.width * f, state.height * f)) {
    vqDebugPrintf("INKLINE anti-aliasing: no kit at %d x %d", state.width * f, state.height * f);
    RestartKit(state.width, state.height);
    RestoreSizes(state);
    return false;
  }
  // Set only once the larger kit stands, since SuperSampleEnd does nothing without it.
  // Anti-aliasing at factor 1 takes this path too.
  state.enlarged = true;
  ScaleViewport(camera, f, true);
  for (int& word : g_renderer.viewport) word *= f;
  StoreClipSize(g_params.style, state.clipWidth * f, state.clipHeight * f);
  // The radius counts samples, so it grows with f to cover the same part of the image.
  state.blur = g_params.softBlur * f;
  return true;
}

bool SuperSampleEnd(VQ_CAMERA& camera, const SuperSampleState& state) {
  if (!state.enlarged) return true;
  const int f = state.factor, w = state.width, h = state.height;
  std::vector<uint32_t> color(static_cast<size_t>(w) * h, 0), depth(color.size(), 0xFFFFFFFFu);
  // Frames that could not be made stay out of it: the kit then holds the cleared images.
  if (g_pColorFrame && g_colorDepthExtent.is(w * f, h * f)) {
    vqReadBuffer(VQ_COLORBUFFER, g_pColorFrame, VQ_FORMAT_RAW32);
    vqReadBuffer(VQ_DEPTHBUFFER, g_pDepthFrame, VQ_FORMAT_RAW32);
    // DownsampleBox takes the enlarged height before the width, while BlockDepths takes the output
    // size, width first.
    DownsampleBox(color.data(), g_pColorFrame, h * f, w * f, f);
    BlockDepths(depth.data(), g_pDepthFrame, w, h, f);
  }
  // Done before the restart can fail, so the camera is restored either way.
  ScaleViewport(camera, f, false);
  // The restart must not release the frames that now hold the samples.
  const bool restarted = RestartKitKeepingFrames(w, h);
  RestoreSizes(state);
  if (!restarted) {
    vqDebugPrintf("INKLINE anti-aliasing: no kit at %d x %d after the render", w, h);
    return false;
  }
  vqWriteBuffer(VQ_COLORBUFFER, color.data(), VQ_FORMAT_RAW32);
  vqWriteBuffer(VQ_DEPTHBUFFER, depth.data(), VQ_FORMAT_RAW32);
  return true;
}
