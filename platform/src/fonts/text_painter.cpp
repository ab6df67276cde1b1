#include "fonts/text_painter.h"

#include <algorithm>

namespace platform::fonts {

PlacedGlyph GlyphForText(FontInstance& font, const TextChar& c) {
  if (UINT glyph = font.glyphForChar(c.unicode, c.code)) return {&font, glyph};
  if (FontInstance* other = c.unicode ? font.fallbackFor(c.unicode) : nullptr) {
    return {other, other->glyphForChar(c.unicode, c.code)};
  }
  return {&font, 0};
}

GlyphRun ShapeText(FontInstance& font, std::string_view text, const INT* dx) {
  GlyphRun run;
  const CodePageDecoder& decoder = CodePageDecoder::For(font.codePage());
  for (const TextChar& c : decoder.split(text)) {
    const PlacedGlyph glyph = GlyphForText(font, c);
    int advance = 0;
    if (dx) {
      for (int i = 0; i < c.bytes; ++i) advance += dx[c.offset + i];
    } else {
      advance = glyph.font->advance(glyph.glyph);
    }
    run.glyphs.push_back(glyph);
    run.advances.push_back(advance);
    run.width += advance;
  }
  return run;
}

void PaintRun(TextCanvas& canvas, FontInstance& font, const GlyphRun& run, int x, int baseline, const RECT* clip) {
  const COLORREF color = canvas.dc().state().textColor;
  int pen = x;
  for (size_t i = 0; i < run.glyphs.size(); ++i) {
    const RenderedGlyph& glyph = run.glyphs[i].font->rendered(run.glyphs[i].glyph);
    canvas.blend(pen + glyph.left, baseline - glyph.top, glyph.coverage.data(), glyph.width, glyph.height, glyph.width,
                 color, clip);
    pen += run.advances[i];
  }
  const int left = std::min(x, pen), right = std::max(x, pen);
  if (font.logFont().lfUnderline) {
    LineMetrics line = font.underline();
    canvas.fill({left, baseline + line.offset, right, baseline + line.offset + line.thickness}, color, clip);
  }
  if (font.logFont().lfStrikeOut) {
    LineMetrics line = font.strikeout();
    canvas.fill({left, baseline + line.offset, right, baseline + line.offset + line.thickness}, color, clip);
  }
}

}  // namespace platform::fonts
