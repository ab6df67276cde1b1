#include "fonts/face_file.h"

#include <algorithm>
#include <map>
#include <utility>

#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include "fonts/charset_table.h"

namespace platform::fonts {

std::mutex& FontLock() {
  static std::mutex lock;
  return lock;
}

FT_Library FreeTypeLibrary() {
  // Lives for the process: faces are cached until exit and may be used by static objects.
  static FT_Library library = [] {
    FT_Library created = nullptr;
    if (FT_Init_FreeType(&created) != 0) return static_cast<FT_Library>(nullptr);
    return created;
  }();
  return library;
}

FaceFile::~FaceFile() {
  if (face) FT_Done_Face(face);
}

UINT FaceFile::glyphFor(char32_t unicode, UINT code) const {
  if (symbol) {
    if (code > 0xFF) return 0;
    UINT glyph = FT_Get_Char_Index(face, 0xF000 + code);
    return glyph ? glyph : FT_Get_Char_Index(face, code);
  }
  return unicode ? FT_Get_Char_Index(face, unicode) : 0;
}

namespace {

bool HasTable(FT_Face face, FT_ULong tag) {
  FT_ULong length = 0;
  return FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) == 0 && length > 0;
}

bool SelectCharmap(FaceFile& file) {
  if (FT_Select_Charmap(file.face, FT_ENCODING_UNICODE) == 0) return true;
  if (FT_Select_Charmap(file.face, FT_ENCODING_MS_SYMBOL) == 0) {
    file.symbol = true;
    return true;
  }
  return file.face->num_charmaps > 0 && FT_Set_Charmap(file.face, file.face->charmaps[0]) == 0;
}

BYTE FamilyFromPanose(const TT_OS2* os2, bool fixedPitch) {
  if (fixedPitch) return FF_MODERN;
  if (!os2) return FF_DONTCARE;
  switch (os2->panose[0]) {
    case 3: return FF_SCRIPT;
    case 4: return FF_DECORATIVE;
    case 2: return (os2->panose[1] >= 11 && os2->panose[1] <= 13) ? FF_SWISS : FF_ROMAN;
    default: return FF_DONTCARE;
  }
}

void ReadMetrics(FaceFile& file) {
  FT_Face face = file.face;
  file.unitsPerEm = face->units_per_EM ? face->units_per_EM : 2048;
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    file.winAscent = os2->usWinAscent;
    file.winDescent = os2->usWinDescent;
  } else {
    file.winAscent = face->ascender;
    file.winDescent = -face->descender;
  }
  if (file.winAscent + file.winDescent <= 0) {
    file.winAscent = file.unitsPerEm * 4 / 5;
    file.winDescent = file.unitsPerEm / 5;
  }
  if (hhea) {
    int hheaHeight = hhea->Ascender - hhea->Descender + hhea->Line_Gap;
    file.lineGap = std::max(0, hheaHeight - (file.winAscent + file.winDescent));
    file.maxAdvance = hhea->advance_Width_Max;
  }
  file.fixedPitch = FT_IS_FIXED_WIDTH(face);
  if (os2 && os2->version != 0xFFFF) {
    file.avgCharWidth = os2->xAvgCharWidth;
    file.weight = os2->usWeightClass ? os2->usWeightClass : FW_NORMAL;
    file.strikeoutPosition = os2->yStrikeoutPosition;
    file.strikeoutSize = os2->yStrikeoutSize;
    file.signature.fsUsb[0] = static_cast<DWORD>(os2->ulUnicodeRange1);
    file.signature.fsUsb[1] = static_cast<DWORD>(os2->ulUnicodeRange2);
    file.signature.fsUsb[2] = static_cast<DWORD>(os2->ulUnicodeRange3);
    file.signature.fsUsb[3] = static_cast<DWORD>(os2->ulUnicodeRange4);
    file.signature.fsCsb[0] = static_cast<DWORD>(os2->ulCodePageRange1);
    file.signature.fsCsb[1] = static_cast<DWORD>(os2->ulCodePageRange2);
  } else {
    file.weight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? FW_BOLD : FW_NORMAL;
  }
  if (file.avgCharWidth <= 0) file.avgCharWidth = file.unitsPerEm / 2;
  if (file.maxAdvance <= 0) file.maxAdvance = file.unitsPerEm;
  if (file.strikeoutSize <= 0) file.strikeoutSize = file.unitsPerEm / 20;
  if (file.strikeoutPosition <= 0) file.strikeoutPosition = file.winAscent / 3;
  file.underlinePosition = face->underline_position ? face->underline_position : -file.unitsPerEm / 10;
  file.underlineThickness = face->underline_thickness > 0 ? face->underline_thickness : file.unitsPerEm / 20;
  file.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  file.familyBits = FamilyFromPanose(os2, file.fixedPitch);
}

// A face covers a charset when it maps the charset's sample characters. Like the system
// font lists, a face that declares Latin 1 in its OS/2 code page bits is listed as ANSI
// too (CJK faces), whatever else it maps.
bool Covers(const FaceFile& file, const CharsetInfo& info) {
  if (info.charset == SYMBOL_CHARSET) return file.symbol;
  if (file.symbol || info.samples[0] == 0) return false;
  if (info.charset == ANSI_CHARSET && (file.signature.fsCsb[0] & 1)) return true;
  for (char32_t sample : info.samples) {
    if (sample == 0) break;
    if (FT_Get_Char_Index(file.face, sample) == 0) return false;
  }
  return true;
}

}  // namespace

std::shared_ptr<FaceFile> OpenFaceFile(const std::string& path, int index) {
  static std::map<std::pair<std::string, int>, std::shared_ptr<FaceFile>> cache;
  auto key = std::make_pair(path, index);
  if (auto found = cache.find(key); found != cache.end()) return found->second;

  auto file = std::make_shared<FaceFile>();
  FT_Library library = FreeTypeLibrary();
  if (!library || FT_New_Face(library, path.c_str(), index, &file->face) != 0 || !SelectCharmap(*file)) {
    cache.emplace(key, nullptr);
    return nullptr;
  }
  file->path = path;
  file->index = index;
  file->family = file->face->family_name ? file->face->family_name : "";
  file->style = file->face->style_name ? file->face->style_name : "Regular";
  file->fullName = file->style == "Regular" ? file->family : file->family + " " + file->style;
  file->trueType = FT_IS_SCALABLE(file->face) && HasTable(file->face, TTAG_glyf);
  ReadMetrics(*file);
  for (const CharsetInfo& info : Charsets()) {
    if (Covers(*file, info)) file->charsets.push_back(info.charset);
  }
  cache.emplace(key, file);
  return file;
}

}  // namespace platform::fonts
