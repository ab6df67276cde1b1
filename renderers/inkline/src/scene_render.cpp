#include "scene_render.h"

#include "background.h"
#include "inkline_params.h"
#include "mesh_topology.h"
#include "renderer_common/renderer_desc.h"
#include "scene_textures.h"
#include "style_pipeline.h"

int LoadScene(PX_SCENE* scene) {
  if (!scene) return 0;
  ReleaseSceneTextures();
  if (!TakeOverPrimitiveMatrices(scene)) return 0;
  return BuildMeshTopology(scene->geometry, scene->geometryCount);
}

int RenderScene(PX_SCENE* scene) {
  if (!scene) return 0;
  const VQ_CAMERA& camera = scene->camera;
  g_renderer.viewport[0] = camera.viewportX;
  g_renderer.viewport[1] = camera.viewportY;
  g_renderer.viewport[2] = camera.viewportWidth;
  g_renderer.viewport[3] = camera.viewportHeight;
  SetupSceneTextures(scene->primitives, scene->primitiveCount, scene->primitiveImage, scene->images, scene->imageCount);
  UpdateBackground(scene);
  return RunStylePipeline(*scene);
}
