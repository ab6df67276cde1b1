#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <vector>

#include "platform/gdi.h"
#include "platform/kernel.h"

namespace {

constexpr int kSize = 24;

// A brute-force model: one bool per pixel of a kSize x kSize field.
using Field = std::vector<bool>;

Field FieldOf(HRGN region) {
  Field field(kSize * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) field[y * kSize + x] = PtInRegion(region, x, y);
  return field;
}

HRGN RandomRegion(std::mt19937& random, Field& model) {
  model.assign(kSize * kSize, false);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  int count = random() % 6;
  for (int i = 0; i < count; ++i) {
    int l = random() % kSize, t = random() % kSize;
    int r = l + 1 + random() % (kSize - l), b = t + 1 + random() % (kSize - t);
    HRGN piece = CreateRectRgn(l, t, r, b);
    CombineRgn(region, region, piece, RGN_OR);
    DeleteObject(piece);
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) model[y * kSize + x] = true;
  }
  return region;
}

TEST(Region, CombineMatchesPixelModel) {
  std::mt19937 random(1234);
  struct Mode {
    int mode;
    bool (*apply)(bool, bool);
  };
  const Mode modes[] = {{RGN_AND, [](bool a, bool b) { return a && b; }},
                        {RGN_OR, [](bool a, bool b) { return a || b; }},
                        {RGN_XOR, [](bool a, bool b) { return a != b; }},
                        {RGN_DIFF, [](bool a, bool b) { return a && !b; }},
                        {RGN_COPY, [](bool a, bool) { return a; }}};
  for (int round = 0; round < 200; ++round) {
    Field ma, mb;
    HRGN a = RandomRegion(random, ma), b = RandomRegion(random, mb);
    for (const Mode& m : modes) {
      HRGN result = CreateRectRgn(0, 0, 0, 0);
      int kind = CombineRgn(result, a, b, m.mode);
      Field expected(kSize * kSize);
      int set = 0;
      for (int i = 0; i < kSize * kSize; ++i) set += (expected[i] = m.apply(ma[i], mb[i]));
      ASSERT_EQ(FieldOf(result), expected) << "mode " << m.mode << " round " << round;
      // The reported kind and the box agree with the pixels.
      RECT box;
      ASSERT_EQ(GetRgnBox(result, &box), kind);
      if (set == 0) EXPECT_EQ(kind, NULLREGION);
      else {
        int boxArea = (box.right - box.left) * (box.bottom - box.top);
        EXPECT_EQ(kind, boxArea == set ? SIMPLEREGION : COMPLEXREGION);
      }
      // Canonical bands: the same area built another way is EqualRgn.
      HRGN rebuilt = CreateRectRgn(0, 0, 0, 0);
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
          if (expected[y * kSize + x]) {
            HRGN pixel = CreateRectRgn(x, y, x + 1, y + 1);
            CombineRgn(rebuilt, rebuilt, pixel, RGN_OR);
            DeleteObject(pixel);
          }
      EXPECT_TRUE(EqualRgn(result, rebuilt));
      DeleteObject(rebuilt);
      DeleteObject(result);
    }
    DeleteObject(a);
    DeleteObject(b);
  }
}

TEST(Region, RegionDataRoundTripsByteForByte) {
  HRGN region = CreateEllipticRgn(3, 5, 40, 30);
  HRGN hole = CreateRectRgn(10, 10, 20, 20);
  CombineRgn(region, region, hole, RGN_DIFF);
  DWORD size = GetRegionData(region, 0, nullptr);
  ASSERT_GT(size, 32u);
  std::vector<char> data(size);
  ASSERT_EQ(GetRegionData(region, size, reinterpret_cast<RGNDATA*>(data.data())), size);
  RGNDATAHEADER header;
  std::memcpy(&header, data.data(), sizeof header);
  EXPECT_EQ(header.dwSize, 32u);
  EXPECT_EQ(header.iType, static_cast<DWORD>(RDH_RECTANGLES));
  EXPECT_EQ(header.nRgnSize, header.nCount * 16);
  EXPECT_EQ(size, 32 + header.nCount * 16);
  EXPECT_EQ(header.rcBound.left, 3);
  EXPECT_EQ(header.rcBound.bottom, 30);

  HRGN copy = ExtCreateRegion(nullptr, size, reinterpret_cast<RGNDATA*>(data.data()));
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(EqualRgn(region, copy));
  std::vector<char> again(size);
  ASSERT_EQ(GetRegionData(copy, size, reinterpret_cast<RGNDATA*>(again.data())), size);
  EXPECT_EQ(data, again);
  EXPECT_EQ(GetRegionData(region, size - 1, reinterpret_cast<RGNDATA*>(again.data())), 0u);
  DeleteObject(region);
  DeleteObject(hole);
  DeleteObject(copy);
}

TEST(Region, ExtCreateRegionRejectsInconsistentData) {
  struct Case {
    const char* name;
    DWORD dwSize, iType, nCount, nRgnSize, bufferSize;
  };
  const Case cases[] = {
      {"count beyond buffer", 32, RDH_RECTANGLES, 3, 48, 32 + 32},
      {"huge count", 32, RDH_RECTANGLES, 0x10000000, 0, 32 + 16},
      {"wrong header size", 40, RDH_RECTANGLES, 1, 16, 48},
      {"wrong type", 32, 2, 1, 16, 48},
      {"region size below count", 32, RDH_RECTANGLES, 2, 16, 64},
      {"buffer smaller than header", 32, RDH_RECTANGLES, 0, 0, 31},
  };
  for (const Case& c : cases) {
    std::vector<char> data(std::max<DWORD>(c.bufferSize, 32) + 64, 0);
    RGNDATAHEADER header{c.dwSize, c.iType, c.nCount, c.nRgnSize, {0, 0, 10, 10}};
    std::memcpy(data.data(), &header, sizeof header);
    EXPECT_EQ(ExtCreateRegion(nullptr, c.bufferSize, reinterpret_cast<RGNDATA*>(data.data())), nullptr) << c.name;
  }
}

std::vector<char> RegionData(const std::vector<RECT>& rects) {
  std::vector<char> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  RGNDATAHEADER header{sizeof header, RDH_RECTANGLES, static_cast<DWORD>(rects.size()),
                       static_cast<DWORD>(rects.size() * sizeof(RECT)), {0, 0, 0, 0}};
  std::memcpy(data.data(), &header, sizeof header);
  if (!rects.empty()) std::memcpy(data.data() + sizeof header, rects.data(), rects.size() * sizeof(RECT));
  return data;
}

HRGN FromData(const std::vector<char>& data, const XFORM* xform = nullptr) {
  return ExtCreateRegion(xform, static_cast<DWORD>(data.size()), reinterpret_cast<const RGNDATA*>(data.data()));
}

// Stored rectangles in any order, overlapping or not, give their union (checked pixel by pixel).
TEST(Region, ExtCreateRegionUnitesRectanglesInAnyOrder) {
  std::mt19937 random(99);
  for (int round = 0; round < 200; ++round) {
    std::vector<RECT> rects;
    Field model(kSize * kSize, false);
    for (int i = 0, n = random() % 9; i < n; ++i) {
      int l = random() % kSize, t = random() % kSize;
      RECT r{l, t, l + static_cast<int>(random() % (kSize - l + 1)), t + static_cast<int>(random() % (kSize - t + 1))};
      rects.push_back(r);
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) model[y * kSize + x] = true;
    }
    HRGN region = FromData(RegionData(rects));
    ASSERT_NE(region, nullptr);
    ASSERT_EQ(FieldOf(region), model) << round;
    HRGN rebuilt = CreateRectRgn(0, 0, 0, 0);  // the canonical form of the same area
    for (const RECT& r : rects) {
      HRGN piece = CreateRectRgn(r.left, r.top, r.right, r.bottom);
      CombineRgn(rebuilt, rebuilt, piece, RGN_OR);
      DeleteObject(piece);
    }
    EXPECT_TRUE(EqualRgn(region, rebuilt)) << round;
    DeleteObject(rebuilt);
    DeleteObject(region);
  }
  // 8,000 one-row rectangles stored bottom band first: the same bands as in top-down order.
  std::vector<RECT> falling;
  for (int i = 7999; i >= 0; --i) falling.push_back({i % 5, i, i % 5 + 3, i + 1});
  HRGN region = FromData(RegionData(falling));
  ASSERT_NE(region, nullptr);
  std::vector<RECT> rising(falling.rbegin(), falling.rend());
  HRGN expected = FromData(RegionData(rising));
  EXPECT_TRUE(EqualRgn(region, expected));
  EXPECT_EQ((GetRegionData(region, 0, nullptr) - 32) / 16, 8000u);
  DeleteObject(region);
  DeleteObject(expected);
}

// Coordinates beyond +-2^27 are refused; offsets saturate there instead of overflowing.
TEST(Region, CoordinatesStayInRange) {
  const LONG limit = LONG{1} << 27;
  for (RECT r : {RECT{0, 0, INT_MAX, INT_MAX}, RECT{INT_MIN, 0, 0, 1}, RECT{0, 0, limit + 1, 1}}) {
    SetLastError(0);
    EXPECT_EQ(FromData(RegionData({r})), nullptr) << r.right;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  XFORM shift{1, 0, 0, 1, static_cast<float>(limit), 0};
  EXPECT_EQ(FromData(RegionData({RECT{0, 0, 1, 1}}), &shift), nullptr);
  HRGN edge = FromData(RegionData({RECT{-limit, -limit, limit, limit}}));
  ASSERT_NE(edge, nullptr);

  HRGN region = CreateRectRgn(-10, 0, 10, 10);
  EXPECT_EQ(OffsetRgn(region, limit, 0), SIMPLEREGION);
  RECT box;
  GetRgnBox(region, &box);
  EXPECT_EQ(box.left, limit - 10);
  EXPECT_EQ(box.right, limit);
  EXPECT_EQ(OffsetRgn(region, INT_MAX, INT_MIN), NULLREGION);  // pushed wholly past the edge
  EXPECT_EQ(OffsetRgn(edge, 1, -1), SIMPLEREGION);
  GetRgnBox(edge, &box);
  EXPECT_EQ(box.left, 1 - limit);
  EXPECT_EQ(box.right, limit);
  EXPECT_EQ(box.top, -limit);
  EXPECT_EQ(box.bottom, limit - 1);
  DeleteObject(region);
  DeleteObject(edge);
}

TEST(Region, RowByRowUnionStaysBandedAndLinear) {
  // A checkerboard-like mask of 400 x 300 added run by run, as window shapes are built.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  for (int y = 0; y < 300; ++y)
    for (int x = (y / 7) % 2; x < 400; x += 3) {
      HRGN run = CreateRectRgn(x, y, x + 2, y + 1);
      ASSERT_NE(CombineRgn(region, region, run, RGN_OR), ERROR);
      DeleteObject(run);
    }
  EXPECT_TRUE(PtInRegion(region, 0, 0));
  EXPECT_FALSE(PtInRegion(region, 2, 0));
  EXPECT_TRUE(PtInRegion(region, 1, 7));
  // Rows of one pattern coalesce into one band of 7 rows.
  DWORD size = GetRegionData(region, 0, nullptr);
  EXPECT_LT((size - 32) / 16, 134u * 44);
  DeleteObject(region);
}

// A skin face 4096 pixels wide in one-pixel checks, added run by run: every row is its own
// band of 2048 rectangles, and appending a run does not walk the band.
TEST(Region, WideCheckerboardRowsStayExact) {
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  constexpr int kWidth = 4096, kRows = 48;
  for (int y = 0; y < kRows; ++y)
    for (int x = y % 2; x < kWidth; x += 2) {
      HRGN run = CreateRectRgn(x, y, x + 1, y + 1);
      CombineRgn(region, region, run, RGN_OR);
      DeleteObject(run);
    }
  EXPECT_EQ((GetRegionData(region, 0, nullptr) - 32) / 16, DWORD{kWidth / 2 * kRows});
  for (int y : {0, 1, kRows - 1})
    for (int x : {0, 1, 2, kWidth - 2, kWidth - 1})
      EXPECT_EQ(PtInRegion(region, x, y) != 0, (x + y) % 2 == 0) << x << "," << y;
  RECT box;
  GetRgnBox(region, &box);
  EXPECT_EQ(box.right, kWidth);
  EXPECT_EQ(box.bottom, kRows);
  DeleteObject(region);
}

TEST(Region, ShapesAndQueries) {
  HRGN ellipse = CreateEllipticRgn(0, 0, 20, 10);
  EXPECT_TRUE(PtInRegion(ellipse, 10, 5));
  EXPECT_FALSE(PtInRegion(ellipse, 0, 0));
  EXPECT_FALSE(PtInRegion(ellipse, 19, 9));
  RECT inside{8, 4, 12, 6}, outside{0, 0, 1, 1};
  EXPECT_TRUE(RectInRegion(ellipse, &inside));
  EXPECT_FALSE(RectInRegion(ellipse, &outside));

  const POINT star[] = {{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}};
  HRGN alternate = CreatePolygonRgn(star, 5, ALTERNATE);
  HRGN winding = CreatePolygonRgn(star, 5, WINDING);
  EXPECT_FALSE(PtInRegion(alternate, 10, 10));  // the pentagon in the middle is crossed twice
  EXPECT_TRUE(PtInRegion(winding, 10, 10));
  EXPECT_TRUE(PtInRegion(alternate, 10, 3));

  EXPECT_EQ(OffsetRgn(ellipse, 5, 5), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(ellipse, 15, 10));
  EXPECT_TRUE(SetRectRgn(ellipse, 1, 1, 3, 3));
  RECT box;
  EXPECT_EQ(GetRgnBox(ellipse, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 3);
  EXPECT_EQ(CombineRgn(ellipse, ellipse, nullptr, RGN_AND), ERROR);
  for (HRGN r : {ellipse, alternate, winding}) DeleteObject(r);
}

TEST(Rect, Utilities) {
  RECT a, b, r;
  SetRect(&a, 0, 0, 10, 10);
  SetRect(&b, 5, 5, 15, 15);
  EXPECT_TRUE(IntersectRect(&r, &a, &b));
  EXPECT_TRUE(EqualRect(&r, &(const RECT&)RECT{5, 5, 10, 10}));
  EXPECT_TRUE(UnionRect(&r, &a, &b));
  EXPECT_TRUE(EqualRect(&r, &(const RECT&)RECT{0, 0, 15, 15}));
  RECT far{20, 20, 30, 30};
  EXPECT_FALSE(IntersectRect(&r, &a, &far));
  EXPECT_TRUE(IsRectEmpty(&r));

  struct SubtractCase {
    RECT cut, expected;
    BOOL result;
  };
  const SubtractCase cases[] = {
      {{0, 0, 10, 4}, {0, 4, 10, 10}, TRUE},    // top strip
      {{-5, 6, 20, 20}, {0, 0, 10, 6}, TRUE},   // bottom strip
      {{0, -1, 3, 11}, {3, 0, 10, 10}, TRUE},   // left strip
      {{2, 2, 4, 4}, {0, 0, 10, 10}, TRUE},     // a hole: unchanged
      {{-1, -1, 11, 11}, {0, 0, 0, 0}, FALSE},  // everything
  };
  for (const SubtractCase& c : cases) {
    EXPECT_EQ(SubtractRect(&r, &a, &c.cut), c.result);
    EXPECT_TRUE(EqualRect(&r, &c.expected)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
  r = a;
  InflateRect(&r, 2, -1);
  OffsetRect(&r, 1, 1);
  EXPECT_TRUE(EqualRect(&r, &(const RECT&)RECT{-1, 2, 13, 10}));
  EXPECT_TRUE(PtInRect(&a, POINT{0, 9}));
  EXPECT_FALSE(PtInRect(&a, POINT{10, 5}));
  EXPECT_TRUE(SetRectEmpty(&r));
  EXPECT_TRUE(CopyRect(&r, &a));
  EXPECT_TRUE(EqualRect(&r, &a));
}

}  // namespace
