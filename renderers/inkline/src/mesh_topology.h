// The mesh topology of the last scene: shared edges and triangles of the distinct geometry.
#pragma once

#include "vq/vq_records.h"

// Result of riLoadScene: 1 built, -3 without distinct geometry, 0 out of memory.
int BuildMeshTopology(VQ_PRIMITIVE** geometry, int geometryCount);
void FreeMeshTopology();
bool MeshTopologyExists();
// Marks the crease edges again at a new crease angle when a topology exists.
void RemarkCreaseEdges(double angleRadians);
