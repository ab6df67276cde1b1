// EnumFontFamiliesEx, EnumFontFamilies and EnumFonts over the installed TrueType faces.
#include <cstring>
#include <mutex>
#include <strings.h>

#include "fonts/charset_table.h"
#include "fonts/font_object.h"
#include "platform/kernel.h"

namespace {

using platform::fonts::FaceFile;
using FacePtr = std::shared_ptr<FaceFile>;

constexpr LONG kEnumCellHeight = 16;

struct Entry {
  ENUMLOGFONTEXA logFont;
  NEWTEXTMETRICEXA metrics;
};

template <size_t N>
void CopyName(BYTE (&target)[N], const std::string& name) {
  std::memset(target, 0, N);
  std::memcpy(target, name.data(), std::min(name.size(), N - 1));
}

Entry Describe(const FacePtr& face, BYTE charset) {
  Entry entry{};
  LOGFONTA& lf = entry.logFont.elfLogFont;
  lf.lfHeight = kEnumCellHeight;
  lf.lfWeight = face->weight;
  lf.lfItalic = face->italic ? 255 : 0;
  lf.lfCharSet = charset;
  std::strncpy(lf.lfFaceName, face->family.c_str(), LF_FACESIZE - 1);
  const TEXTMETRICA tm = platform::fonts::FontInstance::MetricsFor(lf, charset, face);
  lf.lfHeight = tm.tmHeight;
  lf.lfWidth = tm.tmAveCharWidth;
  lf.lfOutPrecision = OUT_STROKE_PRECIS;
  lf.lfClipPrecision = CLIP_STROKE_PRECIS;
  lf.lfQuality = DRAFT_QUALITY;
  lf.lfPitchAndFamily = BYTE((face->fixedPitch ? FIXED_PITCH : VARIABLE_PITCH) | face->familyBits);
  CopyName(entry.logFont.elfFullName, face->fullName);
  CopyName(entry.logFont.elfStyle, face->style);
  const auto* info = platform::fonts::FindCharset(charset);
  CopyName(entry.logFont.elfScript, info ? info->script : "");

  std::memcpy(&entry.metrics.ntmTm, &tm, sizeof tm);
  NEWTEXTMETRICA& ntm = entry.metrics.ntmTm;
  ntm.ntmFlags = (face->weight >= FW_SEMIBOLD ? NTM_BOLD : 0) | (face->italic ? NTM_ITALIC : 0);
  if (!ntm.ntmFlags) ntm.ntmFlags = NTM_REGULAR;
  ntm.ntmSizeEM = face->unitsPerEm;
  ntm.ntmCellHeight = face->winAscent + face->winDescent;
  ntm.ntmAvgWidth = face->avgCharWidth;
  entry.metrics.ntmFontSig = face->signature;
  return entry;
}

// The face of a family closest to a regular, upright style.
bool MoreRegular(const FaceFile& a, const FaceFile& b) {
  auto distance = [](const FaceFile& f) { return std::abs(f.weight - FW_NORMAL) + (f.italic ? 1000 : 0); };
  return distance(a) < distance(b);
}

// Faces to report: every style of the named family, or the most regular face of each family.
std::vector<FacePtr> SelectFaces(const char* family) {
  const auto& installed = platform::fonts::InstalledTrueTypeFaces();
  std::vector<FacePtr> chosen;
  for (const FacePtr& face : installed) {
    if (family && *family) {
      if (strcasecmp(face->family.c_str(), family) == 0) chosen.push_back(face);
    } else if (chosen.empty() || chosen.back()->family != face->family) {
      chosen.push_back(face);
    } else if (MoreRegular(*face, *chosen.back())) {
      chosen.back() = face;
    }
  }
  return chosen;
}

std::vector<Entry> Collect(const char* family, int charset, bool everyCharset) {
  std::lock_guard lock(platform::fonts::FontLock());
  std::vector<Entry> entries;
  for (const FacePtr& face : SelectFaces(family)) {
    for (BYTE covered : face->charsets) {
      if (charset != DEFAULT_CHARSET && covered != charset) continue;
      entries.push_back(Describe(face, covered));
      if (!everyCharset) break;
    }
  }
  return entries;
}

// The callback runs without the font lock, so it may create fonts and measure text.
int Report(const std::vector<Entry>& entries, FONTENUMPROCA proc, LPARAM param) {
  int result = 1;
  for (const Entry& entry : entries) {
    result = proc(&entry.logFont.elfLogFont, reinterpret_cast<const TEXTMETRICA*>(&entry.metrics),
                  TRUETYPE_FONTTYPE, param);
    if (result == 0) break;
  }
  return result;
}

bool Valid(HDC dc, FONTENUMPROCA proc) {
  if (!platform::gdi::LookupDC(dc)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  if (!proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

}  // namespace

extern "C" {

int EnumFontFamiliesEx(HDC dc, LPLOGFONTA logFont, FONTENUMPROCA proc, LPARAM param, DWORD) {
  if (!Valid(dc, proc) || !logFont) {
    if (!logFont) SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  char family[LF_FACESIZE + 1] = {};
  std::memcpy(family, logFont->lfFaceName, LF_FACESIZE);
  return Report(Collect(family, logFont->lfCharSet, true), proc, param);
}

int EnumFontFamilies(HDC dc, LPCSTR family, FONTENUMPROCA proc, LPARAM param) {
  if (!Valid(dc, proc)) return 0;
  return Report(Collect(family, DEFAULT_CHARSET, false), proc, param);
}

int EnumFonts(HDC dc, LPCSTR face, FONTENUMPROCA proc, LPARAM param) {
  return EnumFontFamilies(dc, face, proc, param);
}

}  // extern "C"
