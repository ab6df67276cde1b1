#include "mesh_topology.h"

#include "vq/vq_debug.h"

// The edge and triangle tables come with the feature-edge passes; until then a scene with
// distinct geometry is accepted and holds no tables.

int BuildMeshTopology(VQ_PRIMITIVE** geometry, int geometryCount) {
  FreeMeshTopology();
  if (geometryCount <= 0 || !geometry) {
    vqDebugPrintf("No Non-Dup Geometry primitive !");
    return -3;
  }
  return 1;
}

void FreeMeshTopology() {}

bool MeshTopologyExists() { return false; }

void RemarkCreaseEdges(double) {}
