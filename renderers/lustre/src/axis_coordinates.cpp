/*
 * Projects the world origin and the three axis tips through the scene camera and leaves their
 * pixel positions in AxisCoordinates. That array is both input and output: elements 0, 2 and 4
 * bring the axis lengths in, and the same slots are then overwritten by positions. A caller must
 * therefore store fresh lengths before each call.
 */
#include <algorithm>
#include <cmath>

#include "lustre_state.h"
#include "render_scene.h"
#include "renderer_common/param_value.h"
#include "vq/vq.h"

namespace {

constexpr int kProjectFlags = VQ_PROJECT_WORLD | VQ_PROJECT_VIEW | VQ_PROJECT_PROJECTION | VQ_PROJECT_FROM_CONTEXT;

void AxisEnds(VQ_VERTEX v[4]) {
  const float a = static_cast<float>(AxisCoordinates[0]), b = static_cast<float>(AxisCoordinates[2]);
  const float c = static_cast<float>(AxisCoordinates[4]);
  const float ends[4][3] = {{0, 0, 0}, {a, 0, 0}, {0, b, 0}, {0, 0, c}};
  const uint32_t colours[4] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  for (int i = 0; i < 4; ++i) {
    v[i] = {};
    v[i].x = ends[i][0];
    v[i].y = ends[i][1];
    v[i].z = ends[i][2];
    v[i].diffuse = colours[i];
  }
}

}  // namespace

void ComputeAxisCoordinates(const PX_SCENE& scene) {
  VQ_PRIMITIVE* axes = vqCreatePrimitive(VQ_LINELIST, VQ_MODE_TRANSFORM, 1);
  if (!axes) return;
  VQ_VERTEX vertices[4];
  uint32_t indices[6] = {0, 1, 0, 2, 0, 3};
  AxisEnds(vertices);
  // The primitive borrows the stack arrays, so its own buffers are kept aside and put back before
  // vqDeletePrimitive sees it.
  VQ_VERTEX* ownVertices = axes->vertices;
  uint32_t* ownIndices = axes->indices;
  axes->vertices = vertices;
  axes->vertexCount = 4;
  axes->indices = indices;
  axes->indexCount = 6;
  vqSetRenderState(VQRS_ZENABLE, 0);
  vqSetRenderState(VQRS_SHADEMODE, VQ_SHADE_GOURAUD);
  const bool aa = g_lustre.antiAlias != 0;
  const int f = SuperSampleFactor;
  VQ_CAMERA camera = scene.camera;
  camera.viewportX = camera.viewportY = 0;
  // With anti-aliasing the positions are in output pixels: a render width of 800 at factor 2
  // projects into 400.
  camera.viewportWidth = aa ? g_lustre.renderWidth / f : g_lustre.renderWidth;
  camera.viewportHeight = aa ? g_lustre.renderHeight / f : g_lustre.renderHeight;
  vqProjectPrimitive(axes, nullptr, &camera, kProjectFlags);
  const float origin[3] = {vertices[0].x, vertices[0].y, vertices[0].z};
  double longest = 0;
  for (int i = 1; i < 4; ++i) {
    const float end[3] = {vertices[i].x, vertices[i].y, vertices[i].z};
    longest = std::max(longest, vqVecDistance(origin, end));
  }
  // If all tips fall on the origin there is nothing to scale by, and AxisCoordinates keeps the
  // lengths.
  if (longest > 0) {
    const double l = 1.0 / longest;
    // The longest projected axis becomes a quarter of the viewport width: at width 400 and longest
    // 50, s is 2.
    const double s = (camera.viewportWidth / 4) * l;
    for (int i = 1; i < 4; ++i) {
      AxisCoordinates[(i - 1) * 2] = TruncToInt(origin[0] + s * (vertices[i].x - origin[0]));
      AxisCoordinates[(i - 1) * 2 + 1] = TruncToInt(origin[1] + s * (vertices[i].y - origin[1]));
    }
    AxisCoordinates[6] = TruncToInt(origin[0]);
    AxisCoordinates[7] = TruncToInt(origin[1]);
  }
  vqSetRenderState(VQRS_ZENABLE, 1);
  axes->vertices = ownVertices;
  axes->indices = ownIndices;
  axes->vertexCount = 0;
  axes->indexCount = 0;
  vqDeletePrimitive(axes);
}
