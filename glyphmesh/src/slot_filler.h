// Copies the generator's mesh of one character into the request's four output slots, and
// centres the finished line.
#pragma once

#include "glyph_context.h"
#include "records/text_mesh_request.h"

namespace glyphmesh {

// Fills shaded and welded slots 2c (character-local, centred on x = 0) and 2c + 1 (placed
// at `penX`) for c = request.charCount, then raises charCount. False when the heap
// refused memory (the slots then hold what fitted).
bool FillCharacterSlots(TextMeshRequest& request, const GlyphContext& context, float penX);
// Centres the placed slots of the line on x = 0 and gives each the line's box.
void CentreLine(TextMeshRequest& request);
// Map from every vertex to the first vertex at exactly the same place.
std::vector<int32_t> WeldMap(const Vector3* vertices, int count);

}  // namespace glyphmesh
