// Shared pieces of the scan converter's element loops.
#pragma once

#include <cstdint>

#include "hal_state.h"
#include "vq/vq_records.h"

namespace vq {

// One element's vertices, through the index list when there is one.
struct VertexSource {
  const VQ_WORKVERTEX* vertices;
  const uint32_t* indices;
  const VQ_WORKVERTEX& operator[](int i) const { return indices ? vertices[indices[i]] : vertices[i]; }
};

void DrawTriangles(const VertexSource& src, int count);
void DrawLines(int mode, const VertexSource& src, int count);
void DrawPoints(const VertexSource& src, int count);

// Depth test of a fragment against the depth target at (x, y); true = passes. Sets `active`.
bool DepthTestActive();

// Stores a fragment (blue, green, red, alpha) at (x, y) of the colour target with blending,
// plus the specular add when `specular` is given.
void StoreFragment(int x, int y, const int fragment[4], const int* specular);

// The alpha test; true = the fragment fails.
bool AlphaFails(int alpha);

}  // namespace vq
