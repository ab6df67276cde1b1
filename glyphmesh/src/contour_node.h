// One closed contour of a glyph, linked into the contour list and tree.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry.h"

namespace glyphmesh {

struct ContourNode;

// Per-point link used while overlapping contours are merged.
struct ContourLink {
  int32_t partnerIndex = -1;  // -1: the point is no crossing
  uint8_t visited = 0;
  ContourNode* partner = nullptr;
};

struct ContourNode {
  std::vector<Vector3> points;
  std::vector<Vector3> offsets;
  std::vector<ContourLink> links;
  int32_t crossingCount = 0;
  int32_t insertCount = 0;
  int32_t clockwise = 0;
  ContourNode* next = nullptr;
  ContourNode* prev = nullptr;
  ContourNode* firstChild = nullptr;
  ContourNode* parent = nullptr;  // set on a first child only

  int count() const { return static_cast<int>(points.size()); }
  void UpdateOrientation() { clockwise = Orientation(points.data(), count()); }
  // Reverses the points and their offsets together.
  void Reverse();
};

// Owns every contour of one character; links between them are plain pointers.
class ContourPool {
 public:
  ContourNode* Create();
  void Clear() { nodes_.clear(); }

 private:
  std::vector<std::unique_ptr<ContourNode>> nodes_;
};

// List helpers on sibling chains.
void UnlinkSibling(ContourNode* node, ContourNode*& first);
void AppendSibling(ContourNode*& first, ContourNode* node);
ContourNode* LastSibling(ContourNode* first);

}  // namespace glyphmesh
