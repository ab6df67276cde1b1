// Font creation, resolution and metrics on Liberation Sans (units per em 2048, win ascent 1854,
// win descent 434, line gap beyond them 67, average width 1208; the advance widths of Arial).
#include <gtest/gtest.h>

#include "font_test_support.h"

namespace {

using fonttest::DibCanvas;
using fonttest::SelectedFont;

std::string FaceOf(HDC dc) {
  char name[LF_FACESIZE] = {};
  EXPECT_GT(GetTextFace(dc, LF_FACESIZE, name), 0);
  return name;
}

TEST(FontResolution, WindowsNamesResolveToMetricCompatibleFaces) {
  const struct {
    const char* requested;
    const char* face;
  } cases[] = {
      {"Arial", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
      {"Liberation Sans", "Liberation Sans"},
  };
  DibCanvas canvas(8, 8);
  for (const auto& c : cases) {
    SelectedFont font(canvas.dc(), -16, c.requested);
    ASSERT_NE(font.font(), nullptr) << c.requested;
    EXPECT_EQ(FaceOf(canvas.dc()), c.face) << c.requested;
  }
}

TEST(FontResolution, MissingFaceFallsBackToATrueTypeFace) {
  DibCanvas canvas(8, 8);
  SelectedFont font(canvas.dc(), -16, "No Such Face Anywhere");
  ASSERT_NE(font.font(), nullptr);
  EXPECT_FALSE(FaceOf(canvas.dc()).empty());
  TEXTMETRICA tm{};
  ASSERT_TRUE(GetTextMetrics(canvas.dc(), &tm));
  EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
  GLYPHMETRICS gm;
  MAT2 identity = fonttest::Identity();
  EXPECT_NE(GetGlyphOutline(canvas.dc(), 'A', GGO_NATIVE, &gm, 0, nullptr, &identity), DWORD(GDI_ERROR));
}

TEST(FontResolution, GetTextFaceReportsSizeAndTruncates) {
  DibCanvas canvas(8, 8);
  SelectedFont font(canvas.dc(), -16, "Arial");
  EXPECT_EQ(GetTextFace(canvas.dc(), 0, nullptr), int(sizeof("Liberation Sans")));
  char shortName[5];
  EXPECT_EQ(GetTextFace(canvas.dc(), sizeof shortName, shortName), 5);
  EXPECT_STREQ(shortName, "Libe");
  EXPECT_EQ(GetTextFace(nullptr, 5, shortName), 0);
}

TEST(FontObject, GetObjectGivesTheLogFontItWasMadeFrom) {
  LOGFONTA in{};
  in.lfHeight = -21;
  in.lfWeight = FW_BOLD;
  in.lfItalic = 1;
  in.lfUnderline = 1;
  in.lfCharSet = ANSI_CHARSET;
  std::strcpy(in.lfFaceName, "Arial");
  HFONT font = CreateFontIndirect(&in);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(GetObjectType(font), DWORD(OBJ_FONT));
  EXPECT_EQ(GetObject(font, 0, nullptr), int(sizeof(LOGFONTA)));
  LOGFONTA out{};
  EXPECT_EQ(GetObject(font, sizeof out, &out), int(sizeof out));
  EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_EQ(CreateFontIndirect(nullptr), nullptr);
}

TEST(TextMetrics, LiberationSansAtSeveralSizes) {
  // Negative heights give the em height, positive ones the cell height (ascent + descent).
  const struct {
    int height;
    LONG ascent, descent, internalLeading, externalLeading, aveCharWidth;
  } cases[] = {
      {-12, 11, 3, 2, 0, 7},             // 1854*12/2048 = 10.9; 434*12/2048 = 2.5
      {-16, 14, 3, 1, 1, 9},             // 14.5 -> 14, 3.4 -> 3
      {-32, 29, 7, 4, 1, 19},            // 28.97, 6.78
      {16, 13, 3, 2, 0, 8},              // cell 16: em 14.32, ascent 12.96
      {2048, 1660, 388, 215, 60, 1081},  // the outline size of the text mesh builder
  };
  DibCanvas canvas(8, 8);
  for (const auto& c : cases) {
    SelectedFont font(canvas.dc(), c.height, "Liberation Sans");
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetrics(canvas.dc(), &tm));
    SCOPED_TRACE(c.height);
    EXPECT_EQ(tm.tmAscent, c.ascent);
    EXPECT_EQ(tm.tmDescent, c.descent);
    EXPECT_EQ(tm.tmHeight, c.ascent + c.descent);
    EXPECT_EQ(tm.tmInternalLeading, c.internalLeading);
    EXPECT_EQ(tm.tmExternalLeading, c.externalLeading);
    EXPECT_EQ(tm.tmAveCharWidth, c.aveCharWidth);
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);
    EXPECT_EQ(tm.tmPitchAndFamily & (TMPF_TRUETYPE | TMPF_VECTOR | TMPF_FIXED_PITCH),
              TMPF_TRUETYPE | TMPF_VECTOR | TMPF_FIXED_PITCH);
    EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
  }
}

TEST(TextMetrics, StyleFlagsAndFixedPitch) {
  DibCanvas canvas(8, 8);
  {
    SelectedFont font(canvas.dc(), -16, "Liberation Sans", ANSI_CHARSET, FW_BOLD, true);
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetrics(canvas.dc(), &tm));
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_NE(tm.tmItalic, 0);
  }
  {
    SelectedFont font(canvas.dc(), -16, "Courier New");
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetrics(canvas.dc(), &tm));
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "the bit is set for variable pitch";
    EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, FF_MODERN);
  }
}

TEST(TextExtent, LiberationSansStrings) {
  // Advances: H 1479, e 1139, l 455, o 1139, space 569, W 1933, r 682, d 1139 (of 2048);
  // each rounds to whole pixels on its own.
  const struct {
    int height;
    const char* text;
    LONG width;
  } cases[] = {
      {-16, "Hello", 12 + 9 + 4 + 4 + 9},
      {-12, "Hello", 9 + 7 + 3 + 3 + 7},
      {-32, "Hello", 23 + 18 + 7 + 7 + 18},
      {-16, "Hello World", 38 + 4 + 15 + 9 + 5 + 4 + 9},
      {-16, "", 0},
  };
  DibCanvas canvas(8, 8);
  for (const auto& c : cases) {
    SelectedFont font(canvas.dc(), c.height, "Liberation Sans");
    TEXTMETRICA tm{};
    GetTextMetrics(canvas.dc(), &tm);
    SIZE size{-1, -1};
    ASSERT_TRUE(GetTextExtentPoint32(canvas.dc(), c.text, int(std::strlen(c.text)), &size));
    EXPECT_EQ(size.cx, c.width) << c.height << " " << c.text;
    EXPECT_EQ(size.cy, tm.tmHeight);
  }
}

TEST(TextExtent, WidthParameterScalesHorizontally) {
  DibCanvas canvas(8, 8);
  SIZE natural{}, narrow{};
  {
    SelectedFont font(canvas.dc(), 16, "Liberation Sans");
    GetTextExtentPoint32(canvas.dc(), "WWWWWWWWWW", 10, &natural);
  }
  {
    SelectedFont font(canvas.dc(), 16, "Liberation Sans", DEFAULT_CHARSET, FW_NORMAL, false, 3);
    TEXTMETRICA tm{};
    GetTextMetrics(canvas.dc(), &tm);
    EXPECT_EQ(tm.tmAveCharWidth, 3);
    GetTextExtentPoint32(canvas.dc(), "WWWWWWWWWW", 10, &narrow);
    EXPECT_EQ(narrow.cy, natural.cy);
  }
  EXPECT_LT(narrow.cx * 2, natural.cx);
}

TEST(CharWidths, AgreeWithExtentsAndAbcWidths) {
  DibCanvas canvas(8, 8);
  SelectedFont font(canvas.dc(), -16, "Liberation Sans");
  INT widths['z' - 'A' + 1];
  ABC abc['z' - 'A' + 1];
  ASSERT_TRUE(GetCharWidth32(canvas.dc(), 'A', 'z', widths));
  ASSERT_TRUE(GetCharABCWidths(canvas.dc(), 'A', 'z', abc));
  for (int c = 'A'; c <= 'z'; ++c) {
    const char text[1] = {char(c)};
    SIZE size{};
    GetTextExtentPoint32(canvas.dc(), text, 1, &size);
    EXPECT_EQ(widths[c - 'A'], size.cx) << char(c);
    EXPECT_EQ(abc[c - 'A'].abcA + int(abc[c - 'A'].abcB) + abc[c - 'A'].abcC, size.cx) << char(c);
    EXPECT_GT(abc[c - 'A'].abcB, 0u) << char(c);
  }
  EXPECT_EQ(widths['W' - 'A'], 15);
  EXPECT_FALSE(GetCharWidth32(canvas.dc(), 'z', 'A', widths));
  EXPECT_FALSE(GetCharABCWidths(canvas.dc(), 'A', 'B', nullptr));
}

TEST(CharWidths, AbcOfTheOutlineFontMatchesTheOutline) {
  // The text mesh builder places glyphs with the ABC widths of a cell-height 2048 font.
  DibCanvas canvas(8, 8);
  SelectedFont font(canvas.dc(), 2048, "Arial");
  ABC abc{};
  ASSERT_TRUE(GetCharABCWidths(canvas.dc(), 'l', 'l', &abc));
  GLYPHMETRICS gm{};
  MAT2 identity = fonttest::Identity();
  ASSERT_NE(GetGlyphOutline(canvas.dc(), 'l', GGO_METRICS, &gm, 0, nullptr, &identity), DWORD(GDI_ERROR));
  EXPECT_EQ(abc.abcA, gm.gmptGlyphOrigin.x);
  EXPECT_EQ(abc.abcB, gm.gmBlackBoxX);
  EXPECT_EQ(abc.abcA + int(abc.abcB) + abc.abcC, gm.gmCellIncX);
  // 455 units at 2048 / 2288 of the em.
  EXPECT_EQ(gm.gmCellIncX, 407);
}

TEST(TextAlign, SetReturnsThePreviousAlignment) {
  DibCanvas canvas(8, 8);
  EXPECT_EQ(GetTextAlign(canvas.dc()), UINT(TA_LEFT | TA_TOP));
  EXPECT_EQ(SetTextAlign(canvas.dc(), TA_CENTER | TA_BASELINE), UINT(TA_LEFT | TA_TOP));
  EXPECT_EQ(GetTextAlign(canvas.dc()), UINT(TA_CENTER | TA_BASELINE));
  EXPECT_EQ(SetTextAlign(nullptr, TA_LEFT), UINT(GDI_ERROR));
}

TEST(FontErrors, CallsOnInvalidDCsFail) {
  TEXTMETRICA tm;
  SIZE size;
  INT width;
  EXPECT_FALSE(GetTextMetrics(nullptr, &tm));
  EXPECT_FALSE(GetTextExtentPoint32(nullptr, "a", 1, &size));
  EXPECT_FALSE(GetCharWidth32(nullptr, 'a', 'a', &width));
  EXPECT_FALSE(TextOut(nullptr, 0, 0, "a", 1));
  RECT rect{0, 0, 10, 10};
  EXPECT_EQ(DrawText(nullptr, "a", 1, &rect, 0), 0);
}

}  // namespace

namespace {

TEST(StockFonts, DefaultAndStockFontsAreTrueType) {
  fonttest::DibCanvas canvas(8, 8);
  TEXTMETRICA tm{};
  ASSERT_TRUE(GetTextMetrics(canvas.dc(), &tm)) << "a new DC has a font";
  EXPECT_GT(tm.tmHeight, 0);
  for (int index : {SYSTEM_FONT, DEFAULT_GUI_FONT, ANSI_VAR_FONT, ANSI_FIXED_FONT, OEM_FIXED_FONT}) {
    HGDIOBJ stock = GetStockObject(index);
    ASSERT_NE(stock, nullptr) << index;
    EXPECT_EQ(GetObjectType(stock), DWORD(OBJ_FONT));
    LOGFONTA logFont{};
    EXPECT_EQ(GetObject(stock, sizeof logFont, &logFont), int(sizeof logFont));
    HGDIOBJ old = SelectObject(canvas.dc(), stock);
    ASSERT_TRUE(GetTextMetrics(canvas.dc(), &tm));
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE) << index;
    SelectObject(canvas.dc(), old);
    DeleteObject(stock);
    EXPECT_EQ(GetObjectType(stock), DWORD(OBJ_FONT)) << "stock objects stay";
  }
}

}  // namespace

namespace {

std::string NameAt(const std::vector<uint8_t>& buffer, LPSTR offset) {
  const auto at = reinterpret_cast<size_t>(offset);
  if (at == 0 || at >= buffer.size()) return {};
  return reinterpret_cast<const char*>(buffer.data() + at);
}

TEST(OutlineTextMetrics, RecordAndNamesOfTheOutlineFont) {
  fonttest::DibCanvas canvas(8, 8);
  SelectedFont font(canvas.dc(), -2048, "Arial");  // one device unit per font unit
  const UINT size = GetOutlineTextMetrics(canvas.dc(), 0, nullptr);
  ASSERT_GT(size, sizeof(OUTLINETEXTMETRICA));
  std::vector<uint8_t> buffer(size);
  auto* otm = reinterpret_cast<OUTLINETEXTMETRICA*>(buffer.data());
  ASSERT_EQ(GetOutlineTextMetrics(canvas.dc(), size, otm), size);
  EXPECT_EQ(otm->otmSize, size);
  EXPECT_EQ(otm->otmEMSquare, 2048u);
  EXPECT_EQ(otm->otmTextMetrics.tmAscent, 1854);
  EXPECT_EQ(otm->otmTextMetrics.tmDescent, 434);
  EXPECT_EQ(otm->otmMacAscent, 1854);
  EXPECT_EQ(otm->otmMacDescent, -434);
  EXPECT_EQ(otm->otmItalicAngle, 0);
  EXPECT_GT(otm->otmsUnderscoreSize, 0);
  EXPECT_LT(otm->otmsUnderscorePosition, 0);
  EXPECT_EQ(NameAt(buffer, otm->otmpFamilyName), "Liberation Sans");
  EXPECT_EQ(NameAt(buffer, otm->otmpStyleName), "Regular");

  // A record without room for the names keeps the numbers and leaves the names out.
  OUTLINETEXTMETRICA bare{};
  EXPECT_EQ(GetOutlineTextMetrics(canvas.dc(), sizeof bare, &bare), UINT(sizeof bare));
  EXPECT_EQ(bare.otmpFamilyName, nullptr);
  EXPECT_EQ(bare.otmEMSquare, 2048u);
  EXPECT_EQ(GetOutlineTextMetrics(canvas.dc(), 8, &bare), 0u);
}

}  // namespace
