#include "mesh_topology.h"

#include <cmath>
#include <memory>
#include <new>

#include "inkline_params.h"
#include "strokes.h"
#include "vq/vq_debug.h"

namespace {

constexpr double kPi = 3.1415926535;
constexpr int kNeighbourGrowth = 20;

std::unique_ptr<MeshTopology> g_topology;

// The vertices joined to one vertex, with the edge to each.
struct VertexNeighbours {
  std::vector<int> neighbours;
  std::vector<int> edges;
  int Find(int vertex) const {
    for (size_t i = 0; i < neighbours.size(); ++i)
      if (neighbours[i] == vertex) return edges[i];
    return -1;
  }
  void Add(int vertex, int edge) {
    if (neighbours.size() == neighbours.capacity()) {
      neighbours.reserve(neighbours.size() + kNeighbourGrowth);
      edges.reserve(edges.size() + kNeighbourGrowth);
    }
    neighbours.push_back(vertex);
    edges.push_back(edge);
  }
};

bool IndexedTriangles(const VQ_PRIMITIVE* p) { return p && p->indices && (p->flags & VQ_PRIM_INDEXED); }
int TriangleCount(const VQ_PRIMITIVE* p) { return IndexedTriangles(p) && p->indexCount > 0 ? p->indexCount / 3 : 0; }

// Every index of the triangles lies within the primitive's vertices.
bool IndicesValid(const VQ_PRIMITIVE* p) {
  const int n = TriangleCount(p) * 3;
  if (n > 0 && (!p->vertices || p->vertexCount <= 0)) return false;
  for (int i = 0; i < n; ++i)
    if (p->indices[i] >= static_cast<uint32_t>(p->vertexCount)) return false;
  return true;
}

const float* Position(const VQ_PRIMITIVE* p, uint32_t i) { return &p->vertices[i].x; }

void FillTriangle(MeshTriangle& t, int number, const VQ_PRIMITIVE* p, const uint32_t* idx) {
  const float* q[3] = {Position(p, idx[0]), Position(p, idx[1]), Position(p, idx[2])};
  for (int c = 0; c < 3; ++c) {
    t.vertices[c] = static_cast<int>(idx[c]);
    t.centroid[c] = (q[0][c] + q[1][c] + q[2][c]) * 0.33333331f;
  }
  t.ownIndex = number;
  TriangleNormal(q[0], q[1], q[2], t.normal);
}

void MakeEdges(MeshTopology& topo, VQ_PRIMITIVE** geometry, int count) {
  int T = 0;
  for (int k = 0; k < count; ++k) {
    const VQ_PRIMITIVE* p = geometry[k];
    const int triangles = TriangleCount(p);
    if (triangles == 0) continue;
    std::vector<VertexNeighbours> table(static_cast<size_t>(p->vertexCount));
    for (int t = 0; t < triangles; ++t, ++T) {
      const uint32_t* idx = p->indices + 3 * t;
      const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
      for (int e = 0; e < 3; ++e) {
        const int A = static_cast<int>(idx[pairs[e][0]]), B = static_cast<int>(idx[pairs[e][1]]);
        int found = table[A].Find(B);
        const int next = static_cast<int>(topo.edges.size());
        if (found < 0) table[A].Add(B, next);
        if (table[B].Find(A) < 0) table[B].Add(A, next);
        if (found < 0) {
          MeshEdge edge = {};
          for (int c = 0; c < 3; ++c) {
            edge.posA[c] = Position(p, A)[c];
            edge.posB[c] = Position(p, B)[c];
          }
          edge.primitive = k;
          edge.vertexA = A;
          edge.vertexB = B;
          edge.triangleA = T;
          edge.triangleB = kNoTriangle;
          edge.index = next;
          topo.edges.push_back(edge);
          found = next;
        } else {
          topo.edges[found].triangleB = T;
        }
        topo.triangleEdges[3 * static_cast<size_t>(T) + e] = found;
      }
      FillTriangle(topo.triangles[T], T, p, idx);
    }
  }
}

double CreaseRadians() { return static_cast<double>(g_params.param15CreaseAngle) * kPi * 0.005555555555555556; }

}  // namespace

void TriangleNormal(const float p0[3], const float p1[3], const float p2[3], float out[3]) {
  out[0] = out[1] = out[2] = 0.0f;
  const float a[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
  const float b[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
  const float n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (!(length > 0.0f) || !std::isfinite(length)) return;
  for (int c = 0; c < 3; ++c) out[c] = n[c] / length;
}

const MeshTopology* CurrentMeshTopology() { return g_topology.get(); }
MeshTopology* MutableMeshTopology() { return g_topology.get(); }
bool MeshTopologyExists() { return g_topology != nullptr; }
void FreeMeshTopology() { g_topology.reset(); }

int BuildMeshTopology(VQ_PRIMITIVE** geometry, int geometryCount) {
  if (geometryCount <= 0 || !geometry) {
    vqDebugPrintf("No Non-Dup Geometry primitive !");
    return -3;
  }
  if (geometryCount > kMaxGeometryPrimitives) {
    vqDebugPrintf("INKLINE %d distinct geometry primitives: at most %d fit", geometryCount, kMaxGeometryPrimitives);
    return 0;
  }
  size_t triangles = 0;
  for (int k = 0; k < geometryCount; ++k) {
    if (!IndicesValid(geometry[k])) {
      vqDebugPrintf("INKLINE geometry primitive %d: a vertex index outside its %d vertices", k,
                    geometry[k] ? geometry[k]->vertexCount : 0);
      return 0;
    }
    triangles += static_cast<size_t>(TriangleCount(geometry[k]));
  }
  FreeMeshTopology();
  try {
    auto topo = std::make_unique<MeshTopology>();
    topo->triangles.assign(triangles, MeshTriangle{});
    topo->triangleEdges.assign(triangles * 3, -1);
    topo->edges.reserve(triangles * 3);
    for (int k = 0; k < geometryCount; ++k) {
      topo->primitiveTriangles.push_back(TriangleCount(geometry[k]));
      topo->primitiveVertices.push_back(geometry[k] ? geometry[k]->vertexCount : 0);
    }
    MakeEdges(*topo, geometry, geometryCount);
    g_topology = std::move(topo);
  } catch (const std::bad_alloc&) {
    vqDebugPrintf("INKLINE allocate memory fail!");
    return 0;
  }
  // The triangle records already hold the geometry's normals, so the creases are judged from
  // the real angles (view-independent) rather than from empty records.
  if (MarkCreaseEdges(g_topology->edges, g_topology->triangles, CreaseRadians()) == -1) {
    vqDebugPrintf("Invalid topological traingle !");
    return -2;
  }
  ResetStrokePointPrimitive();
  return 1;
}

int MarkCreaseEdges(std::vector<MeshEdge>& edges, const std::vector<MeshTriangle>& triangles, double angle) {
  const int count = static_cast<int>(triangles.size());
  auto normal = [&](int t) -> const float* {
    const int own = triangles[t].ownIndex;
    return triangles[own >= 0 && own < count ? own : t].normal;
  };
  for (MeshEdge& e : edges) {
    const bool a = e.triangleA != kNoTriangle, b = e.triangleB != kNoTriangle;
    if (!a && !b) return -1;
    if (!a || !b) {
      e.crease = 1;
      continue;
    }
    e.crease = 0;
    if (angle == kPi) continue;
    const float* nA = normal(e.triangleA);
    const float* nB = normal(e.triangleB);
    double d = nA[0] * nB[0] + nA[1] * nB[1] + nA[2] * nB[2];
    // Rounding can take a folded pair just past -1; a 180 degree fold is a crease.
    d = d > 1.0 ? 1.0 : d < -1.0 ? -1.0 : d;
    e.crease = std::fabs(std::acos(d)) > angle ? 1 : 0;
  }
  return 1;
}

void RemarkCreaseEdges(double angleRadians) {
  if (g_topology) MarkCreaseEdges(g_topology->edges, g_topology->triangles, angleRadians);
}

void PrepareCloneTriangles(VQ_PRIMITIVE* const* clones, int count) {
  if (!g_topology) return;
  MeshTopology& topo = *g_topology;
  int T = 0;
  for (int k = 0; k < count && k < static_cast<int>(topo.primitiveTriangles.size()); ++k) {
    const VQ_PRIMITIVE* p = clones[k];
    const int triangles = topo.primitiveTriangles[k];
    if (!p || TriangleCount(p) != triangles || !IndicesValid(p)) {
      T += triangles;
      continue;
    }
    for (int t = 0; t < triangles; ++t, ++T) FillTriangle(topo.triangles[T], T, p, p->indices + 3 * t);
  }
}
