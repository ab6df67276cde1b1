// The steps that turn the merged contour list into the contour tree: flatten, sort by box
// area, subdivide long edges, offset vectors, nesting and orientation.
#pragma once

#include "contour_node.h"

namespace glyphmesh {

// Moves every contour hanging below a list contour to the end of the list.
void FlattenContours(ContourNode*& first);
// Largest bounding box first, so containers precede their contents.
void SortContoursByBoxArea(ContourNode*& first);
// Splits every edge longer than one model unit into equal parts.
void SubdivideContour(ContourNode& contour);
// The offset vector at `point`: to the left of travel, 1 / cos(turn / 2) long at corners.
Vector3 OffsetVector(const Vector3& previous, const Vector3& point, const Vector3& next);
void ComputeOffsets(ContourNode& contour);
// True when the first point of `inner` lies inside `outer` (winding angle test).
bool ContourInside(const ContourNode& inner, const ContourNode& outer);
// Builds the tree of outer contours and their holes; outer contours run clockwise,
// holes counter-clockwise; islands inside holes become outer contours of their own.
void NestAndOrient(ContourNode*& first);

}  // namespace glyphmesh
