// The mesh topology of the last scene: one record per distinct edge and per triangle of the
// distinct geometry, edges shared by the triangles that use the same two vertex indices.
#pragma once

#include <cstdint>
#include <vector>

#include "vq/vq_records.h"

inline constexpr int kMaxGeometryPrimitives = 1024;
inline constexpr int kNoTriangle = -1;

struct MeshEdge {
  float posA[3];
  float posB[3];
  int primitive;
  int vertexA;
  int vertexB;
  int triangleA;  // triangle number, kNoTriangle for none
  int triangleB;  // the last other triangle using the edge; kNoTriangle on a border
  int crease;     // 1 for a crease or a border
  int index;
};
static_assert(sizeof(MeshEdge) == 13 * 4);

struct MeshTriangle {
  int vertices[3];
  int ownIndex;
  int facing;
  float centroid[3];
  float normal[3];
};
static_assert(sizeof(MeshTriangle) == 11 * 4);

struct MeshTopology {
  std::vector<MeshEdge> edges;
  std::vector<MeshTriangle> triangles;
  std::vector<int> triangleEdges;      // three edge indices per triangle: (i0,i1), (i0,i2), (i1,i2)
  std::vector<int> primitiveTriangles;  // triangles of each distinct-geometry primitive
  std::vector<int> primitiveVertices;   // vertex count of each
};

// The topology of the last riLoadScene, or null.
const MeshTopology* CurrentMeshTopology();
MeshTopology* MutableMeshTopology();

// Result of riLoadScene: 1 built; -3 without distinct geometry; -2 an edge without triangles;
// 0 out of memory, more than 1024 primitives or a vertex index outside its primitive.
int BuildMeshTopology(VQ_PRIMITIVE** geometry, int geometryCount);
void FreeMeshTopology();
bool MeshTopologyExists();
// 1, or -1 when an edge has no triangle at all.
int MarkCreaseEdges(std::vector<MeshEdge>& edges, const std::vector<MeshTriangle>& triangles, double angle);
// Marks the crease edges again at a new crease angle when a topology exists.
void RemarkCreaseEdges(double angleRadians);
// Fills the triangle records (vertices, number, centroid, normal) from the primitives'
// positions; the facing words stay. Nothing without a topology.
void PrepareCloneTriangles(VQ_PRIMITIVE* const* clones, int count);
// Unit normal (p1 - p0) x (p2 - p1); (0, 0, 0) for a degenerate triangle.
void TriangleNormal(const float p0[3], const float p1[3], const float p2[3], float out[3]);
