// Lays glyphs of one line of ANSI text along the baseline and draws them onto a DC.
#pragma once

#include <string_view>
#include <vector>

#include "fonts/code_page_decoder.h"
#include "fonts/font_instance.h"
#include "fonts/text_canvas.h"

namespace platform::fonts {

struct PlacedGlyph {
  FontInstance* font;  // the run's font, or a fallback face that has the character
  UINT glyph;          // 0 (the missing glyph) when no face has the character
};

// The glyph a character draws with. Caller holds FontLock().
PlacedGlyph GlyphForText(FontInstance& font, const TextChar& c);

struct GlyphRun {
  std::vector<PlacedGlyph> glyphs;  // one per character
  std::vector<int> advances;
  int width = 0;
};

// `dx`, when given, holds one advance per byte (a double-byte character advances by the sum
// of its two entries). Caller holds FontLock().
GlyphRun ShapeText(FontInstance& font, std::string_view text, const INT* dx = nullptr);

// Draws the run in the DC's text colour with the font's underline and strike-out, the
// pen starting at x on the baseline; `clip` (logical) limits it further. Caller holds
// FontLock().
void PaintRun(TextCanvas& canvas, FontInstance& font, const GlyphRun& run, int x, int baseline, const RECT* clip);

}  // namespace platform::fonts
