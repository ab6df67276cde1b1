#include "outline_stage.h"

#include <cstdint>
#include <cstring>
#include <unordered_set>

#include "contour_merge.h"
#include "contour_tree.h"

namespace glyphmesh {
namespace {

constexpr float kCellHeight = 2048.0f;

uint64_t PointKey(const Vector3& p) {
  // +0 and -0 are the same point.
  const float x = p.x == 0 ? 0.0f : p.x, y = p.y == 0 ? 0.0f : p.y;
  uint32_t bx, by;
  std::memcpy(&bx, &x, 4);
  std::memcpy(&by, &y, 4);
  return (uint64_t(bx) << 32) | by;
}

// Scales to model units and drops every point that repeats an earlier one of the contour.
void BuildRawContours(GlyphContext& context, const RawOutline& outline) {
  const int size = static_cast<int>(context.settings.size);
  for (const auto& polygon : outline.polygons) {
    std::vector<Vector3> points;
    std::unordered_set<uint64_t> seen;
    for (const Vector3& raw : polygon) {
      const Vector3 p{raw.x * size / kCellHeight, raw.y * size / kCellHeight, 0};
      if (seen.insert(PointKey(p)).second) points.push_back(p);
    }
    if (points.size() < 3) continue;
    ContourNode* node = context.pool.Create();
    node->points = std::move(points);
    node->links.assign(node->points.size(), ContourLink{});
    node->UpdateOrientation();
    AppendSibling(context.first, node);
  }
}

}  // namespace

bool RunOutlineStage(GlyphContext& context, const RawOutline& outline) {
  BuildRawContours(context, outline);
  if (!context.first) return false;
  MergeOverlappingContours(context.pool, context.first);
  FlattenContours(context.first);
  SortContoursByBoxArea(context.first);
  for (ContourNode* c = context.first; c; c = c->next) {
    SubdivideContour(*c);
    ComputeOffsets(*c);
  }
  NestAndOrient(context.first);
  return context.first != nullptr;
}

}  // namespace glyphmesh
