#include "feature_edges.h"

#include <cmath>

#include "inkline_params.h"
#include "renderer_common/frame_ops.h"
#include "renderer_common/param_value.h"
#include "renderer_common/work_frames.h"
#include "vq/vq.h"

VQ_PRIMITIVE* ViewCloneList[kMaxGeometryPrimitives];

namespace {

int g_cloneCount = 0;
bool g_clonesMatch = false;  // the clones are the topology's primitives

constexpr int kCharcoalStyle = 1;

bool StrokesEachEdge(int style) {
  switch (style) {
    case 0: case 1: case 5: case 7: case 8: case 9: case 11: case 12: case 13: case 14: case 17: return true;
    default: return false;
  }
}
bool ChainsEdges(int style) { return style == 10 || style == 16; }

int AntiAliasFactor() { return g_params.antiAlias ? SuperSampleFactor : 1; }

bool SameShape(VQ_PRIMITIVE* const* geometry, int count, const MeshTopology& topo) {
  if (count != static_cast<int>(topo.primitiveTriangles.size())) return false;
  for (int k = 0; k < count; ++k) {
    const VQ_PRIMITIVE* p = geometry[k];
    const int triangles = p && p->indices && (p->flags & VQ_PRIM_INDEXED) && p->indexCount > 0 ? p->indexCount / 3 : 0;
    if (triangles != topo.primitiveTriangles[k] || (p ? p->vertexCount : 0) != topo.primitiveVertices[k]) return false;
    for (int i = 0; i < triangles * 3; ++i)
      if (p->indices[i] >= static_cast<uint32_t>(p->vertexCount)) return false;
  }
  return true;
}

// The eye is the view-space origin.
void MarkFacing(MeshTopology& topo) {
  for (MeshTriangle& t : topo.triangles) {
    float v[3] = {-t.centroid[0], -t.centroid[1], -t.centroid[2]};
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (float& c : v) c /= length;
    t.facing = v[0] * t.normal[0] + v[1] * t.normal[1] + v[2] * t.normal[2] < 0.0f ? 1 : 0;
  }
}

bool Qualifies(const MeshEdge& e, const MeshTopology& topo) {
  if (e.triangleA == kNoTriangle || e.triangleB == kNoTriangle) return true;
  if (topo.triangles[e.triangleA].facing != topo.triangles[e.triangleB].facing) return true;
  return e.crease != 0;
}

void StrokeEdges(VQ_PRIMITIVE* const* clones, int count, const MeshTopology& topo, const StrokeTarget& target,
                 int style) {
  const int width = g_params.param12 * AntiAliasFactor();
  const uint32_t colour = style == kCharcoalStyle
                              ? 0xFF000000u
                              : PackOpaqueColor(g_params.param2Color[0], g_params.param2Color[1], g_params.param2Color[2]);
  const bool straight = FloatFromBits(g_params.param3) == 0.0f;
  static const int kPairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
  int T = 0;
  for (int k = 0; k < count; ++k) {
    const VQ_PRIMITIVE* clone = clones[k];
    const int triangles = topo.primitiveTriangles[k];
    if (!clone) {
      T += triangles;
      continue;
    }
    for (int t = 0; t < triangles; ++t, ++T) {
      if (topo.triangles[T].facing != 1) continue;
      const uint32_t* idx = clone->indices + 3 * t;
      for (int e = 0; e < 3; ++e) {
        const MeshEdge& edge = topo.edges[topo.triangleEdges[3 * static_cast<size_t>(T) + e]];
        if (!Qualifies(edge, topo)) continue;
        const int ia = static_cast<int>(idx[kPairs[e][0]]), ib = static_cast<int>(idx[kPairs[e][1]]);
        const VQ_VERTEX& a = clone->vertices[ia];
        const VQ_VERTEX& b = clone->vertices[ib];
        if (ChainsEdges(style)) {
          CollectChainEdge(k, ia, ib, edge.index);
        } else if (StrokesEachEdge(style)) {
          if (straight) DrawStraightStroke(target, a, b, width, style, colour);
          else DrawWavyStroke(target, a, b, width, static_cast<float>(ScreenDistance(a, b) * 5.0 / width), style, colour);
        }
      }
    }
  }
}

}  // namespace

double ScreenDistance(const VQ_VERTEX& a, const VQ_VERTEX& b) {
  const double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

int ViewCloneCount() { return g_cloneCount; }

void ReleaseViewClones() {
  for (int k = 0; k < g_cloneCount; ++k) {
    vqDeletePrimitive(ViewCloneList[k]);
    ViewCloneList[k] = nullptr;
  }
  g_cloneCount = 0;
  g_clonesMatch = false;
}

int PrepareViewClones(VQ_PRIMITIVE** geometry, int geometryCount, VQ_CAMERA* camera) {
  ReleaseViewClones();
  const MeshTopology* topo = CurrentMeshTopology();
  if (!topo || !geometry || geometryCount <= 0) return 0;
  if (!SameShape(geometry, geometryCount, *topo)) {
    vqDebugPrintf("INKLINE feature edges: the geometry differs from the loaded scene's; no edges drawn");
    return 0;
  }
  VQ_CAMERA copy = *camera;
  copy.viewportX = copy.viewportY = 0;
  copy.viewportWidth = g_renderer.viewport[2];
  copy.viewportHeight = g_renderer.viewport[3];
  float view[16];
  vqGetTransform(VQ_VIEW, view);
  g_cloneCount = geometryCount;
  for (int k = 0; k < geometryCount; ++k) {
    ViewCloneList[k] = vqClonePrimitive(geometry[k]);
    if (ViewCloneList[k]) vqTransformPrimitive(ViewCloneList[k], view);
  }
  PrepareCloneTriangles(ViewCloneList, geometryCount);
  for (int k = 0; k < geometryCount; ++k)
    if (ViewCloneList[k]) vqProjectPrimitive(ViewCloneList[k], nullptr, &copy, VQ_PROJECT_PROJECTION | VQ_PROJECT_FROM_CONTEXT);
  g_clonesMatch = true;
  return 1;
}

int DrawFeatureEdges(VQ_PRIMITIVE** clones, int count, VQ_CAMERA*, int style) {
  MeshTopology* topo = MutableMeshTopology();
  const VQ_CONTEXT* kit = vqGetContext();
  const bool ready = topo && !topo->edges.empty() && g_clonesMatch && kit && count == g_cloneCount &&
                     g_pDepthFrame && g_colorDepthExtent.is(kit->width, kit->height);
  if (!ready) {
    ReleaseViewClones();
    return 0;
  }
  vqReadBuffer(VQ_DEPTHBUFFER, g_pDepthFrame, VQ_FORMAT_RAW32);
  vqReadBuffer(VQ_COLORBUFFER, g_pColorFrame, VQ_FORMAT_RAW32);
  const StrokeTarget target = {g_pDepthFrame, kit->width, kit->height};
  ClearChainEdges(static_cast<int>(topo->edges.size()));
  vqSetRenderState(VQRS_ZENABLE, 0);
  MarkFacing(*topo);
  StrokeEdges(clones, count, *topo, target, style);
  if (ChainsEdges(style)) ChainEdges(clones, target, style);
  FlushStrokeBatch();
  vqSetRenderState(VQRS_ZENABLE, 1);
  ReleaseViewClones();
  return 1;
}
