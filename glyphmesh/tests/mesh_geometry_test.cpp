/*
 * Sends whole text requests through GlyphmeshGenerate and measures the meshes left in the
 * request's slots. Each test fills a request with MakeRequest, demands a return value of 1 and
 * only then reads the slots. Areas and normals come from shadedSlots; closedness and volume come
 * from weldedSlots, because pairing edges needs faces that share vertex numbers. The font is
 * checked first in every test, so a missing one is reported as such and not as bad geometry.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "glyphmesh/glyphmesh.h"
#include "test_support.h"

namespace glyphmesh {
namespace {

using test::MakeRequest;
using test::RequestSettings;

// CapArea compares y with ==, so these planes come from CapY instead of being written as 0 and
// 0.7. For 0.7f the front plane lands at about 1.2e-8, not at 0.
const float kFrontY = test::CapY(0.7f, true);
const float kBackY = test::CapY(0.7f, false);

// Front and back caps each cover exactly the glyph's filled area, holes left open.
TEST(MeshGeometry, CapAreasEqualTheFilledAreaOfTheGlyph) {
  struct Case {
    const char* face;
    const char* letters;
    int smoothness;
    // Bit 4 is also passed to GlyphFilledArea as its bold argument, so the reference outline has
    // the same weight as the mesh.
    int flags;
  } const cases[] = {
      {test::kLiberationSans, "ABOPQRabdegopq8%@&", 2, 0},
      {test::kLiberationSans, "BOg", 0, 0},
      {test::kLiberationSans, "BOg", 4, 0},
      {test::kLiberationSans, "ABOe", 2, 4},
      {test::kLiberationSerif, "ABOPag&", 2, 0},
      {test::kDejaVuSans, "ABOPag&", 3, 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(test::FontInstalled(c.face)) << c.face << " is installed by scripts/setup";
    for (const char* letter = c.letters; *letter; ++letter) {
      SCOPED_TRACE(std::string(c.face) + " '" + *letter + "' smoothness " + std::to_string(c.smoothness));
      auto request = MakeRequest({.text = std::string(1, *letter), .face = c.face, .style = 1,
                                  .smoothness = c.smoothness, .flags = c.flags});
      ASSERT_EQ(GlyphmeshGenerate(request.get()), 1);
      // The 5 must equal the default size in RequestSettings, which the request above leaves
      // unchanged; the area grows with its square.
      const auto expected =
          test::GlyphFilledArea(c.face, static_cast<unsigned char>(*letter), 5, c.smoothness, c.flags & 4);
      ASSERT_GT(expected.exact, 0);
      // The bound covers flattening the curves, and 0.2 percent covers the rest: an area of 10 may
      // be off by 0.02 beyond the bound.
      const double tolerance = expected.flatteningBound + 0.002 * expected.exact;
      const MeshSlot& slot = request->shadedSlots[0];
      // The front cap faces -y and the back cap +y. CapArea skips faces that wind the other way,
      // so a reversed cap measures 0 and fails.
      EXPECT_NEAR(test::CapArea(slot, kFrontY, -1), expected.exact, tolerance);
      EXPECT_NEAR(test::CapArea(slot, kBackY, +1), expected.exact, tolerance);
    }
  }
}

// Every profile with caps closes the glyph: each edge of the welded mesh is used twice,
// once each way, and the faces wind outward.
TEST(MeshGeometry, ClosedMeshesAreWatertightWithOutwardFaces) {
  ASSERT_TRUE(test::FontInstalled(test::kLiberationSans)) << "fonts-liberation is installed by scripts/setup";
  // Styles 10 and 11 stay out of this loop: they have no caps, as TubeStylesHaveNoCaps checks.
  for (int style = 0; style <= 9; ++style) {
    for (const char* text : {"O", "g", "&", "W", "%", "i"}) {
      SCOPED_TRACE("style " + std::to_string(style) + " '" + text + "'");
      auto request = MakeRequest({.text = text, .style = style, .smoothness = 2});
      ASSERT_EQ(GlyphmeshGenerate(request.get()), 1);
      std::string problem;
      EXPECT_TRUE(test::Watertight(request->weldedSlots[0], &problem)) << problem;
      // A mesh turned inside out still pairs all its edges, so only the sign of the volume shows
      // that the faces wind outward.
      EXPECT_GT(test::SignedVolume(request->weldedSlots[0]), 0);
      EXPECT_TRUE(test::Watertight(request->weldedSlots[1], &problem)) << problem;
    }
  }
}

// Vertex normals are unit vectors on the outer side of the faces that use them, for every
// style, including out-of-range settings, flat bevels and no depth.
TEST(MeshGeometry, NormalsAreUnitAndPointOutward) {
  ASSERT_TRUE(test::FontInstalled(test::kLiberationSans)) << "fonts-liberation is installed by scripts/setup";
  std::vector<RequestSettings> cases;
  for (int style = 0; style <= 11; ++style) cases.push_back({.text = "Ob", .style = style, .smoothness = 3});
  cases.push_back({.text = "Ob", .style = 5, .smoothness = 0, .bevel = 0});
  cases.push_back({.text = "Ob", .style = 0, .bevel = 0});
  cases.push_back({.text = "Ob", .style = 1, .depth = 0});
  cases.push_back({.text = "Ob", .style = 7, .depth = 0, .bevel = 0});
  cases.push_back({.text = "Ob", .style = 42, .smoothness = 99});
  cases.push_back({.text = "Ob", .style = -7, .smoothness = -3});
  for (const RequestSettings& s : cases) {
    SCOPED_TRACE("style " + std::to_string(s.style) + " smoothness " + std::to_string(s.smoothness) + " bevel " +
                 std::to_string(s.bevel) + " depth " + std::to_string(s.depth));
    auto request = MakeRequest(s);
    ASSERT_EQ(GlyphmeshGenerate(request.get()), 1);
    ASSERT_EQ(request->charCount, 2);
    for (int slot = 0; slot < 4; ++slot) {
      const auto v = test::Vertices(request->shadedSlots[slot]);
      const auto n = test::Normals(request->shadedSlots[slot]);
      // Faces index both arrays with the same numbers below, so a mismatch has to stop the test
      // here.
      ASSERT_EQ(v.size(), n.size());
      ASSERT_FALSE(v.empty());
      for (const Vector3& normal : n) ASSERT_NEAR(Length(normal), 1.0, 1e-4);
      int inward = 0, faces = 0;
      for (const Face& f : test::Faces(request->shadedSlots[slot])) {
        const Vector3 geometric = Cross(Subtract(v[f.b], v[f.a]), Subtract(v[f.c], v[f.a]));
        // This length is twice the face's area. Faces below 5e-8 are skipped, as rounding could
        // decide which way they point.
        if (Length(geometric) < 1e-7) continue;
        ++faces;
        // The sum of the three normals has the same direction as their average, so no division is
        // needed. A dot product of exactly 0 counts as inward.
        if (Dot(geometric, Add(Add(n[f.a], n[f.b]), n[f.c])) <= 0) ++inward;
      }
      // Without a bevel every face is right; a bevel folds over itself where a concave
      // corner meets an edge shorter than the bevel, and only there.
      if (s.style == 1 || (s.style == 0 && s.bevel == 0)) {
        EXPECT_EQ(inward, 0) << "of " << faces;
      } else {
        // At most one face in fifty may be inward: 2 of 100 passes (100 <= 100), 3 of 100 fails
        // (150 > 100).
        EXPECT_LE(inward * 50, faces);
      }
    }
  }
}

TEST(MeshGeometry, TubeStylesHaveNoCaps) {
  ASSERT_TRUE(test::FontInstalled(test::kLiberationSans)) << "fonts-liberation is installed by scripts/setup";
  for (int style : {10, 11}) {
    auto request = MakeRequest({.text = "O", .style = style, .smoothness = 2});
    ASSERT_EQ(GlyphmeshGenerate(request.get()), 1);
    EXPECT_EQ(test::CapArea(request->shadedSlots[0], kFrontY, -1), 0);
    // Without this an empty mesh would pass, since it has no cap area either.
    EXPECT_GT(request->shadedSlots[0].faces.length, 0);
  }
}

// Style 5 gives the front-most and back-most wall vertices the normals of the caps.
TEST(MeshGeometry, RoundedProfileTakesCapNormalsAtItsEdges) {
  ASSERT_TRUE(test::FontInstalled(test::kLiberationSans)) << "fonts-liberation is installed by scripts/setup";
  auto request = MakeRequest({.text = "I", .style = 5, .smoothness = 2});
  ASSERT_EQ(GlyphmeshGenerate(request.get()), 1);
  const auto v = test::Vertices(request->shadedSlots[0]);
  const auto n = test::Normals(request->shadedSlots[0]);
  int front = 0, back = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i].y == kFrontY) {
      ++front;
      EXPECT_NEAR(n[i].y, -1, 1e-6);
    }
    // Only vertices whose normal is exactly +1 are counted, so the last check needs at least as
    // many of them as there are front vertices.
    if (v[i].y == kBackY && n[i].y == 1) ++back;
  }
  // The normal check in the loop runs only for vertices found in the front plane; this count keeps
  // it from passing because none were found.
  EXPECT_GT(front, 8);
  EXPECT_GE(back, front);
}

}  // namespace
}  // namespace glyphmesh
