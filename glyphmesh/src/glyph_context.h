// The working context of the glyph generator: the contour tree and the mesh of one character.
#pragma once

#include <cstdint>
#include <vector>

#include "contour_node.h"
#include "geometry.h"
#include "glyph_settings.h"

namespace glyphmesh {

struct Face {
  int32_t a, b, c;
};
static_assert(sizeof(Face) == 12, "a face is three int32");

struct GlyphContext {
  GlyphSettings settings{};
  ContourPool pool;
  ContourNode* first = nullptr;  // the top-level contour list
  float advanceA = 0, advanceB = 0, advanceC = 0;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Face> faces;
  int32_t capVertexCount = 0;

  // Frees the contour tree and empties the arrays.
  void Clear() {
    first = nullptr;
    pool.Clear();
    vertices.clear();
    normals.clear();
    faces.clear();
    capVertexCount = 0;
  }
};

// Top-level contours each followed by their holes: the order of caps and walls.
std::vector<ContourNode*> ContoursInTreeOrder(const GlyphContext& context);

}  // namespace glyphmesh
