// The edge pass of the line styles: view-space clones of the distinct geometry, the facing of
// every triangle, and strokes along border, silhouette and crease edges, or along chains of
// them for the two tapering styles.
#pragma once

#include "mesh_topology.h"
#include "strokes.h"

extern VQ_PRIMITIVE* ViewCloneList[kMaxGeometryPrimitives];

// Fills ViewCloneList and the triangle records; 0 (with a message) when the geometry is not
// the one the topology was built from, and no edges are drawn this render.
int PrepareViewClones(VQ_PRIMITIVE** geometry, int geometryCount, VQ_CAMERA* camera);
// Strokes the qualifying edges; 1 drawn, 0 without edges. Releases the clones in every case.
int DrawFeatureEdges(VQ_PRIMITIVE** clones, int count, VQ_CAMERA* camera, int style);
void ReleaseViewClones();
int ViewCloneCount();

double ScreenDistance(const VQ_VERTEX& a, const VQ_VERTEX& b);

// The chains of styles 10 and 16.
void ClearChainEdges(int edgeCount);
void CollectChainEdge(int clone, int vertexA, int vertexB, int edgeIndex);
void ChainEdges(VQ_PRIMITIVE* const* clones, const StrokeTarget& target, int style);

// A chain of collected edges as ChainEdges links them (for tests): clone, then vertex
// numbers from the start vertex to the end vertex.
struct EdgeChainPath {
  int clone;
  std::vector<int> vertices;
  float length;
};
std::vector<EdgeChainPath> LinkChainEdges(VQ_PRIMITIVE* const* clones, int style);
