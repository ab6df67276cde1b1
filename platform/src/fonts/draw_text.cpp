// DrawText: formatted text in a rectangle.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "fonts/font_object.h"
#include "fonts/text_layout.h"
#include "fonts/text_painter.h"
#include "platform/kernel.h"

namespace {

using platform::fonts::FontInstance;
using platform::fonts::LayoutLine;

int LineX(const RECT& rect, int width, UINT format) {
  if (format & DT_CENTER) return rect.left + (rect.right - rect.left - width) / 2;
  if (format & DT_RIGHT) return rect.right - width;
  return rect.left;
}

// Vertical centring and bottom alignment apply to single lines only.
int TextTop(const RECT& rect, int height, UINT format) {
  if (!(format & DT_SINGLELINE)) return rect.top;
  if (format & DT_VCENTER) return rect.top + (rect.bottom - rect.top - height) / 2;
  if (format & DT_BOTTOM) return rect.bottom - height;
  return rect.top;
}

void PaintLine(platform::fonts::TextCanvas& canvas, FontInstance& font, const LayoutLine& line, int x, int top,
               const RECT* clip) {
  auto& state = canvas.dc().state();
  const TEXTMETRICA& tm = font.metrics();
  if (state.bkMode == OPAQUE && line.width > 0) {
    canvas.fill({x, top, x + line.width, top + tm.tmHeight}, state.bkColor, clip);
  }
  platform::fonts::GlyphRun run;
  run.advances = line.advances;
  run.width = line.width;
  const auto& decoder = platform::fonts::CodePageDecoder::For(font.codePage());
  for (const auto& c : decoder.split(line.text)) run.glyphs.push_back(platform::fonts::GlyphForText(font, c));
  run.glyphs.resize(run.advances.size(), {&font, 0});
  const int baseline = top + tm.tmAscent;
  platform::fonts::PaintRun(canvas, font, run, x, baseline, clip);
  if (line.underlineX >= 0) {
    const auto underline = font.underline();
    const int left = x + line.underlineX;
    canvas.fill({left, baseline + underline.offset, left + line.underlineWidth,
                 baseline + underline.offset + underline.thickness},
                state.textColor, clip);
  }
}

}  // namespace

extern "C" int DrawText(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format) {
  auto context = platform::gdi::LookupDC(dc);
  if (!context) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (!rect || (!text && length != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (length < 0) length = static_cast<int>(std::strlen(text));
  if (length == 0) {
    if (format & DT_CALCRECT) {
      rect->right = rect->left;
      rect->bottom = rect->top;
    }
    return 0;
  }
  std::lock_guard lock(platform::fonts::FontLock());
  FontInstance* found = platform::fonts::FontOfDC(*context);
  if (!found) return 0;
  FontInstance& font = *found;
  const TEXTMETRICA& tm = font.metrics();
  const auto& decoder = platform::fonts::CodePageDecoder::For(font.codePage());
  const auto lines = platform::fonts::LayoutText(
      std::string_view(text, length), format, rect->right - rect->left, decoder,
      [&font](const platform::fonts::TextChar& c) {
        const auto placed = platform::fonts::GlyphForText(font, c);
        return placed.font->advance(placed.glyph);
      });
  const int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  const int height = lineHeight * static_cast<int>(lines.size());

  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const LayoutLine& line : lines) widest = std::max(widest, line.width);
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return height;
  }
  const RECT* clip = (format & DT_NOCLIP) ? nullptr : rect;
  const int top = TextTop(*rect, height, format);
  platform::fonts::TextCanvas canvas(*context);
  for (size_t i = 0; i < lines.size(); ++i) {
    PaintLine(canvas, font, lines[i], LineX(*rect, lines[i].width, format), top + int(i) * lineHeight, clip);
  }
  return (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)) ? top - rect->top + height : height;
}
