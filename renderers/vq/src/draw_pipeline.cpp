#include <cmath>
#include <cstring>

#include "context_internal.h"
#include "kit_memory.h"
#include "vq/hal.h"
#include "vq/vq_debug.h"
#include "vq/vq_math.h"
#include "vq/vq_primitive.h"
#include "vq/vq_scene.h"
#include "vq/vq_texture.h"

namespace {

constexpr float kEpsilon = 1.1920929e-7f;

// Draw mode of each primitive type 1..4.
constexpr int kDrawMode[] = {0, VQ_DRAW_POINTS, VQ_DRAW_LINES, VQ_DRAW_LINESTRIP, VQ_DRAW_TRIANGLES};

bool CheckType(int type) {
  if (type == VQ_TRIANGLESTRIP || type == VQ_TRIANGLEFAN) {
    vqDebugPrintf("vqDrawPrimitive:Unsupported primitive type : %d", type);
    return false;
  }
  if (type < VQ_POINTLIST || type > VQ_TRIANGLEFAN) {
    vqDebugPrintf("vqDrawPrimitive:Unknown primitive type : %d", type);
    return false;
  }
  return true;
}

// Counts and indices come from the caller: a primitive naming vertices it does not have is
// refused rather than read out of bounds.
bool CheckArrays(const VQ_PRIMITIVE* p) {
  if (p->vertexCount < 0 || (p->vertexCount > 0 && !p->vertices)) {
    vqDebugPrintf("vqDrawPrimitive:Invalid vertex array (%d vertices)", p->vertexCount);
    return false;
  }
  if (!(p->flags & VQ_PRIM_INDEXED)) return true;
  if (p->indexCount < 0 || (p->indexCount > 0 && !p->indices)) {
    vqDebugPrintf("vqDrawPrimitive:Invalid index array (%d indices)", p->indexCount);
    return false;
  }
  for (int i = 0; i < p->indexCount; ++i) {
    if (p->indices[i] >= static_cast<uint32_t>(p->vertexCount)) {
      vqDebugPrintf("vqDrawPrimitive:Index %u out of range (%d vertices)", p->indices[i], p->vertexCount);
      return false;
    }
  }
  return true;
}

bool GrowWorkBuffer(VQ_CONTEXT* ctx, int count) {
  if (count <= ctx->workCapacity) return true;
  auto* grown = static_cast<VQ_WORKVERTEX*>(vq::KitAllocZeroed(count, sizeof(VQ_WORKVERTEX)));
  if (!grown) return false;
  if (ctx->workVertices) std::memcpy(grown, ctx->workVertices, sizeof(VQ_WORKVERTEX) * ctx->workCapacity);
  vq::KitFree(ctx->workVertices);
  ctx->workVertices = grown;
  ctx->workCapacity = count;
  return true;
}

void SetUpColours(const VQ_PRIMITIVE* p, VQ_WORKVERTEX* work) {
  const bool lit = p->mode == VQ_MODE_LIT;
  for (int i = 0; i < p->vertexCount; ++i) {
    const VQ_VERTEX& v = p->vertices[i];
    work[i].diffuse = lit ? 0 : v.diffuse;
    work[i].specular = lit ? 0 : v.specular;
    work[i].u = v.u;
    work[i].v = v.v;
  }
}

// An element survives unless the rejection rule of its kind drops it; an element with a
// vertex behind the eye is always dropped (its screen position is mirrored).
bool Survives(int type, const int* codes, const int* e) {
  switch (type) {
    case VQ_LINELIST:
      return !((codes[e[0]] | codes[e[1]]) & VQ_OUT_BEHIND) && !(codes[e[0]] & codes[e[1]]);
    case VQ_TRIANGLELIST: {
      const int a = codes[e[0]], b = codes[e[1]], c = codes[e[2]];
      if ((a | b | c) & VQ_OUT_BEHIND) return false;
      return !((a & b) && (b & c) && (a & c));
    }
    case VQ_LINESTRIP: return !((codes[e[0]] | codes[e[1]]) & VQ_OUT_BEHIND);
    default: return !(codes[e[0]] & VQ_OUT_BEHIND);
  }
}

// Elements of a primitive type over a list of n entries: their size and stride.
struct ElementShape {
  int size, stride, count;
};

ElementShape Shape(int type, int n) {
  switch (type) {
    case VQ_LINELIST: return {2, 2, n / 2};
    case VQ_TRIANGLELIST: return {3, 3, n / 3};
    case VQ_LINESTRIP: return {2, 1, n > 0 ? n - 1 : 0};
    default: return {1, 1, n};
  }
}

bool AnyBehind(const int* codes, int n) {
  for (int i = 0; i < n; ++i) {
    if (codes[i] & VQ_OUT_BEHIND) return true;
  }
  return false;
}

// A line strip through a vertex behind the eye loses segments: it is drawn as a list of the
// segments that remain.
bool StripBroken(const VQ_PRIMITIVE* p, const int* codes) {
  if (p->type != VQ_LINESTRIP) return false;
  if (!(p->flags & VQ_PRIM_INDEXED)) return AnyBehind(codes, p->vertexCount);
  for (int i = 0; i < p->indexCount; ++i) {
    if (codes[p->indices[i]] & VQ_OUT_BEHIND) return true;
  }
  return false;
}

int DrawModeAfterRejection(const VQ_PRIMITIVE* p, const int* codes) {
  return StripBroken(p, codes) ? VQ_DRAW_LINES : kDrawMode[p->type];
}

}  // namespace

int vqComputeOutcode(const float p[3]) {
  const VQ_CONTEXT* ctx = vq::CurrentContext();
  if (!ctx) return 0;
  const float* c = ctx->clipVolume;
  return (p[1] > c[VQ_CLIP_TOP] ? VQ_OUT_TOP : 0) | (p[1] < c[VQ_CLIP_BOTTOM] ? VQ_OUT_BOTTOM : 0) |
         (p[0] > c[VQ_CLIP_RIGHT] ? VQ_OUT_RIGHT : 0) | (p[0] < c[VQ_CLIP_LEFT] ? VQ_OUT_LEFT : 0) |
         (p[2] > c[VQ_CLIP_FAR] ? VQ_OUT_FAR : 0) | (p[2] < c[VQ_CLIP_NEAR] ? VQ_OUT_NEAR : 0);
}

void vqTransformVertices(const VQ_PRIMITIVE* p, VQ_WORKVERTEX* work, int* outcodes) {
  VQ_CONTEXT* ctx = vq::CurrentContext();
  if (!ctx || !p || !work) return;
  float M[16], MV[16];
  vqMatMultiply(MV, ctx->world, ctx->view);
  vqMatMultiply(M, MV, ctx->projection);
  const VQ_CAMERA& cam = ctx->camera;
  const float vx = static_cast<float>(cam.viewportX), vy = static_cast<float>(cam.viewportY);
  const float vh = static_cast<float>(cam.viewportHeight);
  const float halfW = static_cast<float>(cam.viewportWidth) / 2.0f, halfH = vh / 2.0f;
  const bool affine = M[3] == 0.0f && M[7] == 0.0f && M[11] == 0.0f && M[15] == 1.0f;
  for (int i = 0; i < p->vertexCount; ++i) {
    const float pos[3] = {p->vertices[i].x, p->vertices[i].y, p->vertices[i].z};
    float out[3];
    const float w = vqTransformPoint(out, pos, M);
    if (outcodes) {
      outcodes[i] = ctx->clipping ? vqComputeOutcode(out) : 0;
      if (!affine && w <= kEpsilon) outcodes[i] |= VQ_OUT_BEHIND;
    }
    work[i].x = (out[0] + 1.0f) * halfW - vx;
    work[i].y = vh - ((out[1] + 1.0f) * halfH + vy);
    if (ctx->linearDepth) {
      float q[3];
      vqTransformPoint(q, pos, MV);
      work[i].z = cam.farZ == cam.nearZ ? 1.0f : (q[2] - cam.nearZ) / (cam.farZ - cam.nearZ);
    } else {
      work[i].z = out[2];
    }
  }
}

void vqRejectVertices(const VQ_PRIMITIVE* p, const int* outcodes, const VQ_WORKVERTEX* work, VQ_WORKVERTEX* out,
                      int* outCount) {
  const ElementShape shape = Shape(p->type, p->vertexCount);
  int n = 0;
  if (p->type == VQ_LINESTRIP && !StripBroken(p, outcodes)) {
    std::memcpy(out, work, sizeof(VQ_WORKVERTEX) * p->vertexCount);
    *outCount = p->vertexCount;
    return;
  }
  for (int e = 0; e < shape.count; ++e) {
    int idx[3];
    for (int k = 0; k < shape.size; ++k) idx[k] = e * shape.stride + k;
    if (!Survives(p->type, outcodes, idx)) continue;
    for (int k = 0; k < shape.size; ++k) out[n++] = work[idx[k]];
  }
  *outCount = n;
}

void vqRejectIndices(const VQ_PRIMITIVE* p, const int* outcodes, uint32_t* out, int* outCount) {
  const ElementShape shape = Shape(p->type, p->indexCount);
  if (p->type == VQ_LINESTRIP && !StripBroken(p, outcodes)) {
    std::memcpy(out, p->indices, sizeof(uint32_t) * p->indexCount);
    *outCount = p->indexCount;
    return;
  }
  int n = 0;
  for (int e = 0; e < shape.count; ++e) {
    int idx[3];
    for (int k = 0; k < shape.size; ++k) idx[k] = static_cast<int>(p->indices[e * shape.stride + k]);
    if (!Survives(p->type, outcodes, idx)) continue;
    for (int k = 0; k < shape.size; ++k) out[n++] = static_cast<uint32_t>(idx[k]);
  }
  *outCount = n;
}

int vqDrawPrimitive(VQ_PRIMITIVE* p) {
  VQ_CONTEXT* ctx = vq::CurrentContext();
  if (!ctx || !p) return 0;
  if (!CheckType(p->type) || !CheckArrays(p)) return 0;
  if (!GrowWorkBuffer(ctx, p->vertexCount)) {
    vqDebugPrintf("Cannot allocate heap memory.(%s:%d)", VQ_UNIT_HAL, __LINE__);
    return 0;
  }
  const bool transformed = p->mode == VQ_MODE_LIT || p->mode == VQ_MODE_TRANSFORM;
  // Outcodes are kept with clipping on, and for transformed vertices also to find the ones
  // behind the eye.
  int* codes = nullptr;
  if (ctx->clipping || transformed) {
    codes = static_cast<int*>(vq::KitAllocZeroed(p->vertexCount ? p->vertexCount : 1, sizeof(int)));
    if (!codes) {
      vqDebugPrintf("Cannot allocate heap memory.(%s:%d)", VQ_UNIT_HAL, __LINE__);
      return 0;
    }
  }
  _vqPrepareTexture(p->texture);
  ctx->boundTexture = p->texture;
  VQ_WORKVERTEX* work = ctx->workVertices;
  SetUpColours(p, work);
  if (transformed) {
    vqTransformVertices(p, work, codes);
    if (p->mode == VQ_MODE_LIT) vqLightVertices(p, work);
  } else {
    for (int i = 0; i < p->vertexCount; ++i) {
      const VQ_VERTEX& v = p->vertices[i];
      work[i].x = v.x;
      work[i].y = v.y;
      work[i].z = v.z;
      const float pos[3] = {v.x, v.y, v.z};
      if (codes) codes[i] = vqComputeOutcode(pos);
    }
  }
  const bool reject = ctx->clipping || (codes && AnyBehind(codes, p->vertexCount));
  const bool indexed = (p->flags & VQ_PRIM_INDEXED) != 0;
  int result = 1;
  if (!reject) {
    if (indexed) halDrawIndexed(kDrawMode[p->type], work, p->indices, p->indexCount);
    else halDrawVertices(kDrawMode[p->type], work, p->vertexCount);
  } else if (indexed) {
    auto* list = static_cast<uint32_t*>(vq::KitAlloc(p->indexCount ? p->indexCount : 1, sizeof(uint32_t)));
    if (list) {
      int n = 0;
      vqRejectIndices(p, codes, list, &n);
      halDrawIndexed(DrawModeAfterRejection(p, codes), work, list, n);
    } else {
      vqDebugPrintf("Cannot allocate heap memory.(%s:%d)", VQ_UNIT_HAL, __LINE__);
      result = 0;
    }
    vq::KitFree(list);
  } else {
    auto* list = static_cast<VQ_WORKVERTEX*>(vq::KitAlloc(p->vertexCount ? p->vertexCount : 1, sizeof(VQ_WORKVERTEX)));
    if (list) {
      int n = 0;
      vqRejectVertices(p, codes, work, list, &n);
      halDrawVertices(DrawModeAfterRejection(p, codes), list, n);
    } else {
      vqDebugPrintf("Cannot allocate heap memory.(%s:%d)", VQ_UNIT_HAL, __LINE__);
      result = 0;
    }
    vq::KitFree(list);
  }
  vq::KitFree(codes);
  return result;
}
