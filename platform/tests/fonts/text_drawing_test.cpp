// TextOut, ExtTextOut and DrawText drawing onto a DIB section.
#include <gtest/gtest.h>

#include "font_test_support.h"

namespace {

using fonttest::DibCanvas;
using fonttest::SelectedFont;

constexpr uint32_t kWhite = 0xFFFFFF;

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

struct Measured {
  SIZE extent;
  TEXTMETRICA tm;
};

Measured Measure(HDC dc, const char* text) {
  Measured m{};
  GetTextExtentPoint32(dc, text, int(std::strlen(text)), &m.extent);
  GetTextMetrics(dc, &m.tm);
  return m;
}

TEST(TextOut, DrawsAntialiasedInkInsideTheTextBox) {
  DibCanvas canvas(200, 60);
  SelectedFont font(canvas.dc(), -24, "Arial");
  SetBkMode(canvas.dc(), TRANSPARENT);
  SetTextColor(canvas.dc(), RGB(0, 0, 0));
  const char* text = "Lumora Ag";
  const Measured m = Measure(canvas.dc(), text);
  ASSERT_TRUE(TextOut(canvas.dc(), 10, 12, text, int(std::strlen(text))));
  canvas.saveBmp("fonts_textout.bmp");

  const RECT ink = canvas.inkBox();
  EXPECT_TRUE(Inside(ink, {10, 12, 10 + m.extent.cx + 1, 12 + m.tm.tmHeight})) << ink.left << "," << ink.top;
  EXPECT_LE(ink.left, 13);                            // 'L' starts near the pen
  EXPECT_GE(ink.right, 10 + m.extent.cx - 3);        // 'g' ends near the advance
  EXPECT_LE(ink.top, 12 + m.tm.tmInternalLeading + 2);  // capitals reach near the em top
  EXPECT_GT(ink.bottom, 12 + m.tm.tmAscent);          // the descender of 'g'
  bool grey = false;
  for (int y = ink.top; y < ink.bottom && !grey; ++y) {
    for (int x = ink.left; x < ink.right && !grey; ++x) {
      const uint32_t p = canvas.pixel(x, y);
      grey = p != 0 && p != kWhite && (p & 0xFF) == ((p >> 8) & 0xFF);
    }
  }
  EXPECT_TRUE(grey) << "edges are blended, not thresholded";
}

TEST(TextOut, AlignmentMovesTheReferencePoint) {
  const struct {
    UINT align;
    int expectLeft;  // relative to the reference x, in units of the extent: 0 left, -1 right, -1/2 centre
    int denominator;
  } cases[] = {{TA_LEFT | TA_TOP, 0, 1}, {TA_RIGHT | TA_TOP, -1, 1}, {TA_CENTER | TA_TOP, -1, 2}};
  for (const auto& c : cases) {
    DibCanvas canvas(200, 40);
    SelectedFont font(canvas.dc(), -20, "Arial");
    SetBkMode(canvas.dc(), OPAQUE);
    SetBkColor(canvas.dc(), RGB(0, 0, 255));
    SetTextAlign(canvas.dc(), c.align);
    const Measured m = Measure(canvas.dc(), "Text");
    TextOut(canvas.dc(), 100, 5, "Text", 4);
    // The opaque background is exactly the text cell.
    const RECT expected{100 + c.expectLeft * m.extent.cx / c.denominator, 5,
                        100 + c.expectLeft * m.extent.cx / c.denominator + m.extent.cx, 5 + m.tm.tmHeight};
    const RECT ink = canvas.inkBox();
    EXPECT_EQ(ink.left, expected.left) << c.align;
    EXPECT_EQ(ink.right, expected.right) << c.align;
    EXPECT_EQ(ink.top, expected.top) << c.align;
    EXPECT_EQ(ink.bottom, expected.bottom) << c.align;
  }
}

TEST(TextOut, BaselineBottomAndCurrentPosition) {
  DibCanvas canvas(200, 60);
  SelectedFont font(canvas.dc(), -20, "Arial");
  SetBkMode(canvas.dc(), OPAQUE);
  SetBkColor(canvas.dc(), RGB(255, 0, 0));
  const Measured m = Measure(canvas.dc(), "ab");
  SetTextAlign(canvas.dc(), TA_BASELINE);
  TextOut(canvas.dc(), 0, 40, "ab", 2);
  EXPECT_EQ(canvas.inkBox().top, 40 - m.tm.tmAscent);
  EXPECT_EQ(canvas.inkBox().bottom, 40 + m.tm.tmDescent);

  DibCanvas second(200, 60);
  SelectedFont secondFont(second.dc(), -20, "Arial");
  SetBkColor(second.dc(), RGB(255, 0, 0));
  SetTextAlign(second.dc(), TA_UPDATECP | TA_BOTTOM);
  MoveToEx(second.dc(), 7, 50, nullptr);
  TextOut(second.dc(), 0, 0, "ab", 2);  // the coordinates are ignored
  TextOut(second.dc(), 0, 0, "ab", 2);
  POINT position{};
  GetCurrentPositionEx(second.dc(), &position);
  EXPECT_EQ(position.x, 7 + 2 * m.extent.cx);
  EXPECT_EQ(position.y, 50);
  EXPECT_EQ(second.inkBox().bottom, 50);
}

TEST(ExtTextOut, OpaqueRectangleAndClipping) {
  DibCanvas canvas(120, 40);
  SelectedFont font(canvas.dc(), -30, "Arial");
  SetBkMode(canvas.dc(), TRANSPARENT);
  SetBkColor(canvas.dc(), RGB(0, 255, 0));
  const RECT rect{20, 5, 50, 25};
  ASSERT_TRUE(ExtTextOut(canvas.dc(), 10, 0, ETO_OPAQUE | ETO_CLIPPED, &rect, "WWW", 3, nullptr));
  const RECT ink = canvas.inkBox();
  EXPECT_EQ(ink.left, rect.left);
  EXPECT_EQ(ink.top, rect.top);
  EXPECT_EQ(ink.right, rect.right);
  EXPECT_EQ(ink.bottom, rect.bottom);
  int background = 0;
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) background += canvas.pixel(x, y) == 0x00FF00u;
  }
  EXPECT_GT(background, 0) << "green background where no glyph is";

  // Explicit advances place each character.
  DibCanvas spaced(200, 40);
  SelectedFont spacedFont(spaced.dc(), -20, "Arial");
  const INT dx[] = {60, 60, 0};
  ExtTextOut(spaced.dc(), 0, 0, 0, nullptr, "iii", 3, dx);
  EXPECT_GE(spaced.inkBox().right, 120);
  EXPECT_FALSE(ExtTextOut(spaced.dc(), 0, 0, 0, nullptr, nullptr, 3, nullptr));
}

TEST(TextOut, UnderlinedAndDoubleByteText) {
  fonttest::ScopedCodePage japanese(932);
  DibCanvas canvas(200, 60);
  SetBkMode(canvas.dc(), TRANSPARENT);
  HFONT font = CreateFont(-32, 0, 0, 0, FW_NORMAL, FALSE, TRUE, FALSE, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Droid Sans Fallback");
  HGDIOBJ old = SelectObject(canvas.dc(), font);
  const char text[] = "\x93\xfa\x96\x7b";  // 日本 in Shift-JIS
  SIZE size{};
  GetTextExtentPoint32(canvas.dc(), text, 4, &size);
  EXPECT_EQ(size.cx, 64) << "two full-width characters of 32";
  INT width = 0;
  GetCharWidth32(canvas.dc(), 0x93FA, 0x93FA, &width);
  EXPECT_EQ(width, 32);
  TextOut(canvas.dc(), 10, 10, text, 4);
  canvas.saveBmp("fonts_dbcs.bmp");
  TEXTMETRICA tm{};
  GetTextMetrics(canvas.dc(), &tm);
  EXPECT_EQ(tm.tmCharSet, SHIFTJIS_CHARSET);
  const RECT ink = canvas.inkBox();
  EXPECT_GT(ink.right - ink.left, 50);
  // The underline spans the run below the baseline.
  int underlineRow = -1;
  for (int y = 10 + tm.tmAscent; y < 10 + tm.tmHeight && underlineRow < 0; ++y) {
    bool full = true;
    for (int x = 12; x < 10 + size.cx - 2; ++x) full = full && canvas.pixel(x, y) != kWhite;
    if (full) underlineRow = y;
  }
  EXPECT_GE(underlineRow, 0);
  SelectObject(canvas.dc(), old);
  DeleteObject(font);
}

TEST(TextOut, CharactersTheFaceLacksComeFromAFaceThatHasThem) {
  // Japanese text in a Latin face on a Japanese system draws from a face with kanji, as the
  // system's font linking does; glyph outlines stay with the selected face.
  fonttest::ScopedCodePage japanese(932);
  DibCanvas canvas(200, 60);
  SelectedFont font(canvas.dc(), -32, "Arial");
  SetBkMode(canvas.dc(), TRANSPARENT);
  const char text[] = "A\x93\xfa\x96\x7b";  // A, then 日本 in Shift-JIS
  SIZE size{};
  GetTextExtentPoint32(canvas.dc(), text, 5, &size);
  EXPECT_EQ(size.cx, 21 + 64) << "'A' of Arial, two full-width characters of 32";
  RECT rect{0, 0, 200, 60};
  EXPECT_EQ(DrawText(canvas.dc(), text, 5, &rect, DT_CALCRECT | DT_SINGLELINE), size.cy);
  EXPECT_EQ(rect.right, size.cx);
  TextOut(canvas.dc(), 10, 10, text, 5);
  canvas.saveBmp("fonts_linked.bmp");
  // The kanji are drawn, not the missing-glyph box: 本 has ink in the middle of its cell.
  const RECT ink = canvas.inkBox();
  EXPECT_GE(ink.right, 10 + 21 + 60);
  bool centre = false;
  for (int y = 10; y < 10 + size.cy; ++y) centre = centre || canvas.pixel(10 + 21 + 32 + 16, y) != kWhite;
  EXPECT_TRUE(centre);
  GLYPHMETRICS gm;
  MAT2 identity = fonttest::Identity();
  EXPECT_EQ(GetGlyphOutline(canvas.dc(), 0x93FA, GGO_NATIVE, &gm, 0, nullptr, &identity), DWORD(GDI_ERROR));
}

TEST(DrawText, CalcRectMeasuresLinesAndWraps) {
  DibCanvas canvas(10, 10);
  SelectedFont font(canvas.dc(), -16, "Arial");
  const Measured m = Measure(canvas.dc(), "Hello World");
  const LONG line = m.tm.tmHeight;
  const LONG hello = Measure(canvas.dc(), "Hello").extent.cx;
  const LONG world = Measure(canvas.dc(), "World").extent.cx;  // the wider word
  const struct {
    const char* text;
    UINT format;
    LONG width;
    LONG expectRight, expectBottom;
  } cases[] = {
      {"Hello World", DT_SINGLELINE, 5, m.extent.cx, line},
      {"Hello World", DT_WORDBREAK, 60, world, 2 * line},
      {"Hello World", DT_WORDBREAK, 500, m.extent.cx, line},
      {"Hello\nWorld", 0, 500, world, 2 * line},
      {"&Hello", 0, 500, hello, line},
      {"", 0, 500, 0, 0},
  };
  for (const auto& c : cases) {
    RECT rect{5, 7, 5 + c.width, 8};
    const int height = DrawText(canvas.dc(), c.text, -1, &rect, c.format | DT_CALCRECT);
    EXPECT_EQ(height, c.expectBottom) << c.text;
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.top, 7);
    EXPECT_EQ(rect.right, 5 + c.expectRight) << c.text << " " << c.format;
    EXPECT_EQ(rect.bottom, 7 + c.expectBottom) << c.text;
  }
  EXPECT_EQ(canvas.inkBox().right, 0) << "DT_CALCRECT draws nothing";
}

TEST(DrawText, AlignsClipsAndUnderlinesPrefixes) {
  DibCanvas canvas(220, 80);
  SelectedFont font(canvas.dc(), -16, "Arial");
  SetBkMode(canvas.dc(), TRANSPARENT);
  const Measured m = Measure(canvas.dc(), "Centre");
  RECT rect{10, 10, 210, 70};
  const int height = DrawText(canvas.dc(), "Centre", -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  const int top = 10 + (60 - m.tm.tmHeight) / 2;
  EXPECT_EQ(height, top - 10 + m.tm.tmHeight);
  RECT ink = canvas.inkBox();
  const int left = 10 + (200 - m.extent.cx) / 2;
  EXPECT_TRUE(Inside(ink, {left, top, left + m.extent.cx + 1, top + m.tm.tmHeight}));
  EXPECT_LE(std::abs((ink.left + ink.right) / 2 - 110), 2);

  // Clipped to the rectangle unless DT_NOCLIP.
  DibCanvas clipped(100, 40);
  SelectedFont clippedFont(clipped.dc(), -24, "Arial");
  RECT small{0, 0, 30, 40};
  DrawText(clipped.dc(), "WWWWW", -1, &small, DT_SINGLELINE);
  EXPECT_EQ(clipped.inkBox().right, 30);
  DrawText(clipped.dc(), "WWWWW", -1, &small, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(clipped.inkBox().right, 60);

  // "&x" draws a line under x only.
  DibCanvas prefixed(100, 40);
  SelectedFont prefixedFont(prefixed.dc(), -24, "Arial");
  SetBkMode(prefixed.dc(), TRANSPARENT);
  RECT all{0, 0, 100, 40};
  DrawText(prefixed.dc(), "a&bc", -1, &all, DT_SINGLELINE);
  TEXTMETRICA tm{};
  GetTextMetrics(prefixed.dc(), &tm);
  INT widths[3];
  GetCharWidth32(prefixed.dc(), 'a', 'c', widths);
  bool underBChar = false, underC = false;
  for (int y = tm.tmAscent + 1; y < tm.tmHeight; ++y) {
    underBChar = underBChar || prefixed.pixel(widths[0] + widths[1] / 2, y) != kWhite;
    underC = underC || prefixed.pixel(widths[0] + widths[1] + widths[2] / 2, y) != kWhite;
  }
  EXPECT_TRUE(underBChar);
  EXPECT_FALSE(underC);
  prefixed.saveBmp("fonts_drawtext.bmp");
}

}  // namespace
