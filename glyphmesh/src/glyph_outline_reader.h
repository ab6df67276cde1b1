// Reads a glyph's TrueType outline through GDI and flattens its curves into polygons.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry.h"
#include "glyph_settings.h"

namespace glyphmesh {

struct RawOutline {
  // Flattened polygons in font units of a 2048 cell, glyph first, then the underline.
  std::vector<std::vector<Vector3>> polygons;
  // Advance widths A, B and C in model units.
  float a = 0, b = 0, c = 0;
};

// A font and a memory DC for one request: every character of a request asks for the same
// font, so it is created once and dropped when the request ends.
class OutlineFont {
 public:
  OutlineFont() = default;
  ~OutlineFont() { Release(); }
  OutlineFont(const OutlineFont&) = delete;
  OutlineFont& operator=(const OutlineFont&) = delete;

  // The DC with the 2048-unit font of `settings` selected, or null.
  void* Select(const GlyphSettings& settings);
  void Release();

 private:
  void* dc_ = nullptr;
  void* font_ = nullptr;
  void* oldFont_ = nullptr;
  int32_t weight_ = 0, italic_ = 0, underline_ = 0, strikeOut_ = 0, charset_ = 0;
  char faceName_[256] = {};
};

// Reads the outline of `settings.charCode` (with its underline when set) and the advance
// widths. Polygons come out empty for a space or a code the face lacks.
void ReadGlyphOutline(OutlineFont& font, const GlyphSettings& settings, RawOutline& out);

// Walks GGO_NATIVE outline data: flattened polygons, `smoothness` samples inside every
// quadratic piece. Malformed data ends the walk at the last whole record.
std::vector<std::vector<Vector3>> WalkOutlineData(const uint8_t* data, size_t size, int smoothness);

// Maps underline polygons onto the glyph's x range widened by 10 % each side, a tenth of
// the cell below their own position.
void PlaceUnderline(std::vector<std::vector<Vector3>>& underline, float glyphMinX, float glyphMaxX);

}  // namespace glyphmesh
