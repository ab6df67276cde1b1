#include "hal_raster.h"

namespace {

void Draw(int mode, const vq::VertexSource& src, int count) {
  if (!src.vertices || count <= 0) return;
  switch (mode) {
    case VQ_DRAW_TRIANGLES: vq::DrawTriangles(src, count / 3); break;
    case VQ_DRAW_LINES:
    case VQ_DRAW_LINESTRIP:
    case VQ_DRAW_LINELOOP: vq::DrawLines(mode, src, count); break;
    case VQ_DRAW_POINTS: vq::DrawPoints(src, count); break;
    default: break;
  }
}

}  // namespace

void halDrawVertices(int mode, const VQ_WORKVERTEX* vertices, int count) {
  Draw(mode, {vertices, nullptr}, count);
}

void halDrawIndexed(int mode, const VQ_WORKVERTEX* vertices, const uint32_t* indices, int count) {
  if (!indices) return;
  Draw(mode, {vertices, indices}, count);
}

int halCullTest(const VQ_WORKVERTEX* v0, const VQ_WORKVERTEX* v1, const VQ_WORKVERTEX* v2) {
  const float area = (v0->x - v1->x) * (v1->y - v2->y) - (v0->y - v1->y) * (v1->x - v2->x);
  switch (vq::hal().states[VQRS_CULLMODE]) {
    case VQ_CULL_NONE: return 1;
    case VQ_CULL_KEEP_NEGATIVE: return area < 0.0f;
    case VQ_CULL_KEEP_POSITIVE: return area > 0.0f;
    default: return 0;
  }
}
