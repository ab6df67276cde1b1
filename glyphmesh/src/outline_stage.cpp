#include "outline_stage.h"

#include <cstdint>

#include "contour_merge.h"
#include "contour_tree.h"
#include "key_table.h"

namespace glyphmesh {
namespace {

constexpr float kCellHeight = 2048.0f;

// Scales to model units and drops every point that repeats an earlier one of the contour.
void BuildRawContours(GlyphContext& context, const RawOutline& outline) {
  const int size = static_cast<int>(context.settings.size);
  thread_local KeyTable seen;
  for (const auto& polygon : outline.polygons) {
    std::vector<Vector3> points;
    seen.Reset(polygon.size());
    for (const Vector3& raw : polygon) {
      const Vector3 p{raw.x * size / kCellHeight, raw.y * size / kCellHeight, 0};
      if (seen.Insert(PointKey(p), 0)) points.push_back(p);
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

bool RunOutlineStage(GlyphContext& context, const RawOutline& outline, bool withOffsets) {
  BuildRawContours(context, outline);
  if (!context.first) return false;
  MergeOverlappingContours(context.pool, context.first);
  FlattenContours(context.first);
  SortContoursByBoxArea(context.first);
  for (ContourNode* c = context.first; c; c = c->next) {
    SubdivideContour(*c);
    if (withOffsets) ComputeOffsets(*c);
  }
  NestAndOrient(context.first);
  return context.first != nullptr;
}

}  // namespace glyphmesh
