#include "fonts/face_resolver.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>

#include "fonts/charset_table.h"

namespace platform::fonts {

namespace {

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;

// fontconfig keeps parts of its parsed configuration until FcFini, so the session ends with
// the process instead of leaking them.
struct FontconfigSession {
  FontconfigSession() {
    FcInit();
    config = FcConfigGetCurrent();
  }
  ~FontconfigSession() { FcFini(); }
  FcConfig* config;
};

FcConfig* Config() {
  static FontconfigSession session;
  return session.config;
}

std::string FaceName(const LOGFONTA& logFont) {
  size_t length = strnlen(logFont.lfFaceName, LF_FACESIZE);
  std::string name(logFont.lfFaceName, length);
  while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
  return name;
}

const char* GenericFamily(BYTE pitchAndFamily) {
  if ((pitchAndFamily & 0x03) == FIXED_PITCH || (pitchAndFamily & 0xF0) == FF_MODERN) return "monospace";
  if ((pitchAndFamily & 0xF0) == FF_ROMAN) return "serif";
  return "sans-serif";
}

int RequestedWeight(const LOGFONTA& logFont) {
  return logFont.lfWeight > 0 ? std::clamp<int>(logFont.lfWeight, 1, 1000) : FW_NORMAL;
}

Pattern BuildPattern(const LOGFONTA& logFont, BYTE charset) {
  Pattern pattern(FcPatternCreate());
  std::string face = FaceName(logFont);
  const char* family = face.empty() ? GenericFamily(logFont.lfPitchAndFamily) : face.c_str();
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddDouble(pattern.get(), FC_WEIGHT, FcWeightFromOpenTypeDouble(RequestedWeight(logFont)));
  FcPatternAddInteger(pattern.get(), FC_SLANT, logFont.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  const CharsetInfo* info = FindCharset(charset);
  if (info && info->language && charset != ANSI_CHARSET) {
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(info->language));
  }
  FcConfigSubstitute(Config(), pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  return pattern;
}

std::shared_ptr<FaceFile> FaceOf(FcPattern* font) {
  FcChar8* file = nullptr;
  int index = 0;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return nullptr;
  FcPatternGetInteger(font, FC_INDEX, 0, &index);
  return OpenFaceFile(reinterpret_cast<const char*>(file), index);
}

// The first TrueType face of fontconfig's preference order; any scalable face when the
// system has no TrueType face at all.
std::shared_ptr<FaceFile> BestFace(FcPattern* pattern) {
  FcResult result;
  FontSet sorted(FcFontSort(Config(), pattern, FcFalse, nullptr, &result));
  if (!sorted) return nullptr;
  std::shared_ptr<FaceFile> fallback;
  for (int i = 0; i < sorted->nfont; ++i) {
    auto face = FaceOf(sorted->fonts[i]);
    if (!face) continue;
    if (face->trueType) return face;
    if (!fallback && FT_IS_SCALABLE(face->face)) fallback = face;
  }
  return fallback;
}

std::string CacheKey(const LOGFONTA& logFont, BYTE charset) {
  std::string key = FaceName(logFont);
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
  key += '|' + std::to_string(RequestedWeight(logFont)) + '|' + std::to_string(logFont.lfItalic != 0) + '|' +
         std::to_string(charset) + '|' + std::to_string(logFont.lfPitchAndFamily);
  return key;
}

}  // namespace

FaceChoice ResolveFace(const LOGFONTA& logFont, BYTE effectiveCharset) {
  static std::map<std::string, FaceChoice> cache;
  std::string key = CacheKey(logFont, effectiveCharset);
  if (auto found = cache.find(key); found != cache.end()) return found->second;

  FaceChoice choice;
  Pattern pattern = BuildPattern(logFont, effectiveCharset);
  choice.file = BestFace(pattern.get());
  if (choice.file) {
    choice.syntheticBold = RequestedWeight(logFont) >= FW_SEMIBOLD && choice.file->weight < FW_SEMIBOLD;
    choice.syntheticItalic = logFont.lfItalic && !choice.file->italic;
  }
  cache.emplace(key, choice);
  return choice;
}

std::shared_ptr<FaceFile> FallbackFace(const LOGFONTA& logFont, BYTE effectiveCharset, char32_t unicode) {
  Pattern pattern = BuildPattern(logFont, effectiveCharset);
  FcCharSet* wanted = FcCharSetCreate();
  FcCharSetAddChar(wanted, unicode);
  FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted);
  FcCharSetDestroy(wanted);
  FcResult result;
  FontSet sorted(FcFontSort(Config(), pattern.get(), FcFalse, nullptr, &result));
  for (int i = 0; sorted && i < sorted->nfont; ++i) {
    auto face = FaceOf(sorted->fonts[i]);
    if (face && face->trueType && face->glyphFor(unicode, 0) != 0) return face;
  }
  return nullptr;
}

std::vector<std::shared_ptr<FaceFile>> InstalledTrueTypeFaces() {
  static std::vector<std::shared_ptr<FaceFile>> faces = [] {
    std::vector<std::shared_ptr<FaceFile>> found;
    Pattern pattern(FcPatternCreate());
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    FontSet list(FcFontList(Config(), pattern.get(), objects));
    FcObjectSetDestroy(objects);
    for (int i = 0; list && i < list->nfont; ++i) {
      auto face = FaceOf(list->fonts[i]);
      if (face && face->trueType && !face->family.empty()) found.push_back(face);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
      if (a->family != b->family) return a->family < b->family;
      return a->weight * 2 + a->italic < b->weight * 2 + b->italic;
    });
    return found;
  }();
  return faces;
}

}  // namespace platform::fonts
