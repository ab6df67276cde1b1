// GetGlyphOutline: native quadratic records, metrics, matrices and double-byte codes.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

#include "font_test_support.h"

namespace {

using fonttest::DibCanvas;
using fonttest::OutlinePoint;
using fonttest::OutlinePolygon;
using fonttest::ReadOutline;
using fonttest::SelectedFont;

std::string FontFile(const char* family) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcChar8* file = nullptr;
  std::string path;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return path;
}

// The glyph's points as FreeType reads them from the file, in font units.
struct RawOutline {
  std::vector<FT_Vector> points;
  std::vector<bool> onCurve;
  std::vector<int> ends;
  int unitsPerEm = 0;
  UINT glyph = 0;
};

RawOutline LoadRaw(const std::string& path, char32_t character) {
  RawOutline raw;
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) != 0) return raw;
  if (FT_New_Face(library, path.c_str(), 0, &face) == 0) {
    raw.glyph = FT_Get_Char_Index(face, character);
    if (FT_Load_Char(face, character, FT_LOAD_NO_SCALE) == 0) {
      const FT_Outline& o = face->glyph->outline;
      raw.points.assign(o.points, o.points + o.n_points);
      for (int i = 0; i < o.n_points; ++i) raw.onCurve.push_back(FT_CURVE_TAG(o.tags[i]) == FT_CURVE_TAG_ON);
      raw.ends.assign(o.contours, o.contours + o.n_contours);
      raw.unitsPerEm = face->units_per_EM;
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return raw;
}

bool Near(OutlinePoint a, double x, double y) { return std::fabs(a.x - x) < 1e-3 && std::fabs(a.y - y) < 1e-3; }

TEST(GlyphOutline, ContoursOfOAndL) {
  DibCanvas canvas(8, 8);
  SelectedFont font(canvas.dc(), 2048, "Arial");
  auto o = fonttest::ParseOutline(ReadOutline(canvas.dc(), 'O', GGO_NATIVE, nullptr, nullptr));
  ASSERT_EQ(o.size(), 2u);
  const double outer = fonttest::SignedArea(o[0]), inner = fonttest::SignedArea(o[1]);
  EXPECT_LT(outer * inner, 0) << "outer contour and hole run opposite ways";
  EXPECT_GT(std::fabs(outer), std::fabs(inner));

  auto l = fonttest::ParseOutline(ReadOutline(canvas.dc(), 'l', GGO_NATIVE, nullptr, nullptr));
  ASSERT_EQ(l.size(), 1u);
  // A rectangle: start point, then one line record with the other three corners.
  ASSERT_EQ(l[0].records.size(), 1u);
  EXPECT_EQ(l[0].records[0].type, TT_PRIM_LINE);
  EXPECT_EQ(l[0].records[0].points.size(), 3u);
  EXPECT_LT(fonttest::SignedArea(l[0]), 0) << "TrueType outer contours run clockwise (y up)";
}

// Every contour must list the face's own points, rotated to start at an on-curve point, with
// one line record per on-curve run and one qspline record per off-curve run plus the
// on-curve point closing it.
TEST(GlyphOutline, RecordsGroupTheRawPointsOfTheFace) {
  const std::string path = FontFile("Liberation Sans");
  ASSERT_FALSE(path.empty());
  DibCanvas canvas(8, 8);
  SelectedFont font(canvas.dc(), -2048, "Liberation Sans");  // one device unit per font unit
  for (char c : std::string("OgSl&@e8B")) {
    SCOPED_TRACE(c);
    RawOutline raw = LoadRaw(path, c);
    ASSERT_EQ(raw.unitsPerEm, 2048);
    auto polygons = fonttest::ParseOutline(ReadOutline(canvas.dc(), c, GGO_NATIVE, nullptr, nullptr));
    ASSERT_EQ(polygons.size(), raw.ends.size());
    int begin = 0;
    for (size_t k = 0; k < polygons.size(); ++k) {
      const int count = raw.ends[k] - begin + 1;
      int first = 0;
      while (first < count && !raw.onCurve[begin + first]) ++first;
      ASSERT_LT(first, count) << "every contour of these glyphs has an on-curve point";
      auto raw_at = [&](int step) { return begin + (first + step) % count; };
      const OutlinePolygon& polygon = polygons[k];
      EXPECT_TRUE(Near(polygon.start, raw.points[raw_at(0)].x, raw.points[raw_at(0)].y));
      int step = 1;
      WORD previous = 0;
      for (const auto& record : polygon.records) {
        ASSERT_TRUE(record.type == TT_PRIM_LINE || record.type == TT_PRIM_QSPLINE);
        EXPECT_FALSE(record.type == TT_PRIM_LINE && previous == TT_PRIM_LINE) << "line runs are not split";
        for (size_t i = 0; i < record.points.size(); ++i, ++step) {
          const int index = raw_at(step);
          EXPECT_TRUE(Near(record.points[i], raw.points[index].x, raw.points[index].y)) << "point " << step;
          const bool closing = record.type == TT_PRIM_QSPLINE && i + 1 == record.points.size();
          EXPECT_EQ(raw.onCurve[index], record.type == TT_PRIM_LINE || closing) << "point " << step;
        }
        previous = record.type;
      }
      // Only an off-curve run that wraps round closes explicitly at the start point.
      const bool closesAtStart = !raw.onCurve[raw_at(count - 1)];
      EXPECT_EQ(step, count + (closesAtStart ? 1 : 0));
      begin = raw.ends[k] + 1;
    }
  }
}

TEST(GlyphOutline, SizeQueryEqualsTheBytesWritten) {
  DibCanvas canvas(8, 8);
  SelectedFont font(canvas.dc(), 2048, "Times New Roman");
  GLYPHMETRICS gm;
  MAT2 identity = fonttest::Identity();
  const DWORD size = GetGlyphOutline(canvas.dc(), 'g', GGO_NATIVE, &gm, 0, nullptr, &identity);
  ASSERT_NE(size, DWORD(GDI_ERROR));
  ASSERT_GT(size, sizeof(TTPOLYGONHEADER));
  std::vector<uint8_t> buffer(size + 16, 0xAB);
  EXPECT_EQ(GetGlyphOutline(canvas.dc(), 'g', GGO_NATIVE, &gm, size + 16, buffer.data(), &identity), size);
  for (size_t i = size; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0xAB) << "wrote past the outline";
  DWORD cbTotal = 0;
  for (const auto& p : fonttest::ParseOutline({buffer.begin(), buffer.begin() + size})) {
    (void)p;
    ++cbTotal;
  }
  EXPECT_GT(cbTotal, 0u);
  EXPECT_EQ(GetGlyphOutline(canvas.dc(), 'g', GGO_NATIVE, &gm, size - 1, buffer.data(), &identity),
            DWORD(GDI_ERROR));
}

TEST(GlyphOutline, MissingCharactersAndBadCalls) {
  DibCanvas canvas(8, 8);
  SelectedFont font(canvas.dc(), 2048, "Liberation Sans", ANSI_CHARSET);
  GLYPHMETRICS gm;
  MAT2 identity = fonttest::Identity();
  const struct {
    UINT code;
    UINT format;
    bool withMatrix;
    DWORD expected;
  } cases[] = {
      {0x81, GGO_NATIVE, true, DWORD(GDI_ERROR)},    // no character in code page 1252
      {0x3042, GGO_NATIVE, true, DWORD(GDI_ERROR)},  // not a code of this charset
      {0x20000, GGO_METRICS, true, DWORD(GDI_ERROR)},
      {'A', GGO_BITMAP, true, DWORD(GDI_ERROR)},
      {'A', GGO_NATIVE, false, DWORD(GDI_ERROR)},
      {' ', GGO_NATIVE, true, 0},  // a space has no outline
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetGlyphOutline(canvas.dc(), c.code, c.format, &gm, 0, nullptr, c.withMatrix ? &identity : nullptr),
              c.expected)
        << std::hex << c.code;
  }
  EXPECT_EQ(GetGlyphOutline(nullptr, 'A', GGO_NATIVE, &gm, 0, nullptr, &identity), DWORD(GDI_ERROR));
}

TEST(GlyphOutline, MetricsAndMatrix) {
  DibCanvas canvas(8, 8);
  SelectedFont font(canvas.dc(), -2048, "Liberation Sans");
  const RawOutline raw = LoadRaw(FontFile("Liberation Sans"), 'l');
  GLYPHMETRICS gm{};
  MAT2 identity = fonttest::Identity();
  ASSERT_EQ(GetGlyphOutline(canvas.dc(), 'l', GGO_METRICS, &gm, 0, nullptr, &identity), 0u);
  // 'l' is the rectangle (138, 0) - (318, 1484) with advance 455.
  EXPECT_EQ(gm.gmBlackBoxX, 180u);
  EXPECT_EQ(gm.gmBlackBoxY, 1484u);
  EXPECT_EQ(gm.gmptGlyphOrigin.x, 138);
  EXPECT_EQ(gm.gmptGlyphOrigin.y, 1484);
  EXPECT_EQ(gm.gmCellIncX, 455);
  EXPECT_EQ(gm.gmCellIncY, 0);
  ASSERT_EQ(raw.points.size(), 4u);

  MAT2 wide = identity;  // doubles x, as the underline of the text mesh builder asks
  wide.eM11.value = 2;
  auto doubled = fonttest::ParseOutline(ReadOutline(canvas.dc(), 'l', GGO_NATIVE, &gm, &wide));
  ASSERT_EQ(doubled.size(), 1u);
  EXPECT_TRUE(Near(doubled[0].start, 2 * 138, 0));
  EXPECT_EQ(gm.gmBlackBoxX, 360u);
  EXPECT_EQ(gm.gmCellIncX, 910);
}

TEST(GlyphOutline, BezierGivesCubicPiecesThroughTheSameEnds) {
  DibCanvas canvas(8, 8);
  SelectedFont font(canvas.dc(), -2048, "Liberation Sans");
  auto native = fonttest::ParseOutline(ReadOutline(canvas.dc(), 'O', GGO_NATIVE, nullptr, nullptr));
  auto bezier = fonttest::ParseOutline(ReadOutline(canvas.dc(), 'O', GGO_BEZIER, nullptr, nullptr));
  ASSERT_EQ(native.size(), bezier.size());
  for (size_t k = 0; k < native.size(); ++k) {
    ASSERT_EQ(native[k].records.size(), bezier[k].records.size());
    EXPECT_TRUE(Near(bezier[k].start, native[k].start.x, native[k].start.y));
    for (size_t r = 0; r < native[k].records.size(); ++r) {
      const auto& q = native[k].records[r];
      const auto& b = bezier[k].records[r];
      if (q.type == TT_PRIM_LINE) {
        EXPECT_EQ(b.type, TT_PRIM_LINE);
        continue;
      }
      EXPECT_EQ(b.type, TT_PRIM_CSPLINE);
      EXPECT_EQ(b.points.size(), 3 * (q.points.size() - 1));
      EXPECT_TRUE(Near(b.points.back(), q.points.back().x, q.points.back().y));
    }
  }
}

TEST(GlyphOutline, SyntheticBoldAndObliqueWhenTheFamilyLacksThem) {
  // Droid Sans Fallback has a single regular face; Shift-JIS 0x82A0 is HIRAGANA A.
  DibCanvas canvas(8, 8);
  GLYPHMETRICS regular{}, bold{}, oblique{};
  MAT2 identity = fonttest::Identity();
  const struct {
    int weight;
    bool italic;
    GLYPHMETRICS* metrics;
  } styles[] = {{FW_NORMAL, false, &regular}, {FW_BOLD, false, &bold}, {FW_NORMAL, true, &oblique}};
  for (const auto& style : styles) {
    SelectedFont font(canvas.dc(), -256, "Droid Sans Fallback", SHIFTJIS_CHARSET, style.weight, style.italic);
    ASSERT_EQ(GetGlyphOutline(canvas.dc(), 0x82A0, GGO_METRICS, style.metrics, 0, nullptr, &identity), 0u);
  }
  EXPECT_GT(bold.gmBlackBoxX, regular.gmBlackBoxX);
  EXPECT_GT(bold.gmCellIncX, regular.gmCellIncX);
  EXPECT_GT(oblique.gmBlackBoxX, regular.gmBlackBoxX);
  EXPECT_EQ(oblique.gmBlackBoxY, regular.gmBlackBoxY);
  EXPECT_EQ(oblique.gmCellIncX, regular.gmCellIncX);

  // Slanted about the baseline: points move right in proportion to their height.
  std::vector<OutlinePolygon> upright, slanted;
  {
    SelectedFont font(canvas.dc(), -256, "Droid Sans Fallback", SHIFTJIS_CHARSET);
    upright = fonttest::ParseOutline(ReadOutline(canvas.dc(), 0x82A0, GGO_NATIVE, nullptr, nullptr));
  }
  {
    SelectedFont font(canvas.dc(), -256, "Droid Sans Fallback", SHIFTJIS_CHARSET, FW_NORMAL, true);
    slanted = fonttest::ParseOutline(ReadOutline(canvas.dc(), 0x82A0, GGO_NATIVE, nullptr, nullptr));
  }
  ASSERT_EQ(upright.size(), slanted.size());
  ASSERT_FALSE(upright.empty());
  const double shear = (slanted[0].start.x - upright[0].start.x) / upright[0].start.y;
  EXPECT_NEAR(shear, 0.21, 0.03);
  EXPECT_DOUBLE_EQ(slanted[0].start.y, upright[0].start.y);
}

// The same glyph reached by a double-byte code and by its glyph index gives the same records.
void ExpectSameGlyph(HDC dc, UINT code, char32_t unicode) {
  const RawOutline raw = LoadRaw(FontFile("Droid Sans Fallback"), unicode);
  ASSERT_FALSE(raw.points.empty());
  DWORD result = 0;
  auto byCode = ReadOutline(dc, code, GGO_NATIVE, nullptr, nullptr, &result);
  ASSERT_NE(result, DWORD(GDI_ERROR)) << std::hex << code;
  EXPECT_EQ(fonttest::ParseOutline(byCode).size(), raw.ends.size());
  EXPECT_EQ(byCode, ReadOutline(dc, raw.glyph, GGO_NATIVE | GGO_GLYPH_INDEX, nullptr, nullptr));
}

TEST(GlyphOutline, DoubleByteCodesInTheirCodePage) {
  DibCanvas canvas(8, 8);
  {
    // Shift-JIS 0x82A0 is HIRAGANA A (U+3042) under the active code page 932.
    fonttest::ScopedCodePage japanese(932);
    SelectedFont font(canvas.dc(), 2048, "Droid Sans Fallback");
    ExpectSameGlyph(canvas.dc(), 0x82A0, 0x3042);
    char name[LF_FACESIZE];
    GetTextFace(canvas.dc(), LF_FACESIZE, name);
    EXPECT_STREQ(name, "Droid Sans Fallback");
  }
  {
    // A Japanese charset finds a face that covers it, whatever the active code page.
    SelectedFont font(canvas.dc(), 2048, "MS Gothic", SHIFTJIS_CHARSET);
    ExpectSameGlyph(canvas.dc(), 0x82A0, 0x3042);
  }
  {
    // GB2312 0xBABA is U+6C49.
    SelectedFont font(canvas.dc(), 2048, "Droid Sans Fallback", GB2312_CHARSET);
    ExpectSameGlyph(canvas.dc(), 0xBABA, 0x6C49);
  }
}

}  // namespace
