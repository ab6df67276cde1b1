// The second stage of the glyph generator: front and back caps.
#pragma once

#include "glyph_context.h"

namespace glyphmesh {

// Triangulates every outer contour with its holes, appends the front cap (z = 0) and the
// back cap (z = -depth, reversed), replaces the contour points by the triangulator's
// (with the points it inserted) and recomputes their offset vectors.
void RunCapStage(GlyphContext& context);

}  // namespace glyphmesh
