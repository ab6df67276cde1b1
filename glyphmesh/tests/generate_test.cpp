#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>
#include <set>
#include <tuple>
#include <algorithm>

#include "glyphmesh/glyphmesh.h"
#include "platform/codepage.h"
#include "platform/gdi.h"
#include "platform/gdi_text.h"
#include "test_support.h"

namespace glyphmesh {
namespace {

using test::MakeRequest;
using test::RequestSettings;

bool Fonts() { return test::FontInstalled(test::kLiberationSans); }

float MinX(const MeshSlot& s) {
  float m = 1e30f;
  for (const Vector3& v : test::Vertices(s)) m = std::min(m, v.x);
  return m;
}
float MaxX(const MeshSlot& s) {
  float m = -1e30f;
  for (const Vector3& v : test::Vertices(s)) m = std::max(m, v.x);
  return m;
}

TEST(GlyphmeshGenerate, WrongKindLeavesTheRecordUntouchedAndTheErrorStays) {
  ASSERT_TRUE(Fonts()) << "fonts-liberation is installed by scripts/setup";
  auto request = MakeRequest({.text = "AB"});
  ASSERT_EQ(GlyphmeshGenerate(request.get()), 1);
  for (int kind : {0, 1, 3, -1}) {
    request->kind = kind;
    std::vector<uint8_t> before(sizeof(TextMeshRequest));
    std::memcpy(before.data(), request.get(), before.size());
    EXPECT_EQ(GlyphmeshGenerate(request.get()), 16);
    EXPECT_EQ(std::memcmp(before.data(), request.get(), before.size()), 0);
    EXPECT_EQ(GlyphmeshGetLastError(), TEXTMESH_ERR_KIND);
  }
  EXPECT_EQ(GlyphmeshGenerate(nullptr), 16);
  request->kind = TEXTMESH_KIND_MESH;
  EXPECT_EQ(GlyphmeshGenerate(request.get()), 1);
  EXPECT_EQ(GlyphmeshGetLastError(), TEXTMESH_ERR_KIND);  // a success does not reset it
}

TEST(GlyphmeshGenerate, EmptyTextEmptiesEverySlot) {
  ASSERT_TRUE(Fonts()) << "fonts-liberation is installed by scripts/setup";
  auto request = MakeRequest({.text = "AB"});
  ASSERT_EQ(GlyphmeshGenerate(request.get()), 1);
  std::memset(request->text, 0, sizeof request->text);
  EXPECT_EQ(GlyphmeshGenerate(request.get()), 1);
  EXPECT_EQ(GlyphmeshGetLastError(), TEXTMESH_ERR_EMPTY);
  EXPECT_EQ(request->charCount, 0);
  for (int i = 0; i < TextMeshRequest::kSlotsPerArray; ++i) {
    for (const MeshSlot* s : {&request->shadedSlots[i], &request->weldedSlots[i]}) {
      EXPECT_EQ(s->vertices.length, 0);
      EXPECT_EQ(s->normals.length, 0);
      EXPECT_EQ(s->faces.length, 0);
    }
  }
}

TEST(GlyphmeshGenerate, CharactersAreCentredAndTheLineToo) {
  ASSERT_TRUE(Fonts()) << "fonts-liberation is installed by scripts/setup";
  auto request = MakeRequest({.text = "AB"});
  ASSERT_EQ(GlyphmeshGenerate(request.get()), 1);
  ASSERT_EQ(request->charCount, 2);
  for (int c = 0; c < 2; ++c) {
    const MeshSlot& local = request->shadedSlots[2 * c];
    ASSERT_GT(local.vertices.length, 0);
    EXPECT_NEAR(MinX(local) + MaxX(local), 0, 1e-4);
    EXPECT_FLOAT_EQ(local.boxMax[0], MaxX(local));
    EXPECT_FLOAT_EQ(local.boxMin[0], MinX(local));
    EXPECT_FLOAT_EQ(request->weldedSlots[2 * c].boxMax[0], local.boxMax[0]);
  }
  const MeshSlot &a = request->shadedSlots[1], &b = request->shadedSlots[3];
  EXPECT_LT(MaxX(a), MinX(b) + 0.5f);  // side by side
  EXPECT_LT(MinX(a), MinX(b));
  EXPECT_NEAR(MinX(a) + MaxX(b), 0, 1e-4);
  for (const MeshSlot* s : std::vector<const MeshSlot*>{&a, &b, &request->weldedSlots[1], &request->weldedSlots[3]}) {
    EXPECT_FLOAT_EQ(s->boxMin[0], MinX(a));
    EXPECT_FLOAT_EQ(s->boxMax[0], MaxX(b));
    EXPECT_EQ(std::memcmp(s->boxMax, a.boxMax, sizeof a.boxMax), 0);
    EXPECT_EQ(std::memcmp(s->boxMin, a.boxMin, sizeof a.boxMin), 0);
  }
  // Front cap at y = 0.7 - depth, back cap at y = 0.7, z up with the baseline at 0.
  EXPECT_FLOAT_EQ(a.boxMin[1], test::CapY(0.7f, true));
  EXPECT_FLOAT_EQ(a.boxMax[1], test::CapY(0.7f, false));
  EXPECT_NEAR(a.boxMin[1], 0.0f, 1e-6);
  EXPECT_NEAR(a.boxMin[2], -0.03f, 1e-5);  // the chamfer reaches 0.03 past the baseline
  EXPECT_GT(a.boxMax[2], 3.0f);
}

TEST(GlyphmeshGenerate, SpacesMissingCodesAndLongLinesGiveValidResults) {
  ASSERT_TRUE(Fonts()) << "fonts-liberation is installed by scripts/setup";
  struct Case {
    const char* text;
    int charCount;
    std::vector<int> emptyCharacters;
  } const cases[] = {
      {" ", 1, {0}},
      {"   ", 3, {0, 1, 2}},
      {" A", 2, {0}},
      {"A\x7f\x01", 3, {1, 2}},
      {"0123456789012345678901234567890123456789", 30, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto request = MakeRequest({.text = c.text});
    ASSERT_EQ(GlyphmeshGenerate(request.get()), 1);
    EXPECT_EQ(request->charCount, c.charCount);
    float lineMin = 1e30f, lineMax = -1e30f;
    for (int ch = 0; ch < request->charCount; ++ch) {
      const bool empty = std::find(c.emptyCharacters.begin(), c.emptyCharacters.end(), ch) != c.emptyCharacters.end();
      const MeshSlot& local = request->shadedSlots[2 * ch];
      EXPECT_EQ(local.vertices.length == 0, empty) << ch;
      if (empty) {
        for (int k = 0; k < 3; ++k) EXPECT_EQ(local.boxMax[k] - local.boxMin[k], 0.0f);
      } else {
        lineMin = std::min(lineMin, MinX(request->weldedSlots[2 * ch + 1]));
        lineMax = std::max(lineMax, MaxX(request->weldedSlots[2 * ch + 1]));
      }
    }
    if (lineMin < lineMax) {
      EXPECT_NEAR(lineMin + lineMax, 0, 1e-3);
    }
  }
}

// Sizes outside the usable range build as the nearest size in it; depths and bevels that
// are not finite numbers refuse the request; nothing takes longer than a usable size.
TEST(GlyphmeshGenerate, HostileSettingsAreClampedOrRefused) {
  ASSERT_TRUE(Fonts()) << "fonts-liberation is installed by scripts/setup";
  auto extent = [](int size) {
    auto request = MakeRequest({.text = "I", .size = size});
    EXPECT_EQ(GlyphmeshGenerate(request.get()), 1);
    EXPECT_EQ(request->charCount, 1);
    return std::pair{MaxX(request->shadedSlots[0]) - MinX(request->shadedSlots[0]),
                     request->shadedSlots[0].vertices.length};
  };
  const auto largest = extent(200), smallest = extent(1);
  EXPECT_GT(largest.first, 50 * smallest.first);
  for (int size : {20000, 6000, INT32_MAX}) EXPECT_EQ(extent(size), largest) << size;
  for (int size : {0, -5, INT32_MIN}) EXPECT_EQ(extent(size), smallest) << size;

  const float bad[] = {NAN, INFINITY, -INFINITY};
  for (float value : bad) {
    for (bool depth : {true, false}) {
      auto request = MakeRequest({.text = "AB", .depth = depth ? value : 0.7f, .bevel = depth ? 0.05f : value});
      EXPECT_EQ(GlyphmeshGenerate(request.get()), 1);
      EXPECT_EQ(request->charCount, 0);
      EXPECT_EQ(request->shadedSlots[0].vertices.length, 0);
      EXPECT_EQ(GlyphmeshGetLastError(), TEXTMESH_ERR_SETTINGS);
    }
  }
}

TEST(GlyphmeshGenerate, ASpaceAdvancesByHalfTheSize) {
  ASSERT_TRUE(Fonts()) << "fonts-liberation is installed by scripts/setup";
  auto request = MakeRequest({.text = "I I", .size = 8});
  ASSERT_EQ(GlyphmeshGenerate(request.get()), 1);
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFont(2048, 0, 0, 0, 100, 0, 0, 0, 1, OUT_TT_ONLY_PRECIS, 0, 0, 0, test::kLiberationSans);
  HGDIOBJ old = SelectObject(dc, font);
  ABC abc{};
  ASSERT_TRUE(GetCharABCWidths(dc, 'I', 'I', &abc));
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  const double advanceI = (abc.abcA + double(abc.abcB) + abc.abcC) * 8 / 2048;
  EXPECT_NEAR(MinX(request->shadedSlots[5]) - MinX(request->shadedSlots[1]), advanceI + 4.0, 1e-3);
  EXPECT_EQ(request->shadedSlots[2].vertices.length, 0);
}

TEST(GlyphmeshGenerate, WeldedSlotsMergeCoincidentVerticesOnly) {
  ASSERT_TRUE(Fonts()) << "fonts-liberation is installed by scripts/setup";
  auto request = MakeRequest({.text = "gR", .style = 5, .smoothness = 3});
  ASSERT_EQ(GlyphmeshGenerate(request.get()), 1);
  for (int slot = 0; slot < 4; ++slot) {
    const MeshSlot &shaded = request->shadedSlots[slot], &welded = request->weldedSlots[slot];
    EXPECT_LT(welded.vertices.length, shaded.vertices.length);
    EXPECT_EQ(welded.faces.length, shaded.faces.length);
    EXPECT_EQ(welded.normals.length, 0);
    // Each welded face sits where its shaded face sits, and no two welded vertices coincide.
    const auto sv = test::Vertices(shaded), wv = test::Vertices(welded);
    const auto sf = test::Faces(shaded), wf = test::Faces(welded);
    // Placed welded vertices are shifted back and forth by the character centre, so they
    // match to rounding only.
    const float tolerance = slot % 2 ? 1e-5f : 0.0f;
    for (size_t f = 0; f < sf.size(); f += 37) {
      for (auto [s, w] : {std::pair{sf[f].a, wf[f].a}, std::pair{sf[f].b, wf[f].b}, std::pair{sf[f].c, wf[f].c}}) {
        EXPECT_LE(Length(Subtract(sv[s], wv[w])), tolerance);
      }
    }
    std::set<std::tuple<float, float, float>> seen;
    for (const Vector3& v : wv) EXPECT_TRUE(seen.insert({v.x, v.y, v.z}).second);
  }
}

// Shift-JIS text under code page 932: a lead byte and its trail byte are one character,
// unless the character set is one whose text never pairs bytes.
TEST(GlyphmeshGenerate, DoubleByteTextUnderCodePage932) {
  ASSERT_TRUE(test::FontInstalled(test::kDroidFallback)) << "fonts-droid-fallback is installed by scripts/setup";
  const UINT previous = GetACP();
  ASSERT_TRUE(PlatformSetActiveCodePage(932));
  struct Case {
    int charset, charCount;
  } const cases[] = {{128, 3}, {1, 3}, {129, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.charset);
    // "日本A": two double-byte characters and one single byte.
    auto request = MakeRequest({.text = "\x93\xfa\x96\x7b" "A", .face = test::kDroidFallback, .charset = c.charset});
    ASSERT_EQ(GlyphmeshGenerate(request.get()), 1);
    EXPECT_EQ(request->charCount, c.charCount);
    if (c.charCount == 3) {
      for (int ch = 0; ch < 2; ++ch) {
        SCOPED_TRACE(ch);
        EXPECT_GT(request->shadedSlots[2 * ch].faces.length, 100);
        std::string problem;
        EXPECT_TRUE(test::Watertight(request->weldedSlots[2 * ch], &problem)) << problem;
      }
      // The ideograph 日 has holes: its front cap is its filled area.
      const auto expected = test::GlyphFilledArea(test::kDroidFallback, 0x93fa, 5, 2);
      EXPECT_NEAR(test::CapArea(request->shadedSlots[0], test::CapY(0.7f, true), -1), expected.exact,
                  expected.flatteningBound + 0.002 * expected.exact);
    }
  }
  PlatformSetActiveCodePage(previous);
}

TEST(GlyphmeshGenerate, LeadByteInTheLastPlacePairsWithTheTerminator) {
  ASSERT_TRUE(Fonts()) << "fonts-liberation is installed by scripts/setup";
  const UINT previous = GetACP();
  ASSERT_TRUE(PlatformSetActiveCodePage(932));
  auto request = MakeRequest({.text = "A\x93", .charset = 128});
  EXPECT_EQ(GlyphmeshGenerate(request.get()), 1);
  EXPECT_EQ(request->charCount, 2);
  PlatformSetActiveCodePage(previous);
}

}  // namespace
}  // namespace glyphmesh
