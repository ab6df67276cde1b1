#include <gtest/gtest.h>

#include <cstring>

#include "gdi_test_util.h"
#include "platform/gdi.h"

using gditest::Canvas;

namespace {

constexpr COLORREF kSource = RGB(0xF0, 0x0F, 0xA5);
constexpr COLORREF kDest = RGB(0x3C, 0xC3, 0x55);
constexpr COLORREF kPattern = RGB(0x99, 0x66, 0x0F);

TEST(Raster, NamedOperationsCombinePatternSourceAndDestination) {
  const uint32_t p = kPattern, s = kSource, d = kDest;
  struct Case {
    const char* name;
    DWORD rop;
    uint32_t expected;
  };
  const Case cases[] = {
      {"SRCCOPY", SRCCOPY, s},           {"SRCAND", SRCAND, s & d},
      {"SRCPAINT", SRCPAINT, s | d},     {"SRCINVERT", SRCINVERT, s ^ d},
      {"SRCERASE", SRCERASE, s & ~d},    {"NOTSRCCOPY", NOTSRCCOPY, ~s},
      {"MERGECOPY", MERGECOPY, p & s},   {"PATCOPY", PATCOPY, p},
      {"PATINVERT", PATINVERT, p ^ d},   {"DSTINVERT", DSTINVERT, ~d},
      {"BLACKNESS", BLACKNESS, 0},       {"WHITENESS", WHITENESS, 0xFFFFFF},
      {"MERGEPAINT", MERGEPAINT, ~s | d}, {"NOTSRCERASE", NOTSRCERASE, ~(s | d)},
  };
  Canvas source(4, 4, kSource);
  for (const Case& c : cases) {
    Canvas dest(4, 4, kDest);
    HBRUSH brush = CreateSolidBrush(kPattern);
    HGDIOBJ old = SelectObject(dest.dc(), brush);
    ASSERT_TRUE(BitBlt(dest.dc(), 1, 1, 2, 2, source.dc(), 0, 0, c.rop)) << c.name;
    EXPECT_EQ(dest.at(1, 1), c.expected & 0xFFFFFF) << c.name;
    EXPECT_EQ(dest.at(2, 2), c.expected & 0xFFFFFF) << c.name;
    EXPECT_EQ(dest.at(0, 0), kDest) << c.name;  // outside the block
    EXPECT_EQ(dest.at(3, 3), kDest) << c.name;
    SelectObject(dest.dc(), old);
    DeleteObject(brush);
  }
}

TEST(Raster, MixModesOfPens) {
  struct Case {
    int mode;
    uint32_t expected;
  };
  const uint32_t pen = kPattern, d = kDest;
  const Case cases[] = {{R2_COPYPEN, pen},        {R2_XORPEN, pen ^ d},      {R2_NOT, ~d},
                        {R2_BLACK, 0},            {R2_WHITE, 0xFFFFFF},      {R2_NOP, d},
                        {R2_MASKPEN, pen & d},    {R2_MERGEPEN, pen | d},    {R2_NOTCOPYPEN, ~pen},
                        {R2_MASKPENNOT, pen & ~d}, {R2_NOTXORPEN, ~(pen ^ d)}};
  for (const Case& c : cases) {
    Canvas canvas(8, 3, kDest);
    HPEN p = CreatePen(PS_SOLID, 1, kPattern);
    HGDIOBJ old = SelectObject(canvas.dc(), p);
    SetROP2(canvas.dc(), c.mode);
    MoveToEx(canvas.dc(), 0, 1, nullptr);
    LineTo(canvas.dc(), 8, 1);
    EXPECT_EQ(canvas.at(3, 1), c.expected & 0xFFFFFF) << "mode " << c.mode;
    EXPECT_EQ(canvas.at(3, 0), kDest);
    SelectObject(canvas.dc(), old);
    DeleteObject(p);
  }
}

TEST(Raster, TransfersAreClippedAtEveryEdge) {
  // Blocks hanging over each edge of the destination and reading beyond the source.
  struct Case {
    int x, y, w, h, sx, sy;
  };
  const Case cases[] = {{-3, -3, 6, 6, 0, 0},  {5, 5, 10, 10, 0, 0}, {-100, 2, 200, 2, 0, 0},
                        {2, -100, 2, 200, 0, 0}, {0, 0, 8, 8, -4, -4}, {0, 0, 8, 8, 6, 6}};
  Canvas source(8, 8, kSource);
  for (const Case& c : cases) {
    Canvas dest(8, 8, kDest);
    ASSERT_TRUE(BitBlt(dest.dc(), c.x, c.y, c.w, c.h, source.dc(), c.sx, c.sy, SRCCOPY));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        int sx = x - c.x + c.sx, sy = y - c.y + c.sy;
        bool covered = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h && sx >= 0 && sx < 8 && sy >= 0 && sy < 8;
        ASSERT_EQ(dest.at(x, y), covered ? kSource : kDest) << x << "," << y;
      }
    ASSERT_TRUE(StretchBlt(dest.dc(), c.x, c.y, c.w * 2, c.h * 2, source.dc(), 0, 0, 8, 8, SRCCOPY));
    ASSERT_TRUE(PatBlt(dest.dc(), c.x, c.y, c.w, c.h, WHITENESS));
  }
}

TEST(Raster, ClipRegionsAndOrigins) {
  Canvas canvas(10, 10, kDest);
  HDC dc = canvas.dc();
  EXPECT_EQ(IntersectClipRect(dc, 2, 2, 8, 8), SIMPLEREGION);
  EXPECT_EQ(ExcludeClipRect(dc, 4, 4, 6, 6), COMPLEXREGION);
  RECT box;
  EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.right, 8);
  int saved = SaveDC(dc);
  SetViewportOrgEx(dc, 1, 0, nullptr);
  RECT all{-20, -20, 20, 20};
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  FillRect(dc, &all, white);
  EXPECT_EQ(canvas.at(1, 2), RGB(255, 255, 255));  // device (2, 2)
  EXPECT_EQ(canvas.at(3, 4), CLR_INVALID);         // device (4, 4) is excluded: GetPixel sees the clip too
  POINT p{5, 5};
  LPtoDP(dc, &p, 1);
  EXPECT_EQ(p.x, 6);
  DPtoLP(dc, &p, 1);
  EXPECT_EQ(p.x, 5);
  EXPECT_TRUE(RestoreDC(dc, saved));
  SelectClipRgn(dc, nullptr);
  EXPECT_EQ(canvas.at(1, 1), kDest);
  EXPECT_EQ(canvas.at(7, 7), RGB(255, 255, 255));
  EXPECT_EQ(canvas.at(4, 4), kDest);
  EXPECT_EQ(canvas.at(8, 8), kDest);
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 10);
  EXPECT_EQ(SetMapMode(dc, MM_ANISOTROPIC), 0);
  EXPECT_EQ(GetMapMode(dc), MM_TEXT);
}

TEST(Raster, StretchModesAndMirroring) {
  Canvas source(2, 1);
  SetPixel(source.dc(), 0, 0, RGB(255, 0, 0));
  SetPixel(source.dc(), 1, 0, RGB(0, 0, 255));
  Canvas dest(8, 2);
  ASSERT_TRUE(StretchBlt(dest.dc(), 0, 0, 8, 2, source.dc(), 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(dest.at(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(dest.at(3, 1), RGB(255, 0, 0));
  EXPECT_EQ(dest.at(4, 0), RGB(0, 0, 255));
  ASSERT_TRUE(StretchBlt(dest.dc(), 7, 0, -8, 2, source.dc(), 0, 0, 2, 1, SRCCOPY));  // mirrored
  EXPECT_EQ(dest.at(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(dest.at(7, 0), RGB(255, 0, 0));
  EXPECT_EQ(SetStretchBltMode(dest.dc(), HALFTONE), BLACKONWHITE);
  ASSERT_TRUE(StretchBlt(dest.dc(), 0, 0, 8, 2, source.dc(), 0, 0, 2, 1, SRCCOPY));
  COLORREF middle = dest.at(4, 0);  // between the two: a blend
  EXPECT_GT(GetRValue(middle), 0);
  EXPECT_GT(GetBValue(middle), 0);
  EXPECT_EQ(dest.at(0, 0), RGB(255, 0, 0));
}

TEST(Raster, TransparentAndAlphaBlend) {
  Canvas source(2, 2, RGB(255, 0, 255));
  SetPixel(source.dc(), 1, 1, RGB(10, 20, 30));
  Canvas dest(4, 4, kDest);
  ASSERT_TRUE(TransparentBlt(dest.dc(), 0, 0, 4, 4, source.dc(), 0, 0, 2, 2, RGB(255, 0, 255)));
  EXPECT_EQ(dest.at(0, 0), kDest);
  EXPECT_EQ(dest.at(3, 3), RGB(10, 20, 30));

  Canvas white(2, 2, RGB(255, 255, 255));
  Canvas black(2, 2, RGB(0, 0, 0));
  BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
  ASSERT_TRUE(AlphaBlend(black.dc(), 0, 0, 2, 2, white.dc(), 0, 0, 2, 2, half));
  EXPECT_EQ(black.at(0, 0), RGB(128, 128, 128));
  // Per-pixel alpha: a premultiplied half-transparent red over white.
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 1, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(dib, nullptr);
  *static_cast<uint32_t*>(bits) = 0x80800000;  // A=128, R=128
  HDC dibDc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dibDc, dib);
  BLENDFUNCTION perPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ASSERT_TRUE(AlphaBlend(white.dc(), 0, 0, 1, 1, dibDc, 0, 0, 1, 1, perPixel));
  EXPECT_EQ(white.at(0, 0), RGB(255, 127, 127));
  EXPECT_FALSE(AlphaBlend(white.dc(), 0, 0, 1, 1, dibDc, 0, 0, 2, 2, perPixel));  // source out of bounds
  SelectObject(dibDc, old);
  DeleteDC(dibDc);
  DeleteObject(dib);
}

TEST(Raster, MonochromeConversions) {
  Canvas colour(2, 1, RGB(0, 0, 0));
  SetPixel(colour.dc(), 1, 0, RGB(200, 10, 10));
  HDC monoDc = CreateCompatibleDC(nullptr);
  HBITMAP mono = CreateBitmap(2, 1, 1, 1, nullptr);
  HGDIOBJ old = SelectObject(monoDc, mono);
  // Colour -> monochrome: the source's background colour becomes white.
  SetBkColor(colour.dc(), RGB(200, 10, 10));
  BitBlt(monoDc, 0, 0, 2, 1, colour.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(monoDc, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(monoDc, 1, 0), RGB(255, 255, 255));
  // Monochrome -> colour: black takes the text colour, white the background colour.
  Canvas target(2, 1);
  SetTextColor(target.dc(), RGB(1, 2, 3));
  SetBkColor(target.dc(), RGB(4, 5, 6));
  BitBlt(target.dc(), 0, 0, 2, 1, monoDc, 0, 0, SRCCOPY);
  EXPECT_EQ(target.at(0, 0), RGB(1, 2, 3));
  EXPECT_EQ(target.at(1, 0), RGB(4, 5, 6));
  BYTE bits[2];
  EXPECT_EQ(GetBitmapBits(mono, sizeof bits, bits), 2);
  EXPECT_EQ(bits[0], 0x40);
  SelectObject(monoDc, old);
  DeleteObject(mono);
  DeleteDC(monoDc);
}

TEST(Gdi, ObjectsSelectionAndDeletion) {
  Canvas canvas(4, 4);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HGDIOBJ old = SelectObject(canvas.dc(), brush);
  EXPECT_EQ(old, GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_BRUSH), brush);
  EXPECT_FALSE(DeleteObject(brush));  // still selected
  EXPECT_FALSE(DeleteObject(canvas.bitmap()));
  SelectObject(canvas.dc(), old);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(brush));
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));  // stock objects survive
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), static_cast<DWORD>(OBJ_PEN));
  LOGBRUSH lb;
  EXPECT_EQ(GetObject(GetStockObject(GRAY_BRUSH), sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbColor, RGB(128, 128, 128));
  BITMAP bm;
  EXPECT_EQ(GetObject(canvas.bitmap(), sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 4);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(bm.bmWidthBytes, 16);
  // A bitmap is in one memory DC at a time.
  HDC other = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectObject(other, canvas.bitmap()), nullptr);
  DeleteDC(other);
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
  EXPECT_NE(GetSysColorBrush(COLOR_WINDOW), nullptr);
}

TEST(Gdi, DeviceCapsFollowTheDisplaySetting) {
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(screen, PLANES), 1);
  PlatformSetDisplayMetrics(800, 600, 16, 120);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 16);
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 800);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 120);
  PlatformSetDisplayMetrics(1024, 768, 32, 96);
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
  HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  EXPECT_NE(display, nullptr);
  DeleteDC(display);
  EXPECT_EQ(CreateDC("PRINTER", nullptr, nullptr, nullptr), nullptr);
}

TEST(Draw, ShapesStayInsideTheirBoxes) {
  Canvas canvas(20, 20, RGB(0, 0, 0));
  HDC dc = canvas.dc();
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HPEN green = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
  HGDIOBJ oldBrush = SelectObject(dc, red), oldPen = SelectObject(dc, green);
  Rectangle(dc, 2, 2, 8, 8);
  EXPECT_EQ(canvas.at(2, 2), RGB(0, 255, 0));
  EXPECT_EQ(canvas.at(7, 7), RGB(0, 255, 0));
  EXPECT_EQ(canvas.at(5, 5), RGB(255, 0, 0));
  EXPECT_EQ(canvas.at(8, 8), RGB(0, 0, 0));
  Ellipse(dc, 10, 10, 20, 20);
  EXPECT_EQ(canvas.at(15, 15), RGB(255, 0, 0));
  EXPECT_EQ(canvas.at(10, 10), RGB(0, 0, 0));
  EXPECT_EQ(canvas.at(15, 10), RGB(0, 255, 0));
  RoundRect(dc, -5, -5, 30, 1, 4, 4);  // over the edges: nothing outside is touched (sanitizers)
  Arc(dc, -10, -10, 40, 40, 0, 0, 0, 0);
  const POINT triangle[] = {{0, 19}, {19, 19}, {10, 12}};
  Polygon(dc, triangle, 3);
  EXPECT_EQ(canvas.at(10, 17), RGB(255, 0, 0));
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(red);
  DeleteObject(green);

  RECT frame{1, 11, 6, 16};
  FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(canvas.at(1, 11), RGB(255, 255, 255));
  EXPECT_EQ(canvas.at(3, 13), RGB(0, 0, 0));
  InvertRect(dc, &frame);
  EXPECT_EQ(canvas.at(3, 13), RGB(255, 255, 255));
  DrawFocusRect(dc, &frame);
  DrawFocusRect(dc, &frame);
  EXPECT_EQ(canvas.at(1, 11), RGB(0, 0, 0));

  HPEN dashed = CreatePen(PS_DASH, 1, RGB(0, 0, 255));
  oldPen = SelectObject(dc, dashed);
  PatBlt(dc, 0, 0, 20, 1, BLACKNESS);
  MoveToEx(dc, 0, 0, nullptr);
  LineTo(dc, 20, 0);
  EXPECT_EQ(canvas.at(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(canvas.at(19, 0), RGB(0, 0, 0));  // in the gap of the first dash
  SelectObject(dc, oldPen);
  DeleteObject(dashed);
}

TEST(Draw, HatchAndPatternBrushes) {
  Canvas canvas(8, 8, RGB(0, 0, 0));
  HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, RGB(255, 0, 0));
  RECT all{0, 0, 8, 8};
  SetBkMode(canvas.dc(), TRANSPARENT);
  FillRect(canvas.dc(), &all, hatch);
  EXPECT_EQ(canvas.at(0, 4), RGB(255, 0, 0));
  EXPECT_EQ(canvas.at(0, 3), RGB(0, 0, 0));
  SetBkMode(canvas.dc(), OPAQUE);
  SetBkColor(canvas.dc(), RGB(0, 0, 255));
  FillRect(canvas.dc(), &all, hatch);
  EXPECT_EQ(canvas.at(0, 3), RGB(0, 0, 255));
  DeleteObject(hatch);

  const BYTE rows[4] = {0x40, 0, 0x80, 0};  // 2 x 2 monochrome: (1,0) white and (0,1) white
  HBITMAP tile = CreateBitmap(2, 2, 1, 1, rows);
  HBRUSH pattern = CreatePatternBrush(tile);
  SetTextColor(canvas.dc(), RGB(10, 10, 10));
  SetBkColor(canvas.dc(), RGB(250, 250, 250));
  FillRect(canvas.dc(), &all, pattern);
  EXPECT_EQ(canvas.at(0, 0), RGB(10, 10, 10));
  EXPECT_EQ(canvas.at(1, 0), RGB(250, 250, 250));
  EXPECT_EQ(canvas.at(2, 1), RGB(250, 250, 250));
  DeleteObject(pattern);
  DeleteObject(tile);
}

}  // namespace
