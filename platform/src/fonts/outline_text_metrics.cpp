// GetOutlineTextMetrics: the TrueType metrics of the selected font in device units.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>

#include "fonts/font_object.h"
// After face_file.h, which brings in ft2build.h.
#include FT_TRUETYPE_TABLES_H

#include "platform/kernel.h"

namespace {

using platform::fonts::FontInstance;

struct Names {
  std::string family, face, style, full;
  size_t bytes() const { return family.size() + face.size() + style.size() + full.size() + 4; }
};

void Fill(FontInstance& font, OUTLINETEXTMETRICA& otm) {
  const auto& file = font.face();
  FT_Face face = file.face;
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
  auto* head = static_cast<TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
  const double sx = font.xScale(), sy = font.yScale();
  auto x = [sx](double v) { return static_cast<LONG>(std::lround(v * sx)); };
  auto y = [sy](double v) { return static_cast<LONG>(std::lround(v * sy)); };

  otm.otmTextMetrics = font.metrics();
  otm.otmEMSquare = file.unitsPerEm;
  otm.otmsStrikeoutSize = y(file.strikeoutSize);
  otm.otmsStrikeoutPosition = y(file.strikeoutPosition);
  otm.otmsUnderscoreSize = y(file.underlineThickness);
  otm.otmsUnderscorePosition = y(file.underlinePosition);
  otm.otmrcFontBox = {x(face->bbox.xMin), y(face->bbox.yMax), x(face->bbox.xMax), y(face->bbox.yMin)};
  if (os2 && os2->version != 0xFFFF) {
    std::memcpy(&otm.otmPanoseNumber, os2->panose, sizeof otm.otmPanoseNumber);
    otm.otmfsSelection = os2->fsSelection;
    otm.otmfsType = os2->fsType;
    otm.otmAscent = y(os2->sTypoAscender);
    otm.otmDescent = y(os2->sTypoDescender);
    otm.otmLineGap = static_cast<UINT>(std::max<LONG>(0, y(os2->sTypoLineGap)));
    otm.otmsCapEmHeight = static_cast<UINT>(std::max<LONG>(0, y(os2->version >= 2 ? os2->sCapHeight : 0)));
    otm.otmsXHeight = static_cast<UINT>(std::max<LONG>(0, y(os2->version >= 2 ? os2->sxHeight : 0)));
    otm.otmptSubscriptSize = {x(os2->ySubscriptXSize), y(os2->ySubscriptYSize)};
    otm.otmptSubscriptOffset = {x(os2->ySubscriptXOffset), y(os2->ySubscriptYOffset)};
    otm.otmptSuperscriptSize = {x(os2->ySuperscriptXSize), y(os2->ySuperscriptYSize)};
    otm.otmptSuperscriptOffset = {x(os2->ySuperscriptXOffset), y(os2->ySuperscriptYOffset)};
  }
  if (hhea) {
    otm.otmsCharSlopeRise = hhea->caret_Slope_Rise;
    otm.otmsCharSlopeRun = hhea->caret_Slope_Run;
    otm.otmMacAscent = y(hhea->Ascender);
    otm.otmMacDescent = y(hhea->Descender);
    otm.otmMacLineGap = static_cast<UINT>(std::max<LONG>(0, y(hhea->Line_Gap)));
  }
  if (post) otm.otmItalicAngle = static_cast<int>(std::lround(post->italicAngle / 65536.0 * 10));
  if (font.syntheticItalic() && otm.otmItalicAngle == 0) otm.otmItalicAngle = -120;
  if (head) otm.otmusMinimumPPEM = head->Lowest_Rec_PPEM;
}

// Appends a name after the record when it fits; the field gets its offset, or 0.
void PlaceName(const std::string& name, LPSTR& field, uint8_t* base, size_t& at, size_t limit) {
  if (at + name.size() + 1 > limit) {
    field = nullptr;
    return;
  }
  std::memcpy(base + at, name.c_str(), name.size() + 1);
  field = reinterpret_cast<LPSTR>(at);
  at += name.size() + 1;
}

}  // namespace

extern "C" UINT GetOutlineTextMetrics(HDC dc, UINT size, LPOUTLINETEXTMETRICA metrics) {
  auto context = platform::gdi::LookupDC(dc);
  if (!context) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  std::lock_guard lock(platform::fonts::FontLock());
  FontInstance* found = platform::fonts::FontOfDC(*context);
  if (!found) return 0;
  FontInstance& font = *found;
  const auto& file = font.face();
  const Names names{file.family, file.fullName, file.style, file.fullName};
  const size_t needed = sizeof(OUTLINETEXTMETRICA) + names.bytes();
  if (!metrics) return static_cast<UINT>(needed);
  if (size < sizeof(OUTLINETEXTMETRICA)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  OUTLINETEXTMETRICA otm{};
  Fill(font, otm);
  const size_t limit = std::min<size_t>(size, needed);
  auto* base = reinterpret_cast<uint8_t*>(metrics);
  size_t at = sizeof otm;
  PlaceName(names.family, otm.otmpFamilyName, base, at, limit);
  PlaceName(names.face, otm.otmpFaceName, base, at, limit);
  PlaceName(names.style, otm.otmpStyleName, base, at, limit);
  PlaceName(names.full, otm.otmpFullName, base, at, limit);
  otm.otmSize = static_cast<UINT>(at);
  std::memcpy(metrics, &otm, sizeof otm);
  return static_cast<UINT>(at);
}
