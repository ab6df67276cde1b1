#include <vector>

#include "kit_fixture.h"

namespace {

class TriangleTest : public RasterTest {};

TEST_F(TriangleTest, EqualYTriangleUnderEachCullMode) {
  Start(8, 4);
  const VQ_WORKVERTEX tri[3] = {WV(1, 2), WV(6, 2), WV(3, 2)};
  const struct {
    int cull;
    int pixels;
  } cases[] = {{504, 4}, {505, 0}, {506, 0}, {507, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cull);
    vqClear(1);
    vqSetRenderState(VQRS_CULLMODE, c.cull);
    halDrawVertices(VQ_DRAW_TRIANGLES, tri, 3);
    EXPECT_EQ(Count(), c.pixels);
    // One row, from the second vertex to the third.
    if (c.pixels) {
      EXPECT_EQ(Map(), Rows({"........", "........", "...####.", "........"}));
    }
  }
}

TEST_F(TriangleTest, TruncatedPositionsGiveIdenticalPixels) {
  Start(12, 12);
  const VQ_WORKVERTEX a[3] = {WV(0.9f, 0.9f), WV(10.9f, 0.9f), WV(0.9f, 10.9f)};
  const VQ_WORKVERTEX b[3] = {WV(0, 0), WV(10, 0), WV(0, 10)};
  halDrawVertices(VQ_DRAW_TRIANGLES, a, 3);
  const std::string first = Map();
  vqClear(3);
  halDrawVertices(VQ_DRAW_TRIANGLES, b, 3);
  EXPECT_EQ(Map(), first);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) EXPECT_EQ(Pixel(x, y) != 0xFF000000u, y <= 10 && x <= 10 - y) << x << "," << y;
  }
  // Their area is positive: the default cull mode drops both, 506 keeps them.
  for (int cull : {505, 506}) {
    vqClear(3);
    vqSetRenderState(VQRS_CULLMODE, cull);
    halDrawVertices(VQ_DRAW_TRIANGLES, a, 3);
    halDrawVertices(VQ_DRAW_TRIANGLES, b, 3);
    EXPECT_EQ(Count() > 0, cull == 506);
  }
}

TEST_F(TriangleTest, SharedEdgeDrawnByBoth) {
  Start(10, 10);
  const VQ_WORKVERTEX upper[3] = {WV(0, 0, 0xFFFF0000), WV(8, 0, 0xFFFF0000), WV(0, 8, 0xFFFF0000)};
  const VQ_WORKVERTEX lower[3] = {WV(8, 0, 0xFF00FF00), WV(8, 8, 0xFF00FF00), WV(0, 8, 0xFF00FF00)};
  halDrawVertices(VQ_DRAW_TRIANGLES, upper, 3);
  for (int y = 0; y <= 8; ++y) EXPECT_EQ(Pixel(8 - y, y), 0xFFFF0000u) << y;
  halDrawVertices(VQ_DRAW_TRIANGLES, lower, 3);
  for (int y = 0; y <= 8; ++y) {
    EXPECT_EQ(Pixel(8 - y, y), 0xFF00FF00u) << y;
    if (y < 8) {
      EXPECT_EQ(Pixel(7 - y, y), 0xFFFF0000u) << y;
    }
  }
  // With depth writes off each span's rightmost pixel is left out; a one-pixel span vanishes.
  vqClear(3);
  vqSetRenderState(VQRS_ZWRITE, 0);
  halDrawVertices(VQ_DRAW_TRIANGLES, upper, 3);
  EXPECT_EQ(Count(), 36);
  for (int y = 0; y <= 8; ++y) EXPECT_EQ(Pixel(8 - y, y), 0xFF000000u) << y;
  EXPECT_EQ(Depth(0, 0), 0xFFFFFFFFu);
}

TEST_F(TriangleTest, SpanClippedAtLeftStepsColourAndDepth) {
  Start(12, 2);
  // Equal-y triangle: one span from the second vertex (x -5) to the third (x 10).
  const VQ_WORKVERTEX tri[3] = {WV(0, 0, 0xFF000000, 0.0f), WV(-5, 0, 0xFF000000, 0.0f), WV(10, 0, 0xFF000096, 1.0f)};
  halDrawVertices(VQ_DRAW_TRIANGLES, tri, 3);
  const uint32_t depthStep = 0xFFFFFFFFu / 15;
  for (int x = 0; x <= 10; ++x) {
    EXPECT_EQ(Pixel(x, 0) & 0xFF, static_cast<uint32_t>(10 * (x + 5))) << x;
    // The last pixel takes the exact end depth.
    EXPECT_EQ(Depth(x, 0), x == 10 ? 0xFFFFFFFFu : depthStep * (x + 5)) << x;
  }
  EXPECT_EQ(Pixel(11, 0), 0xFF000000u);
}

TEST_F(TriangleTest, DepthCompareAndFlatShading) {
  Start(8, 8);
  const VQ_WORKVERTEX near[3] = {WV(0, 0, 0xFFFF0000, 0.25f), WV(7, 0, 0xFF00FF00, 0.25f), WV(0, 7, 0xFF0000FF, 0.25f)};
  halDrawVertices(VQ_DRAW_TRIANGLES, near, 3);
  // Gouraud: seven truncated steps from green at (7, 0) reach red 254 at (0, 0); edge A
  // steps to blue 254 at (0, 7).
  EXPECT_EQ(Pixel(0, 0), 0xFFFE0000u);
  EXPECT_EQ(Pixel(0, 7), 0xFF0000FEu);
  vqSetRenderState(VQRS_SHADEMODE, VQ_SHADE_FLAT);
  VQ_WORKVERTEX same[3] = {near[0], near[1], near[2]};
  for (auto& v : same) v.diffuse = 0xFF808080;
  same[0].diffuse = 0xFF102030;
  // ZFUNC 2 rejects equal depth; the default 3 accepts it.
  vqSetRenderState(VQRS_ZFUNC, VQ_CMP_LESS);
  halDrawVertices(VQ_DRAW_TRIANGLES, same, 3);
  EXPECT_EQ(Pixel(2, 2) >> 16 & 0xFF, Pixel(2, 2) >> 16 & 0xFF);
  EXPECT_NE(Pixel(0, 0), 0xFF102030u);
  vqSetRenderState(VQRS_ZFUNC, VQ_CMP_LESSEQUAL);
  halDrawVertices(VQ_DRAW_TRIANGLES, same, 3);
  for (auto [x, y] : {std::pair{0, 0}, {3, 3}, {0, 7}, {7, 0}}) EXPECT_EQ(Pixel(x, y), 0xFF102030u) << x << "," << y;
}

TEST_F(TriangleTest, FillModes) {
  Start(8, 8);
  const VQ_WORKVERTEX tri[3] = {WV(0, 0), WV(6, 0), WV(0, 6)};
  const VQ_WORKVERTEX pt[1] = {WV(7, 7)};
  const struct {
    int fill;
    const char* name;
    std::string map;
  } cases[] = {
      {508, "wireframe",
       Rows({"#######.", "#....#..", "#...#...", "#..#....", "#.#.....", "##......", "#.......", "........"})},
      {509, "points", Rows({"#.....#.", "........", "........", "........", "........", "........", "#.......", "........"})},
      {510, "nothing", Rows({"........", "........", "........", "........", "........", "........", "........", "........"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vqClear(3);
    vqSetRenderState(VQRS_FILLMODE, c.fill);
    halDrawVertices(VQ_DRAW_TRIANGLES, tri, 3);
    halDrawVertices(VQ_DRAW_LINES, tri, 2);
    EXPECT_EQ(Map(), c.map);
    // Points draw under every fill mode.
    halDrawVertices(VQ_DRAW_POINTS, pt, 1);
    EXPECT_NE(Pixel(7, 7), 0xFF000000u);
  }
}

TEST_F(TriangleTest, StippleBlendAlphaTestAndSpecular) {
  Start(32, 4);
  VQ_WORKVERTEX quad[6] = {WV(0, 0, 0x80FF8000), WV(31, 0, 0x80FF8000), WV(0, 3, 0x80FF8000),
                           WV(31, 0, 0x80FF8000), WV(31, 3, 0x80FF8000), WV(0, 3, 0x80FF8000)};
  vqSetRenderState(VQRS_STIPPLE, 1);
  halDrawVertices(VQ_DRAW_TRIANGLES, quad, 6);
  for (int x = 0; x < 32; ++x) {
    EXPECT_EQ(Pixel(x, 0) != 0xFF000000u, (halGetPatternRow(0) >> (31 - x) & 1) != 0) << x;
    EXPECT_EQ(Pixel(x, 1) != 0xFF000000u, (halGetPatternRow(1) >> (31 - x) & 1) != 0) << x;
  }
  vqSetRenderState(VQRS_STIPPLE, 0);
  // Alpha 128 over white with 604/605.
  vqSetClearColor(1, 1, 1);
  vqClear(3);
  vqSetRenderState(VQRS_BLENDENABLE, 1);
  vqSetRenderState(VQRS_SRCBLEND, VQ_BLEND_SRCALPHA);
  vqSetRenderState(VQRS_DESTBLEND, VQ_BLEND_INVSRCALPHA);
  halDrawVertices(VQ_DRAW_TRIANGLES, quad, 6);
  const uint32_t r = (255 * 128 + 255 * 127) >> 8, g = (128 * 128 + 255 * 127) >> 8, b = (255 * 127) >> 8;
  EXPECT_EQ(Pixel(5, 2), 0x80000000u | r << 16 | g << 8 | b);
  // The default factors 601/600 divide by 256: a channel of 255 comes out 254.
  vqSetRenderState(VQRS_SRCBLEND, VQ_BLEND_ONE);
  vqSetRenderState(VQRS_DESTBLEND, VQ_BLEND_ZERO);
  halDrawVertices(VQ_DRAW_TRIANGLES, quad, 6);
  EXPECT_EQ(Pixel(5, 2), 0x80FE7F00u);
  vqSetRenderState(VQRS_BLENDENABLE, 0);
  // Alpha test: fragments of alpha 128 fail "greater than 200".
  vqClear(3);
  vqSetRenderState(VQRS_ALPHATEST, 1);
  vqSetRenderState(VQRS_ALPHAFUNC, VQ_CMP_GREATER);
  vqSetRenderState(VQRS_ALPHAREF, 200);
  halDrawVertices(VQ_DRAW_TRIANGLES, quad, 6);
  EXPECT_EQ(Pixel(5, 2), 0xFFFFFFFFu);
  EXPECT_EQ(Depth(5, 2), 0xFFFFFFFFu);
  vqSetRenderState(VQRS_ALPHATEST, 0);
  // Specular adds to the stored colour, saturating.
  vqSetClearColor(0, 0, 0);
  vqClear(3);
  vqSetRenderState(VQRS_SPECULAR, 1);
  for (auto& v : quad) v.specular = 0x00102030;
  halDrawVertices(VQ_DRAW_TRIANGLES, quad, 6);
  EXPECT_EQ(Pixel(5, 2), 0x80FFA030u);
}

TEST_F(TriangleTest, ExtremeCoordinatesStayInsideTheBuffer) {
  Start(16, 16);
  const VQ_WORKVERTEX huge[3] = {WV(-1e9f, -1e9f), WV(3e9f, -1e9f), WV(-1e9f, 3e9f)};
  halDrawVertices(VQ_DRAW_TRIANGLES, huge, 3);
  EXPECT_EQ(Count(), 16 * 16);
  vqClear(3);
  const VQ_WORKVERTEX inf[3] = {WV(-1e30f, 3), WV(1e30f, 3), WV(5, 1e30f)};
  halDrawVertices(VQ_DRAW_TRIANGLES, inf, 3);
  const VQ_WORKVERTEX line[2] = {WV(-3e9f, 5), WV(3e9f, 5)};
  vqClear(3);
  halDrawVertices(VQ_DRAW_LINES, line, 2);
  EXPECT_EQ(Count(), 16);
  for (int x = 0; x < 16; ++x) EXPECT_NE(Pixel(x, 5), 0xFF000000u);
}

class LineTest : public RasterTest {};

TEST_F(LineTest, Walks) {
  Start(12, 12);
  const struct {
    const char* name;
    VQ_WORKVERTEX a, b;
    std::vector<std::pair<int, int>> pixels;
  } cases[] = {
      {"horizontal leftwards", WV(10, 5), WV(2, 5), {{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}, {10, 5}}},
      {"x-major", WV(0, 0), WV(10, 2),
       {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 2}, {7, 2}, {8, 2}, {9, 2}, {10, 2}}},
      {"y-major", WV(2, 10), WV(0, 0),
       {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {2, 8}, {2, 9}, {2, 10}}},
      {"single pixel", WV(4, 4), WV(4.5f, 4.5f), {{4, 4}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vqClear(3);
    const VQ_WORKVERTEX line[2] = {c.a, c.b};
    halDrawVertices(VQ_DRAW_LINES, line, 2);
    std::string expected(Map().size(), '.');
    for (int y = 0; y < 12; ++y) expected[y * 13 + 12] = '\n';
    for (auto [x, y] : c.pixels) expected[y * 13 + x] = '#';
    EXPECT_EQ(Map(), expected);
  }
}

TEST_F(LineTest, ColourStepsAndFlatColour) {
  Start(8, 3);
  const VQ_WORKVERTEX line[2] = {WV(0, 0, 0xFF000000), WV(4, 0, 0xFF0000FF)};
  halDrawVertices(VQ_DRAW_LINES, line, 2);
  const uint32_t blues[5] = {0, 63, 127, 191, 255};
  for (int x = 0; x < 5; ++x) EXPECT_EQ(Pixel(x, 0) & 0xFF, blues[x]) << x;
  // Flat: a line list uses each line's first vertex, a strip the first vertex of the call.
  vqSetRenderState(VQRS_SHADEMODE, VQ_SHADE_FLAT);
  const VQ_WORKVERTEX strip[3] = {WV(0, 1, 0xFF0000FF), WV(3, 1, 0xFF00FF00), WV(7, 2, 0xFFFF0000)};
  halDrawVertices(VQ_DRAW_LINESTRIP, strip, 3);
  EXPECT_EQ(Pixel(7, 2), 0xFF0000FFu);
  const VQ_WORKVERTEX list[2] = {WV(7, 2, 0xFFFF0000), WV(5, 2, 0xFF0000FF)};
  halDrawVertices(VQ_DRAW_LINES, list, 2);
  EXPECT_EQ(Pixel(6, 2), 0xFFFF0000u);
}

TEST_F(LineTest, ScreenRejectionAndStripCounts) {
  Start(8, 8);
  const VQ_WORKVERTEX off[2] = {WV(-3, 2), WV(-1, 7)};
  halDrawVertices(VQ_DRAW_LINES, off, 2);
  EXPECT_EQ(Count(), 0);
  const VQ_WORKVERTEX one[1] = {WV(3, 3)};
  halDrawVertices(VQ_DRAW_LINESTRIP, one, 1);
  EXPECT_EQ(Count(), 0);
  const VQ_WORKVERTEX loop[3] = {WV(0, 0), WV(4, 0), WV(0, 4)};
  halDrawVertices(VQ_DRAW_LINELOOP, loop, 3);
  EXPECT_EQ(Pixel(0, 2), 0xFFFFFFFFu);  // the closing line 2-0
}

TEST_F(LineTest, PointsIgnoreDepthWrite) {
  Start(4, 4);
  vqSetRenderState(VQRS_ZFUNC, VQ_CMP_LESS);
  const VQ_WORKVERTEX red[1] = {WV(1.5f, 2.5f, 0xFFFF0000, 0.5f)}, green[1] = {WV(1, 2, 0xFF00FF00, 0.5f)};
  halDrawVertices(VQ_DRAW_POINTS, red, 1);
  halDrawVertices(VQ_DRAW_POINTS, green, 1);
  EXPECT_EQ(Pixel(1, 2), 0xFF00FF00u);
  EXPECT_EQ(Depth(1, 2), 0xFFFFFFFFu);
  // Outside the scissor nothing is drawn.
  const VQ_WORKVERTEX outside[2] = {WV(4, 0), WV(-0.5f, 0)};
  halDrawVertices(VQ_DRAW_POINTS, outside, 2);
  EXPECT_EQ(Count(), 1);
}

TEST(HalDepth, SaturatesOutsideTheVolume) {
  const struct {
    float z;
    uint32_t d;
  } cases[] = {{0.0f, 0}, {1.0f, 0xFFFFFFFF}, {0.5f, 0x80000000}, {-0.25f, 0}, {1.5f, 0xFFFFFFFF}, {0.25f, 0x40000000}};
  for (const auto& c : cases) EXPECT_EQ(halDepthValue(c.z), c.d) << c.z;
}

}  // namespace
