// A face at the size, width and style of one logical font: metrics, advances, outlines and
// rendered glyphs. Instances are shared between fonts with equal LOGFONTs so their glyph
// caches survive a font being deleted and made again. All members expect FontLock() held.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "fonts/face_resolver.h"
#include "fonts/glyph_outline.h"

namespace platform::fonts {

// A rendered glyph: 8-bit coverage, placed relative to the pen on the baseline.
struct RenderedGlyph {
  int left = 0;  // first column right of the pen
  int top = 0;   // first row above the baseline
  int width = 0;
  int height = 0;
  std::vector<uint8_t> coverage;  // width * height, 255 = fully covered
};

struct LineMetrics {
  int offset;     // rows below the baseline of the line's top
  int thickness;  // rows
};

class FontInstance {
 public:
  // nullptr only when no scalable face is installed at all.
  static std::shared_ptr<FontInstance> Get(const LOGFONTA& logFont);
  // The metrics a logical font would have on a given face (font enumeration).
  static TEXTMETRICA MetricsFor(const LOGFONTA& logFont, BYTE charset, std::shared_ptr<FaceFile> file);

  const LOGFONTA& logFont() const { return logFont_; }
  const FaceFile& face() const { return *choice_.file; }
  BYTE charset() const { return charset_; }
  UINT codePage() const;
  const TEXTMETRICA& metrics() const { return metrics_; }
  double xScale() const { return xScale_; }  // device units per font unit
  double yScale() const { return yScale_; }
  bool syntheticItalic() const { return choice_.syntheticItalic; }
  LineMetrics underline() const;
  LineMetrics strikeout() const;

  // Glyph for a character code of the font's code page; 0 when the face lacks it.
  UINT glyphForCode(UINT code) const;
  UINT glyphForChar(char32_t unicode, UINT code) const { return choice_.file->glyphFor(unicode, code); }
  // For text output: the font of another face that has a character this face lacks (the
  // same size and style), or nullptr. Glyph outlines and widths never use it.
  FontInstance* fallbackFor(char32_t unicode);
  // Advance in whole device units.
  int advance(UINT glyph);
  ABC abcWidths(UINT glyph);
  // The unhinted outline in device units (synthetic bold and oblique applied); false when the
  // glyph has no outline to give.
  bool outline(UINT glyph, GlyphOutline& out);
  const RenderedGlyph& rendered(UINT glyph);

 private:
  FontInstance(const LOGFONTA& logFont, BYTE charset, FaceChoice choice);
  void computeScales();
  void computeMetrics();
  int boldStrengthUnits() const;

  LOGFONTA logFont_;
  BYTE charset_;
  FaceChoice choice_;
  double xScale_ = 1;  // device units per font unit
  double yScale_ = 1;
  int boldExtra_ = 0;  // device units synthetic bold adds to each advance
  TEXTMETRICA metrics_{};
  std::unordered_map<UINT, int> advances_;
  std::unordered_map<UINT, RenderedGlyph> rendered_;
  std::unordered_map<char32_t, std::shared_ptr<FontInstance>> fallbacks_;
};

}  // namespace platform::fonts
