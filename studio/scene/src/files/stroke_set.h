// The sketch toon style keeps its stroke-texture set (1 for "A" to 8 for "H", the letter of
// the first stroke texture path) in style int 124 of a project file or an undo state.
#pragma once

#include <cstdint>
#include <cstring>

#include "records/style_record.h"
#include "scene/studio_state.h"

inline void StoreStrokeTextureSet(StyleRecord& style) {
  constexpr size_t kLetterAt = sizeof(".\\system\\sketch") - 1;
  constexpr int kSetInt = 124;
  if (std::strlen(g_sketchTexturePaths[0]) <= kLetterAt) return;
  const char letter = g_sketchTexturePaths[0][kLetterAt];
  if (letter >= 'A' && letter <= 'H') reinterpret_cast<int32_t*>(&style)[kSetInt] = letter - 0x40;
}
