// The third stage of the glyph generator: the side walls, swept along every contour.
#pragma once

#include "bevel_profile.h"
#include "glyph_context.h"

namespace glyphmesh {

// Appends the wall vertices, normals and faces after the cap vertices.
void SweepProfile(GlyphContext& context, const BevelProfile& profile);

}  // namespace glyphmesh
