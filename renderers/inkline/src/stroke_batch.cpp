#include "vq/vq.h"
#include "strokes.h"

VQ_VERTEX StrokePointBatch[kStrokeBatchSize];
int StrokePointCount = 0;

namespace {
VQ_PRIMITIVE g_pointPrimitive;
constexpr int kScreenPositions = 3;
}  // namespace

void ResetStrokePointPrimitive() {
  g_pointPrimitive = {};
  g_pointPrimitive.type = VQ_POINTLIST;
  g_pointPrimitive.mode = kScreenPositions;
  g_pointPrimitive.vertices = StrokePointBatch;
  g_pointPrimitive.vertexCapacity = kStrokeBatchSize;
}

void FlushStrokeBatch() {
  if (StrokePointCount <= 0) return;
  if (g_pointPrimitive.vertices != StrokePointBatch) ResetStrokePointPrimitive();
  g_pointPrimitive.vertexCount = StrokePointCount;
  vqDrawPrimitive(&g_pointPrimitive);
  StrokePointCount = 0;
}
