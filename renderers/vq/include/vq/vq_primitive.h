// Primitives and the draw pipeline: vertex set-up, transform, lighting, rejection, drawing.
#pragma once

#include "vq/vq_records.h"

// Outcode bits of a transformed point against the clip volume.
enum : int {
  VQ_OUT_TOP = 1,
  VQ_OUT_BOTTOM = 2,
  VQ_OUT_RIGHT = 4,
  VQ_OUT_LEFT = 8,
  VQ_OUT_FAR = 16,
  VQ_OUT_NEAR = 32,
  VQ_OUT_BEHIND = 64,  // behind the eye (w <= 0): never drawn
};

// vqProjectPrimitive flags.
enum : int {
  VQ_PROJECT_WORLD = 1,
  VQ_PROJECT_VIEW = 2,
  VQ_PROJECT_PROJECTION = 4,
  VQ_PROJECT_FROM_CONTEXT = 16,
};

VQ_PRIMITIVE* vqCreatePrimitive(int type, int mode, int indexed);
VQ_PRIMITIVE* vqClonePrimitive(const VQ_PRIMITIVE* source);
void vqDeletePrimitive(VQ_PRIMITIVE* primitive);
// Maximum x, y, z then minimum x, y, z of the vertex positions.
void vqGetPrimitiveBounds(const VQ_PRIMITIVE* primitive, float bounds[6]);
void vqTransformPrimitive(VQ_PRIMITIVE* primitive, const float matrix[16]);
void vqProjectPrimitive(VQ_PRIMITIVE* primitive, const float* world, VQ_CAMERA* camera, int flags);
int vqDrawPrimitive(VQ_PRIMITIVE* primitive);

// Pipeline steps, exposed for the renderers' own passes and for tests.
void vqTransformVertices(const VQ_PRIMITIVE* primitive, VQ_WORKVERTEX* work, int* outcodes);
int vqComputeOutcode(const float p[3]);
void vqRejectVertices(const VQ_PRIMITIVE* primitive, const int* outcodes, const VQ_WORKVERTEX* work,
                      VQ_WORKVERTEX* out, int* outCount);
void vqRejectIndices(const VQ_PRIMITIVE* primitive, const int* outcodes, uint32_t* out, int* outCount);
