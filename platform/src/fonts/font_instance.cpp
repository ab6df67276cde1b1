#include "fonts/font_instance.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include "fonts/charset_table.h"
#include "fonts/code_page_decoder.h"

namespace platform::fonts {

namespace {

constexpr double kDefaultEmHeight = 16;   // lfHeight 0
constexpr double kMaxEmHeight = 16384;    // keeps outlines within 16.16 range
constexpr int kMaxRenderedSide = 4096;    // larger glyphs are measured but not drawn
constexpr FT_Fixed kObliqueShear = 0x0366A;  // about 12 degrees
constexpr size_t kInstanceCacheSize = 256;

int Round(double value) { return static_cast<int>(std::lround(value)); }

BYTE EffectiveCharset(const LOGFONTA& logFont) {
  return logFont.lfCharSet == DEFAULT_CHARSET ? CharsetForActiveCodePage() : logFont.lfCharSet;
}

std::string InstanceKey(const LOGFONTA& logFont, BYTE charset) {
  LOGFONTA normalized = logFont;
  size_t length = strnlen(logFont.lfFaceName, LF_FACESIZE);
  std::memset(normalized.lfFaceName, 0, LF_FACESIZE);
  std::memcpy(normalized.lfFaceName, logFont.lfFaceName, std::min<size_t>(length, LF_FACESIZE - 1));
  std::string key(reinterpret_cast<const char*>(&normalized), sizeof normalized);
  key.push_back(static_cast<char>(charset));
  return key;
}

}  // namespace

std::shared_ptr<FontInstance> FontInstance::Get(const LOGFONTA& logFont) {
  static std::map<std::string, std::shared_ptr<FontInstance>> instances;
  const BYTE charset = EffectiveCharset(logFont);
  std::string key = InstanceKey(logFont, charset);
  if (auto found = instances.find(key); found != instances.end()) return found->second;

  FaceChoice choice = ResolveFace(logFont, charset);
  if (!choice.file) return nullptr;
  if (instances.size() >= kInstanceCacheSize) {
    std::erase_if(instances, [](const auto& entry) { return entry.second.use_count() == 1; });
  }
  std::shared_ptr<FontInstance> instance(new FontInstance(logFont, charset, std::move(choice)));
  instances.emplace(std::move(key), instance);
  return instance;
}

TEXTMETRICA FontInstance::MetricsFor(const LOGFONTA& logFont, BYTE charset, std::shared_ptr<FaceFile> file) {
  return FontInstance(logFont, charset, FaceChoice{std::move(file)}).metrics();
}

FontInstance::FontInstance(const LOGFONTA& logFont, BYTE charset, FaceChoice choice)
    : logFont_(logFont), charset_(choice.file->symbol ? BYTE(SYMBOL_CHARSET) : charset), choice_(std::move(choice)) {
  computeScales();
  computeMetrics();
}

void FontInstance::computeScales() {
  const FaceFile& file = *choice_.file;
  const double cell = file.winAscent + file.winDescent;
  const double height = logFont_.lfHeight;
  double em = height < 0 ? -height : height > 0 ? height * file.unitsPerEm / cell : kDefaultEmHeight;
  em = std::min(em, kMaxEmHeight);
  yScale_ = em / file.unitsPerEm;
  const double width = std::min<double>(std::abs(double(logFont_.lfWidth)), kMaxEmHeight);
  xScale_ = width > 0 ? width / file.avgCharWidth : yScale_;
  boldExtra_ = choice_.syntheticBold ? std::max(1, Round(boldStrengthUnits() * xScale_)) : 0;
}

int FontInstance::boldStrengthUnits() const { return std::max(1, choice_.file->unitsPerEm / 24); }

void FontInstance::computeMetrics() {
  const FaceFile& file = *choice_.file;
  TEXTMETRICA& tm = metrics_;
  tm.tmAscent = Round(file.winAscent * yScale_);
  if (logFont_.lfHeight > 0 && logFont_.lfHeight * 1.0 * file.unitsPerEm / (file.winAscent + file.winDescent) <= kMaxEmHeight) {
    tm.tmDescent = std::max<LONG>(0, logFont_.lfHeight - tm.tmAscent);
  } else {
    tm.tmDescent = Round(file.winDescent * yScale_);
  }
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - Round(file.unitsPerEm * yScale_));
  tm.tmExternalLeading = Round(file.lineGap * yScale_);
  tm.tmAveCharWidth = std::max(1, Round(file.avgCharWidth * xScale_));
  tm.tmMaxCharWidth = std::max(1, Round(file.maxAdvance * xScale_) + boldExtra_);
  tm.tmWeight = choice_.syntheticBold ? std::max<LONG>(logFont_.lfWeight, FW_BOLD) : file.weight;
  tm.tmOverhang = 0;
  tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  tm.tmItalic = (logFont_.lfItalic || file.italic) ? 255 : 0;
  tm.tmUnderlined = logFont_.lfUnderline ? 255 : 0;
  tm.tmStruckOut = logFont_.lfStrikeOut ? 255 : 0;
  tm.tmPitchAndFamily = BYTE(TMPF_VECTOR | TMPF_TRUETYPE | (file.fixedPitch ? 0 : TMPF_FIXED_PITCH) | file.familyBits);
  tm.tmCharSet = charset_;
}

UINT FontInstance::codePage() const { return choice_.file->symbol ? 0 : CodePageForCharset(charset_); }

LineMetrics FontInstance::underline() const {
  const FaceFile& file = *choice_.file;
  int thickness = std::max(1, Round(file.underlineThickness * yScale_));
  int offset = std::max(1, Round(-file.underlinePosition * yScale_) - thickness / 2);
  return {std::min<int>(offset, std::max<LONG>(1, metrics_.tmDescent - thickness)), thickness};
}

LineMetrics FontInstance::strikeout() const {
  const FaceFile& file = *choice_.file;
  int thickness = std::max(1, Round(file.strikeoutSize * yScale_));
  return {-Round(file.strikeoutPosition * yScale_) - thickness / 2, thickness};
}

UINT FontInstance::glyphForCode(UINT code) const {
  const CodePageDecoder& decoder = CodePageDecoder::For(codePage());
  return choice_.file->glyphFor(decoder.toUnicode(code), code);
}

FontInstance* FontInstance::fallbackFor(char32_t unicode) {
  if (unicode < 0x20) return nullptr;  // control characters draw as the missing glyph
  if (auto found = fallbacks_.find(unicode); found != fallbacks_.end()) return found->second.get();
  std::shared_ptr<FontInstance> fallback;
  if (auto face = FallbackFace(logFont_, charset_, unicode); face && face != choice_.file) {
    LOGFONTA linked = logFont_;
    std::memset(linked.lfFaceName, 0, LF_FACESIZE);
    std::memcpy(linked.lfFaceName, face->family.data(), std::min<size_t>(face->family.size(), LF_FACESIZE - 1));
    fallback = Get(linked);
    if (fallback && (fallback.get() == this || fallback->glyphForChar(unicode, 0) == 0)) fallback = nullptr;
  }
  fallbacks_.emplace(unicode, fallback);
  return fallback.get();
}

int FontInstance::advance(UINT glyph) {
  if (auto found = advances_.find(glyph); found != advances_.end()) return found->second;
  FT_Fixed units = 0;
  FT_Get_Advance(choice_.file->face, glyph, FT_LOAD_NO_SCALE, &units);
  int width = Round(units * xScale_) + boldExtra_;
  advances_.emplace(glyph, width);
  return width;
}

ABC FontInstance::abcWidths(UINT glyph) {
  const int width = advance(glyph);
  GlyphOutline shape;
  if (!outline(glyph, shape) || shape.empty()) return {0, width > 0 ? 1u : 0u, width > 0 ? width - 1 : 0};
  GLYPHMETRICS box{};
  BlackBox(shape, box);
  ABC abc;
  abc.abcA = box.gmptGlyphOrigin.x;
  abc.abcB = box.gmBlackBoxX;
  abc.abcC = width - abc.abcA - static_cast<int>(abc.abcB);
  return abc;
}

bool FontInstance::outline(UINT glyph, GlyphOutline& out) {
  out = {};
  FT_Face face = choice_.file->face;
  FT_Set_Transform(face, nullptr, nullptr);
  if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  FT_Outline& source = slot->outline;
  if (choice_.syntheticBold && source.n_points > 0) FT_Outline_Embolden(&source, boldStrengthUnits());
  const double shear = choice_.syntheticItalic ? kObliqueShear / 65536.0 : 0.0;
  out.points.reserve(source.n_points);
  for (int i = 0; i < source.n_points; ++i) {
    const double x = source.points[i].x, y = source.points[i].y;
    out.points.push_back({(x + shear * y) * xScale_, y * yScale_, FT_CURVE_TAG(source.tags[i]) == FT_CURVE_TAG_ON});
  }
  out.contourEnds.assign(source.contours, source.contours + source.n_contours);
  return true;
}

const RenderedGlyph& FontInstance::rendered(UINT glyph) {
  if (auto found = rendered_.find(glyph); found != rendered_.end()) return found->second;
  RenderedGlyph& result = rendered_[glyph];
  FT_Face face = choice_.file->face;
  const FaceFile& file = *choice_.file;
  if (FT_Set_Char_Size(face, std::max<FT_F26Dot6>(1, std::lround(xScale_ * file.unitsPerEm * 64)),
                       std::max<FT_F26Dot6>(1, std::lround(yScale_ * file.unitsPerEm * 64)), 72, 72) != 0) {
    return result;
  }
  FT_Matrix shear{0x10000, kObliqueShear, 0, 0x10000};
  FT_Set_Transform(face, choice_.syntheticItalic ? &shear : nullptr, nullptr);
  const bool mono = logFont_.lfQuality == NONANTIALIASED_QUALITY;
  const FT_Int32 flags = FT_LOAD_NO_BITMAP | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_LIGHT);
  const bool loaded = FT_Load_Glyph(face, glyph, flags) == 0 && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE;
  FT_Set_Transform(face, nullptr, nullptr);
  if (!loaded) return result;
  FT_GlyphSlot slot = face->glyph;
  if (choice_.syntheticBold) FT_Outline_Embolden(&slot->outline, std::lround(boldStrengthUnits() * yScale_ * 64));
  FT_BBox box;
  FT_Outline_Get_CBox(&slot->outline, &box);
  if ((box.xMax - box.xMin) / 64 > kMaxRenderedSide || (box.yMax - box.yMin) / 64 > kMaxRenderedSide) return result;
  if (FT_Render_Glyph(slot, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return result;

  const FT_Bitmap& bitmap = slot->bitmap;
  result.left = slot->bitmap_left;
  result.top = slot->bitmap_top;
  result.width = static_cast<int>(bitmap.width);
  result.height = static_cast<int>(bitmap.rows);
  result.coverage.resize(size_t(result.width) * result.height);
  for (int y = 0; y < result.height; ++y) {
    const unsigned char* row = bitmap.buffer + ptrdiff_t(y) * bitmap.pitch;
    uint8_t* target = result.coverage.data() + size_t(y) * result.width;
    for (int x = 0; x < result.width; ++x) {
      target[x] = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255 : row[x];
    }
  }
  return result;
}

}  // namespace platform::fonts
