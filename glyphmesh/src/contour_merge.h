// Merges contours that overlap into their union (fonts draw strokes as overlapping
// contours, and the underline overlaps descenders).
#pragma once

#include "contour_node.h"

namespace glyphmesh {

// Replaces every group of contours of the list that cross each other at two or more
// points by the contours of their union; results hang below the first result contour.
void MergeOverlappingContours(ContourPool& pool, ContourNode*& first);

}  // namespace glyphmesh
