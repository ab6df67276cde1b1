/*
 * Tests the steps from font outline records to finished contours, then pushes damaged records
 * through the whole mesh build. The Glyph helper reads a real letter and runs RunOutlineStage,
 * leaving a context whose sibling and child lists the stage tests walk. The record, merge and
 * subdivision tests use small hand-made input instead, so the expected counts and areas can be
 * worked out on paper. The last test fetches a glyph's raw bytes, alters them and hands them to
 * WalkOutlineData and BuildGlyphMesh.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <cmath>
#include <cstring>

#include "contour_merge.h"
#include "contour_tree.h"
#include "glyph_generator.h"
#include "platform/gdi.h"
#include "glyph_outline_reader.h"
#include "outline_stage.h"
#include "platform/gdi_text.h"
#include "test_support.h"

namespace glyphmesh {
namespace {

using test::kLiberationSans;

// Shoelace sum in x and y, with the modulo joining the last point to the first. Counter-clockwise
// is positive, so a clockwise square of side 2 gives -4. The products are formed in double to keep
// digits that float would drop.
double SignedArea(const ContourNode& c) {
  double a = 0;
  for (int i = 0; i < c.count(); ++i) {
    const Vector3 &u = c.points[i], &v = c.points[(i + 1) % c.count()];
    a += double(u.x) * v.y - double(u.y) * v.x;
  }
  return a / 2;
}

// Takes one character through reading and the outline stage in its constructor. The stage's result
// is kept in ok, which tests check before they walk the contours; the context stays with the
// object so they can do so.
struct Glyph {
  GlyphContext context;
  OutlineFont font;
  bool ok = false;

  Glyph(unsigned code, int smoothness, int underline = 0, const char* face = kLiberationSans) {
    context.settings.Reset();
    context.settings.charCode = int32_t(code);
    context.settings.size = 5;
    context.settings.smoothness = smoothness;
    context.settings.underline = underline;
    context.settings.weight = 100;
    context.settings.SetFaceName(face);
    RawOutline outline;
    ReadGlyphOutline(font, context.settings, outline);
    // Set before the stage runs, so it holds a value even when the glyph has no contours. The
    // space test relies on that.
    context.advanceB = outline.b;
    ok = RunOutlineStage(context, outline);
  }
  // Follows only the top sibling list; holes hang below firstChild and are not counted.
  int TopLevel() const {
    int n = 0;
    for (ContourNode* c = context.first; c; c = c->next) ++n;
    return n;
  }
};

TEST(OutlineStage, LetterOHasAClockwiseOuterAndACounterClockwiseHole) {
  ASSERT_TRUE(test::FontInstalled(kLiberationSans)) << "fonts-liberation is installed by scripts/setup";
  Glyph o('O', 2);
  ASSERT_TRUE(o.ok);
  ASSERT_EQ(o.TopLevel(), 1);
  const ContourNode* outer = o.context.first;
  ASSERT_NE(outer->firstChild, nullptr);
  EXPECT_EQ(outer->firstChild->next, nullptr);
  // The stored flag and the area computed from the points are checked separately, so a flag that
  // disagrees with the real point order is caught.
  EXPECT_EQ(outer->clockwise, 1);
  EXPECT_LT(SignedArea(*outer), 0);
  EXPECT_EQ(outer->firstChild->clockwise, 0);
  EXPECT_GT(SignedArea(*outer->firstChild), 0);
  // No edge is longer than one model unit and every point has its offset vector.
  for (const ContourNode* c : std::vector<const ContourNode*>{outer, outer->firstChild}) {
    ASSERT_EQ(c->offsets.size(), c->points.size());
    for (int i = 0; i < c->count(); ++i) {
      EXPECT_LE(Length(Subtract(c->points[(i + 1) % c->count()], c->points[i])), 1.0 + 1e-6);
      // A straight run gives an offset of length 1 and a corner a longer one, so only rounding may
      // take it below 1.
      EXPECT_GE(Length(c->offsets[i]), 0.999);
    }
  }
}

TEST(OutlineStage, SmoothnessSetsTheSamplesPerCurve) {
  ASSERT_TRUE(test::FontInstalled(kLiberationSans)) << "fonts-liberation is installed by scripts/setup";
  Glyph chords('O', 0), smooth('O', 4);
  ASSERT_TRUE(chords.ok && smooth.ok);
  // With smoothness + 1 steps per curve, this compares one step with five. Only a factor of two is
  // asked for, because cutting long edges can add points to both outlines.
  EXPECT_LT(chords.context.first->count() * 2, smooth.context.first->count());
}

TEST(OutlineStage, SpaceAndMissingCodesHaveNoContours) {
  ASSERT_TRUE(test::FontInstalled(kLiberationSans)) << "fonts-liberation is installed by scripts/setup";
  // The underline is asked for on purpose: a space must give no contour even then. Its advanceB is
  // still checked, at half the size of 5.
  Glyph space(' ', 2, 2);
  EXPECT_FALSE(space.ok);
  EXPECT_FLOAT_EQ(space.context.advanceB, 2.5f);
  Glyph missing(0x8140, 2);  // a double-byte code the face lacks
  EXPECT_FALSE(missing.ok);
}

TEST(OutlineStage, UnderlineSpansTheGlyphWidenedByTenPercentEachSide) {
  ASSERT_TRUE(test::FontInstalled(kLiberationSans)) << "fonts-liberation is installed by scripts/setup";
  Glyph plain('H', 2), underlined('H', 2, 2);
  ASSERT_TRUE(plain.ok && underlined.ok);
  // Top-level contours are enough for the extent, since a hole lies inside its outer contour. The
  // start values are far outside any glyph of size 5, so the first point replaces them.
  auto range = [](const Glyph& g, float& lo, float& hi, float& bottom) {
    lo = 1e9f, hi = -1e9f, bottom = 1e9f;
    for (ContourNode* top = g.context.first; top; top = top->next) {
      for (const Vector3& p : top->points) {
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
        bottom = std::min(bottom, p.y);
      }
    }
  };
  float lo, hi, bottom, ulo, uhi, ubottom;
  range(plain, lo, hi, bottom);
  range(underlined, ulo, uhi, ubottom);
  // The underline stays a contour of its own because it does not touch the H; if they overlapped,
  // merging would join them and the count would not rise.
  EXPECT_EQ(underlined.TopLevel(), plain.TopLevel() + 1);
  // If the H ran from 0.4 to 3.2, its width of 2.8 would put the underline at 0.12 to 3.48.
  EXPECT_NEAR(ulo, lo - 0.1 * (hi - lo), 1e-3);
  EXPECT_NEAR(uhi, hi + 0.1 * (hi - lo), 1e-3);
  EXPECT_LT(ubottom, bottom);
}

TEST(WalkOutlineData, MalformedRecordsEndTheWalk) {
  // One polygon: a start point and a line record claiming more points than it holds.
  uint8_t data[16 + 4 + 8] = {};
  TTPOLYGONHEADER header{sizeof data, TT_POLYGON_TYPE, {}};
  std::memcpy(data, &header, sizeof header);
  // The record claims 50 points, which is 400 bytes, but only 8 bytes follow its 4-byte head.
  const uint16_t record[2] = {TT_PRIM_LINE, 50};
  std::memcpy(data + 16, record, sizeof record);
  const auto polygons = WalkOutlineData(data, sizeof data, 2);
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(polygons[0].size(), 1u);  // only the closing start point
  // A header whose size runs past the data is not read at all.
  header.cb = 4096;
  std::memcpy(data, &header, sizeof header);
  EXPECT_TRUE(WalkOutlineData(data, sizeof data, 2).empty());
  // Three bytes cannot hold even the 16-byte polygon header.
  EXPECT_TRUE(WalkOutlineData(data, 3, 2).empty());
}

// The points go up the left side and down the right, which is clockwise, the direction of an outer
// contour. There must be one link per point, and the orientation is worked out only once the
// points are in place.
ContourNode* MakeSquare(ContourPool& pool, ContourNode*& first, float x0, float y0, float side) {
  ContourNode* c = pool.Create();
  c->points = {{x0, y0, 0}, {x0, y0 + side, 0}, {x0 + side, y0 + side, 0}, {x0 + side, y0, 0}};
  c->links.assign(4, ContourLink{});
  c->UpdateOrientation();
  AppendSibling(first, c);
  return c;
}

TEST(ContourMerge, OverlappingContoursBecomeTheirUnion) {
  struct Case {
    const char* name;
    std::vector<std::array<float, 3>> squares;
    int contours;
    // Area of the union. Two squares of side 2 sharing a 1 by 1 corner give 4 + 4 - 1 = 7. In the
    // row of three, each neighbouring pair shares 1 by 1.5, so 12 - 3 = 9; the first and third
    // only touch.
    double area;
  } const cases[] = {
      {"two overlapping", {{0, 0, 2}, {1, 1, 2}}, 1, 7},
      {"apart", {{0, 0, 1}, {3, 3, 1}}, 2, 2},
      {"three in a row", {{0, 0, 2}, {1, 0.5f, 2}, {2, 1, 2}}, 1, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContourPool pool;
    ContourNode* first = nullptr;
    for (const auto& s : c.squares) MakeSquare(pool, first, s[0], s[1], s[2]);
    MergeOverlappingContours(pool, first);
    FlattenContours(first);
    int count = 0;
    double area = 0;
    // Clockwise contours have negative signed area, so subtracting adds them up, while a
    // counter-clockwise hole would reduce the total.
    for (ContourNode* n = first; n; n = n->next, ++count) area -= SignedArea(*n);
    EXPECT_EQ(count, c.contours);
    EXPECT_NEAR(area, c.area, 1e-5);
  }
}

// Edges are cut into pieces of at most one unit, unless a contour would then pass the point
// cap: a huge contour gets longer, equal pieces instead of millions of points.
TEST(ContourTree, SubdivisionIsCappedPerContour) {
  struct Case {
    float side;
    // Side 10 gives 4 x 10 points; side 2.5 needs three pieces per edge, so 12. Side 1e6 would
    // need four million points without the cap. At 3e38 the coordinates still fit a float, but the
    // perimeter and squared lengths do not.
    size_t points;  // 0: at most the cap, at least half of it
  } const cases[] = {{10, 40}, {2.5f, 12}, {1e6f, 0}, {3e38f, 0}};
  for (const Case& c : cases) {
    ContourNode square;
    square.points = {{0, 0, 0}, {0, c.side, 0}, {c.side, c.side, 0}, {c.side, 0, 0}};
    SubdivideContour(square);
    if (c.points) {
      EXPECT_EQ(square.points.size(), c.points) << c.side;
    } else {
      EXPECT_LE(square.points.size(), size_t(kMaxContourPoints)) << c.side;
      EXPECT_GE(square.points.size(), size_t(kMaxContourPoints / 2)) << c.side;
    }
    // Links run parallel to the points, so subdivision has to grow both together.
    EXPECT_EQ(square.links.size(), square.points.size());
  }
}

TEST(ContourTree, OffsetVectorsPointLeftAndLengthenAtCorners) {
  // Straight run to the right: the offset points up (left of travel), length 1.
  Vector3 o = OffsetVector({-1, 0, 0}, {0, 0, 0}, {1, 0, 0});
  EXPECT_NEAR(o.x, 0, 1e-6);
  EXPECT_NEAR(o.y, 1, 1e-6);
  // A right-angle corner gives sqrt(2).
  o = OffsetVector({-1, 0, 0}, {0, 0, 0}, {0, -1, 0});
  // Travel turns from right to down. Left of the first edge is (0, 1) and left of the second is
  // (1, 0); the offset that keeps distance 1 from both is (1, 1).
  EXPECT_NEAR(Length(o), std::sqrt(2.0), 1e-5);
  // A contour that turns straight back, or repeats its point, gives no NaN.
  for (const Vector3& v : {OffsetVector({1, 0, 0}, {0, 0, 0}, {1, 0, 0}), OffsetVector({0, 0, 0}, {0, 0, 0}, {1, 0, 0})}) {
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
  }
}

}  // namespace
}  // namespace glyphmesh

namespace glyphmesh {
namespace {

// Fetches the raw outline records of one glyph. The first GetGlyphOutline call has no buffer and
// returns the size needed, the second fills the vector. An error or an empty outline gives an
// empty vector, which the caller must check.
std::vector<uint8_t> OutlineBytes(unsigned code) {
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFont(2048, 0, 0, 0, 100, 0, 0, 0, 1, OUT_TT_ONLY_PRECIS, 0, 0, 0, test::kLiberationSans);
  HGDIOBJ old = SelectObject(dc, font);
  MAT2 identity{};
  identity.eM11.value = identity.eM22.value = 1;
  GLYPHMETRICS metrics;
  const DWORD bytes = GetGlyphOutline(dc, code, GGO_NATIVE, &metrics, 0, nullptr, &identity);
  std::vector<uint8_t> data(bytes == GDI_ERROR ? 0 : bytes);
  if (!data.empty()) GetGlyphOutline(dc, code, GGO_NATIVE, &metrics, bytes, data.data(), &identity);
  // The old font goes back first, because GDI does not delete an object that is still selected
  // into a device context.
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  return data;
}

// Damaged outline data (bytes changed at random, fixed seed) runs through every stage:
// the result is either no geometry or a mesh of finite numbers with valid indices.
TEST(GlyphPipeline, MutatedOutlineDataGivesFiniteMeshes) {
  ASSERT_TRUE(test::FontInstalled(test::kLiberationSans)) << "fonts-liberation is installed by scripts/setup";
  std::mt19937 random(20240611);
  for (unsigned code : {unsigned('B'), unsigned('&')}) {
    const std::vector<uint8_t> original = OutlineBytes(code);
    ASSERT_FALSE(original.empty());
    for (int round = 0; round < 120; ++round) {
      SCOPED_TRACE(round);
      std::vector<uint8_t> data = original;
      // One to four writes. They may hit the same byte or put back the value it had, so a round
      // can leave the data unchanged.
      const int changes = 1 + int(random() % 4);
      for (int k = 0; k < changes; ++k) data[random() % data.size()] = uint8_t(random());
      // Every tenth round also cuts the data short, to anything from 0 bytes to one less than the
      // full length.
      if (round % 10 == 0) data.resize(random() % data.size());
      GlyphContext context;
      context.settings.Reset();
      context.settings.charCode = int32_t(code);
      context.settings.size = 5;
      context.settings.depth = 0.7f;
      context.settings.bevelWidth = 0.05f;
      context.settings.smoothness = 1;
      // The 120 rounds go through styles 0 to 11 ten times for each letter.
      context.settings.profileStyle = int32_t(round % 12);
      RawOutline outline;
      outline.polygons = WalkOutlineData(data.data(), data.size(), 1);
      bool internalError = false;
      // The outcome is not asserted, since damaged data may give no geometry. What counts is the
      // state left in the context; with empty arrays the loops below have nothing to check.
      BuildGlyphMesh(context, outline, &internalError);
      const auto count = static_cast<int32_t>(context.vertices.size());
      // The loop reads the normals by vertex index, so the sizes must agree before it starts.
      ASSERT_EQ(context.normals.size(), context.vertices.size());
      for (size_t i = 0; i < context.vertices.size(); ++i) {
        const Vector3 &v = context.vertices[i], &n = context.normals[i];
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        ASSERT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z));
      }
      for (const Face& f : context.faces) {
        ASSERT_TRUE(f.a >= 0 && f.b >= 0 && f.c >= 0 && f.a < count && f.b < count && f.c < count);
      }
    }
  }
}

}  // namespace
}  // namespace glyphmesh
