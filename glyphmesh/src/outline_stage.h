// The first stage of the glyph generator: outline to contour tree.
#pragma once

#include "glyph_context.h"
#include "glyph_outline_reader.h"

namespace glyphmesh {

// Builds the contour tree of `outline` in the context, with the offset vectors of its points
// when `withOffsets`; false when no contour of three or more points remains.
bool RunOutlineStage(GlyphContext& context, const RawOutline& outline, bool withOffsets = true);

}  // namespace glyphmesh
