// Font creation and the font and glyph queries of a DC.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "fonts/font_object.h"
#include "fonts/text_painter.h"
#include "platform/kernel.h"

using platform::fonts::FontInstance;
using platform::fonts::FontLock;

namespace {

std::shared_ptr<platform::gdi::DeviceContext> DCOrFail(HDC dc) {
  auto context = platform::gdi::LookupDC(dc);
  if (!context) SetLastError(ERROR_INVALID_HANDLE);
  return context;
}

// The longest span GetCharWidth and GetCharABCWidths fill in one call.
constexpr UINT kMaxCharRange = 0x10000;

bool ValidRange(UINT first, UINT last, const void* out) {
  if (!out || last < first || last - first >= kMaxCharRange) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

bool IsIdentity(const MAT2& m) {
  return m.eM11.value == 1 && m.eM11.fract == 0 && m.eM22.value == 1 && m.eM22.fract == 0 && m.eM12.value == 0 &&
         m.eM12.fract == 0 && m.eM21.value == 0 && m.eM21.fract == 0;
}

}  // namespace

extern "C" {

HFONT CreateFontIndirect(const LOGFONTA* logFont) {
  if (!logFont) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::shared_ptr<platform::fonts::FontObject> font;
  {
    std::lock_guard lock(FontLock());
    font = platform::fonts::MakeFontObject(*logFont);
  }
  if (!font) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  return static_cast<HFONT>(platform::gdi::RegisterGdiObject(std::move(font)));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCSTR faceName) {
  LOGFONTA logFont{};
  logFont.lfHeight = height;
  logFont.lfWidth = width;
  logFont.lfEscapement = escapement;
  logFont.lfOrientation = orientation;
  logFont.lfWeight = weight;
  logFont.lfItalic = italic ? 1 : 0;
  logFont.lfUnderline = underline ? 1 : 0;
  logFont.lfStrikeOut = strikeOut ? 1 : 0;
  logFont.lfCharSet = static_cast<BYTE>(charSet);
  logFont.lfOutPrecision = static_cast<BYTE>(outPrecision);
  logFont.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  logFont.lfQuality = static_cast<BYTE>(quality);
  logFont.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  if (faceName) std::strncpy(logFont.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreateFontIndirect(&logFont);
}

BOOL GetTextMetrics(HDC dc, LPTEXTMETRICA metrics) {
  auto context = DCOrFail(dc);
  if (!context) return FALSE;
  if (!metrics) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard lock(FontLock());
  const FontInstance* font = platform::fonts::FontOfDC(*context);
  if (!font) return FALSE;
  *metrics = font->metrics();
  return TRUE;
}

int GetTextFace(HDC dc, int count, LPSTR faceName) {
  auto context = DCOrFail(dc);
  if (!context) return 0;
  std::string family;
  {
    std::lock_guard lock(FontLock());
    const FontInstance* font = platform::fonts::FontOfDC(*context);
    if (!font) return 0;
    family = font->face().family.substr(0, LF_FACESIZE - 1);
  }
  if (!faceName) return static_cast<int>(family.size()) + 1;
  if (count <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const size_t copied = std::min<size_t>(family.size(), size_t(count) - 1);
  std::memcpy(faceName, family.data(), copied);
  faceName[copied] = '\0';
  return static_cast<int>(copied) + 1;
}

BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int length, LPSIZE size) {
  auto context = DCOrFail(dc);
  if (!context) return FALSE;
  if (!size || length < 0 || (!text && length > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard lock(FontLock());
  FontInstance* found = platform::fonts::FontOfDC(*context);
  if (!found) return FALSE;
  FontInstance& font = *found;
  size->cx = platform::fonts::ShapeText(font, std::string_view(text ? text : "", length)).width;
  size->cy = font.metrics().tmHeight;
  return TRUE;
}

BOOL GetTextExtentPoint(HDC dc, LPCSTR text, int length, LPSIZE size) {
  return GetTextExtentPoint32(dc, text, length, size);
}

BOOL GetCharWidth32(HDC dc, UINT first, UINT last, LPINT widths) {
  auto context = DCOrFail(dc);
  if (!context || !ValidRange(first, last, widths)) return FALSE;
  std::lock_guard lock(FontLock());
  FontInstance* found = platform::fonts::FontOfDC(*context);
  if (!found) return FALSE;
  FontInstance& font = *found;
  for (UINT code = first; code <= last; ++code) widths[code - first] = font.advance(font.glyphForCode(code));
  return TRUE;
}

BOOL GetCharWidth(HDC dc, UINT first, UINT last, LPINT widths) { return GetCharWidth32(dc, first, last, widths); }

BOOL GetCharABCWidths(HDC dc, UINT first, UINT last, LPABC widths) {
  auto context = DCOrFail(dc);
  if (!context || !ValidRange(first, last, widths)) return FALSE;
  std::lock_guard lock(FontLock());
  FontInstance* found = platform::fonts::FontOfDC(*context);
  if (!found) return FALSE;
  FontInstance& font = *found;
  for (UINT code = first; code <= last; ++code) widths[code - first] = font.abcWidths(font.glyphForCode(code));
  return TRUE;
}

DWORD GetGlyphOutline(HDC dc, UINT character, UINT format, LPGLYPHMETRICS metrics, DWORD bufferSize, LPVOID buffer,
                      const MAT2* matrix) {
  auto context = DCOrFail(dc);
  if (!context) return GDI_ERROR;
  const UINT kind = format & ~UINT(GGO_GLYPH_INDEX | GGO_UNHINTED);
  if (!metrics || !matrix || (kind != GGO_METRICS && kind != GGO_NATIVE && kind != GGO_BEZIER)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return GDI_ERROR;
  }
  std::lock_guard lock(FontLock());
  FontInstance* found = platform::fonts::FontOfDC(*context);
  if (!found) return GDI_ERROR;
  FontInstance& font = *found;
  const bool byIndex = (format & GGO_GLYPH_INDEX) != 0;
  const UINT glyph = byIndex ? character : (character <= 0xFFFF ? font.glyphForCode(character) : 0);
  platform::fonts::GlyphOutline outline;
  if ((!byIndex && glyph == 0) || !font.face().trueType || !font.outline(glyph, outline)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return GDI_ERROR;
  }
  const int advance = font.advance(glyph);
  if (!IsIdentity(*matrix)) outline.transform(*matrix);
  GLYPHMETRICS result{};
  platform::fonts::BlackBox(outline, result);
  result.gmCellIncX = static_cast<SHORT>(std::lround(advance * platform::fonts::FixedToDouble(matrix->eM11)));
  result.gmCellIncY = static_cast<SHORT>(std::lround(advance * platform::fonts::FixedToDouble(matrix->eM12)));
  *metrics = result;
  if (kind == GGO_METRICS) return 0;

  const std::vector<uint8_t> data = platform::fonts::SerializeOutline(outline, kind == GGO_BEZIER);
  if (!buffer || bufferSize == 0) return static_cast<DWORD>(data.size());
  if (bufferSize < data.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return GDI_ERROR;
  }
  std::memcpy(buffer, data.data(), data.size());
  return static_cast<DWORD>(data.size());
}

}  // extern "C"
