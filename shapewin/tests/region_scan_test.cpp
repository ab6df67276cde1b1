#include <gtest/gtest.h>

#include "shapewin/shapewin.h"
#include "testsupport/pixel_model.h"

namespace {

using testsupport::MakeBitmap;
using testsupport::PixelModel;

const COLORREF kMagenta = RGB(255, 0, 255);
const COLORREF kBlue = RGB(0, 0, 200);
const COLORREF kGreen = RGB(0, 180, 0);

struct ScanCase {
  const char* what;
  std::vector<std::string> rows;
  COLORREF key;
  int width;
};

// A pixel is inside when it lies in the scanned columns and differs from the key; columns
// beyond the bitmap count as inside.
bool ModelInside(const PixelModel& model, COLORREF key, int width, int x, int y) {
  if (width < 0) width = model.width();
  if (key == SHAPEWIN_KEY_CORNER) key = model.at(0, 0);
  if (x >= width || y >= model.height()) return false;
  return x >= model.width() || model.at(x, y) != key;
}

TEST(CreateRgnW, MatchesThePixelModel) {
  const ScanCase cases[] = {
      {"corner key", {"mmmm", "mbbm", "mbgm", "mmmm"}, SHAPEWIN_KEY_CORNER, -1},
      {"explicit key keeps the corner", {"bmm", "mmb", "bbb"}, kMagenta, -1},
      {"run reaching the right edge", {"mmbb", "mbbb"}, SHAPEWIN_KEY_CORNER, -1},
      {"single opaque pixel", {"mmm", "mbm", "mmm"}, SHAPEWIN_KEY_CORNER, -1},
      {"width one", {"bbb", "mbb"}, kMagenta, 1},
      {"narrower scan", {"mbbb", "mbmb"}, SHAPEWIN_KEY_CORNER, 3},
      {"wider than the bitmap", {"mm", "mb"}, SHAPEWIN_KEY_CORNER, 4},
      {"holes in a row", {"bmbmbmb"}, kMagenta, -1},
  };
  for (const ScanCase& c : cases) {
    PixelModel model{c.rows, {{'m', kMagenta}, {'b', kBlue}, {'g', kGreen}}};
    HBITMAP bmp = MakeBitmap(model);
    HRGN region = CreateRgnW(nullptr, bmp, c.key, c.width);
    ASSERT_NE(region, nullptr) << c.what;
    for (int y = 0; y <= model.height(); ++y)
      for (int x = 0; x <= model.width() + 2; ++x)
        EXPECT_EQ(PtInRegion(region, x, y) != 0, ModelInside(model, c.key, c.width, x, y))
            << c.what << " at " << x << "," << y;
    DeleteObject(region);
    DeleteObject(bmp);
  }
}

TEST(CreateRgnW, NothingToCutGivesNull) {
  PixelModel plain{{"mmm", "mmm"}, {{'m', kMagenta}}};
  HBITMAP bmp = MakeBitmap(plain);
  EXPECT_EQ(CreateRgn(nullptr, bmp, SHAPEWIN_KEY_CORNER), nullptr);
  EXPECT_EQ(CreateRgnW(nullptr, bmp, kBlue, 0), nullptr);
  EXPECT_EQ(CreateRgn(nullptr, nullptr, kBlue), nullptr);
  DeleteObject(bmp);
}

TEST(CreateRgnW, SingleOpaquePixelIsOneByOne) {
  PixelModel model{{"mmm", "mbm", "mmm"}, {{'m', kMagenta}, {'b', kBlue}}};
  HBITMAP bmp = MakeBitmap(model);
  HRGN region = CreateRgn(nullptr, bmp, SHAPEWIN_KEY_CORNER);
  RECT box{};
  EXPECT_EQ(GetRgnBox(region, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 1);
  EXPECT_EQ(box.top, 1);
  EXPECT_EQ(box.right, 2);
  EXPECT_EQ(box.bottom, 2);
  DeleteObject(region);
  DeleteObject(bmp);
}

}  // namespace
