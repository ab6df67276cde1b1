#include "renderer_lifecycle.h"

#include "background.h"
#include "inkline_params.h"
#include "mesh_topology.h"
#include "renderer_common/work_frames.h"
#include "scene_textures.h"
#include "vq/vq.h"

namespace {
constexpr int kKitBitsPerPixel = 32;

bool StartKit(int width, int height, int imageFormat) {
  if (!vqInitRenderer(0, width, height, kKitBitsPerPixel)) {
    vqCloseRenderer();
    return false;
  }
  g_renderer.width = width;
  g_renderer.height = height;
  g_renderer.imageFormat = imageFormat;
  return true;
}

}  // namespace

int InitRenderer(int width, int height, int imageFormat) {
  if (!StartKit(width, height, imageFormat)) return 0;
  // The pipeline makes the frames again at the new size.
  ReleaseColorDepthFrames();
  ReleaseMaskAndShadowFrames();
  return 1;
}

int RestartKit(int width, int height) {
  vqCloseRenderer();
  return InitRenderer(width, height, kKitBitsPerPixel);
}

int RestartKitKeepingFrames(int width, int height) {
  vqCloseRenderer();
  return StartKit(width, height, kKitBitsPerPixel) ? 1 : 0;
}

void CloseRenderer() {
  ReleaseBackground();
  FreeMeshTopology();
  ReleaseColorDepthFrames();
  ReleaseMaskAndShadowFrames();
  ReleaseSceneTextures();
  // The table is refilled at every render; its textures must not outlive the kit.
  ReleaseTextureTable();
  vqCloseRenderer();
}
