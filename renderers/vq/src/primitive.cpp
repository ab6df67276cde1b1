#include <cmath>
#include <cstring>

#include "context_internal.h"
#include "kit_memory.h"
#include "vq/vq_math.h"
#include "vq/vq_primitive.h"
#include "vq/vq_scene.h"

VQ_PRIMITIVE* vqCreatePrimitive(int type, int mode, int indexed) {
  auto* p = static_cast<VQ_PRIMITIVE*>(vq::KitAllocZeroed(1, sizeof(VQ_PRIMITIVE)));
  if (!p) return nullptr;
  p->type = type;
  p->mode = mode;
  p->flags = VQ_PRIM_OWNS_RECORD | (indexed ? VQ_PRIM_INDEXED : 0);
  return p;
}

VQ_PRIMITIVE* vqClonePrimitive(const VQ_PRIMITIVE* source) {
  if (!source) return nullptr;
  VQ_PRIMITIVE* p = vqCreatePrimitive(source->type, source->mode, 0);
  if (!p) return nullptr;
  p->firstWord = source->firstWord;
  p->flags = source->flags | VQ_PRIM_OWNS_RECORD;
  // Arrays still pointing at the source must not be freed by the clone.
  p->flags &= ~(VQ_PRIM_OWNS_VERTICES | VQ_PRIM_OWNS_INDICES);
  if (source->vertexCount > 0 && source->vertices) {
    p->vertices = static_cast<VQ_VERTEX*>(vq::KitAllocZeroed(source->vertexCount, sizeof(VQ_VERTEX)));
    if (!p->vertices) {
      vqDeletePrimitive(p);
      return nullptr;
    }
    std::memcpy(p->vertices, source->vertices, sizeof(VQ_VERTEX) * source->vertexCount);
    p->vertexCount = p->vertexCapacity = source->vertexCount;
    p->flags |= VQ_PRIM_OWNS_VERTICES;
  }
  if ((source->flags & VQ_PRIM_INDEXED) && source->indexCount > 0 && source->indices) {
    p->indices = static_cast<uint32_t*>(vq::KitAllocZeroed(source->indexCount, sizeof(uint32_t)));
    if (!p->indices) {
      vqDeletePrimitive(p);
      return nullptr;
    }
    std::memcpy(p->indices, source->indices, sizeof(uint32_t) * source->indexCount);
    p->indexCount = p->indexCapacity = source->indexCount;
    p->flags |= VQ_PRIM_OWNS_INDICES;
  }
  p->material = source->material;
  p->texture = source->texture;
  p->rendererPointer = source->rendererPointer;
  std::memcpy(p->rendererWords, source->rendererWords, sizeof p->rendererWords);
  return p;
}

void vqDeletePrimitive(VQ_PRIMITIVE* primitive) {
  if (!primitive) return;
  if ((primitive->flags & VQ_PRIM_OWNS_VERTICES) && primitive->vertices) vq::KitFree(primitive->vertices);
  if ((primitive->flags & VQ_PRIM_OWNS_INDICES) && primitive->indices) vq::KitFree(primitive->indices);
  if (primitive->flags & VQ_PRIM_OWNS_RECORD) vq::KitFree(primitive);
}

void vqGetPrimitiveBounds(const VQ_PRIMITIVE* primitive, float bounds[6]) {
  constexpr float kMax = 3.4028235e38f;
  for (int i = 0; i < 3; ++i) {
    bounds[i] = -kMax;
    bounds[3 + i] = kMax;
  }
  if (!primitive || !primitive->vertices) return;
  for (int v = 0; v < primitive->vertexCount; ++v) {
    const VQ_VERTEX& vx = primitive->vertices[v];
    const float p[3] = {vx.x, vx.y, vx.z};
    for (int i = 0; i < 3; ++i) {
      if (p[i] > bounds[i]) bounds[i] = p[i];
      if (!(p[i] >= bounds[3 + i])) bounds[3 + i] = p[i];
    }
  }
}

void vqTransformPrimitive(VQ_PRIMITIVE* primitive, const float matrix[16]) {
  if (!primitive || !primitive->vertices || !matrix) return;
  float rotation[16];
  vqOrthonormalize(matrix, rotation);
  for (int v = 0; v < primitive->vertexCount; ++v) {
    VQ_VERTEX& vx = primitive->vertices[v];
    const float p[3] = {vx.x, vx.y, vx.z};
    float out[3];
    vqTransformPoint(out, p, matrix);
    vx.x = out[0];
    vx.y = out[1];
    vx.z = out[2];
    if (primitive->mode != VQ_MODE_LIT) continue;
    const float n[3] = {vx.nx, vx.ny, vx.nz};
    vqTransformPoint(out, n, rotation);
    const float len = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
    if (len == 0.0f) continue;
    vx.nx = out[0] / len;
    vx.ny = out[1] / len;
    vx.nz = out[2] / len;
  }
}

void vqProjectPrimitive(VQ_PRIMITIVE* primitive, const float* world, VQ_CAMERA* camera, int flags) {
  if (!primitive || !primitive->vertices || !camera) return;
  float W[16], V[16], P[16], M[16];
  vqMatIdentity(W);
  vqMatIdentity(V);
  vqMatIdentity(P);
  if ((flags & VQ_PROJECT_WORLD) && world) std::memcpy(W, world, sizeof W);
  if (flags & VQ_PROJECT_VIEW) {
    if (flags & VQ_PROJECT_FROM_CONTEXT) {
      vqGetTransform(VQ_VIEW, V);
    } else {
      float mirror[16];
      BuildViewMatrix(camera->eye, camera->dir, camera->up, V);
      vqMirrorMatrix(mirror);
      vqMatMultiply(V, V, mirror);
    }
  }
  if (flags & VQ_PROJECT_PROJECTION) {
    if (flags & VQ_PROJECT_FROM_CONTEXT) vqGetTransform(VQ_PROJECTION, P);
    else BuildProjectionMatrix(camera->nearZ, camera->farZ, camera->fov, camera->aspect, P);
  }
  vqMatMultiply(M, W, V);
  vqMatMultiply(M, M, P);
  const float vw = static_cast<float>(camera->viewportWidth), vh = static_cast<float>(camera->viewportHeight);
  for (int v = 0; v < primitive->vertexCount; ++v) {
    VQ_VERTEX& vx = primitive->vertices[v];
    const float p[3] = {vx.x, vx.y, vx.z};
    float out[3];
    const float w = vqTransformPoint(out, p, M);
    vx.x = (out[0] + 1.0f) * vw / 2.0f;
    vx.y = vh - (out[1] + 1.0f) * vh / 2.0f;
    vx.z = out[2];
    vx.nx = 1.0f / w;
  }
}
