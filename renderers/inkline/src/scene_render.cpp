#include "scene_render.h"

#include "background.h"
#include "inkline_params.h"
#include "mesh_topology.h"
#include "renderer_common/renderer_desc.h"
#include "scene_textures.h"
#include "sketch_textures.h"
#include "style_pipeline.h"

namespace {

// A viewport of width or height 0 is the whole render, as the kit takes it.
void TakeViewportCopy(const VQ_CAMERA& camera) {
  int* copy = g_renderer.viewport;
  if (camera.viewportWidth == 0 || camera.viewportHeight == 0) {
    copy[0] = copy[1] = 0;
    copy[2] = g_renderer.width;
    copy[3] = g_renderer.height;
    return;
  }
  copy[0] = camera.viewportX;
  copy[1] = camera.viewportY;
  copy[2] = camera.viewportWidth;
  copy[3] = camera.viewportHeight;
}

}  // namespace

int LoadScene(PX_SCENE* scene) {
  if (!scene) return 0;
  ReleaseSceneTextures();
  if (!TakeOverPrimitiveMatrices(scene)) return 0;
  return BuildMeshTopology(scene->geometry, scene->geometryCount);
}

int RenderScene(PX_SCENE* scene) {
  if (!scene) return 0;
  TakeViewportCopy(scene->camera);
  SetupSceneTextures(scene->primitives, scene->primitiveCount, scene->primitiveImage, scene->images, scene->imageCount);
  UpdateBackground(scene);
  if (g_params.style == kSketchToonStyle && !ToonBandLists[0])
    LoadSketchTextures(scene->primitives, scene->primitiveCount, scene->images, scene->imageCount, scene->primitiveImage);
  return RunStylePipeline(*scene);
}
