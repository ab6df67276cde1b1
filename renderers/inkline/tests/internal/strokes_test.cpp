// Stroke drawing: the integer line walk, the hidden-line test, straight and wavy strokes into
// the point batch, the pastel colours and the stroke noise against its own formula.
#include <cmath>
#include <utility>
#include <vector>

#include "internal_fixture.h"
#include "renderer_common/param_value.h"
#include "renderer_common/rand_range.h"
#include "renderer_common/work_frames.h"
#include "strokes.h"

namespace inkline_internal {
namespace {

using Positions = std::vector<std::pair<int, int>>;

class InklineStrokes : public InklineInternal {
 protected:
  // The point count is global and starts at 0, so that Batch sees this test's strokes alone.
  // param3, the waviness, is zeroed to keep lines straight unless a test sets it.
  void SetUp() override {
    InklineInternal::SetUp();
    ASSERT_TRUE(MakeColorDepthFrames(kSide, kSide));
    ASSERT_TRUE(MakeMaskFrame(kSide, kSide));
    depth_.assign(kSide * kSide, 0xFFFFFFFFu);
    StrokePointCount = 0;
    g_params.param3 = 0;
  }
  void TearDown() override {
    // Points still waiting in the batch are dropped before the renderer closes.
    StrokePointCount = 0;
    InklineInternal::TearDown();
  }
  // Strokes are tested against depth_, not the kit's depth buffer, so a test can put a surface in
  // front by writing to the vector.
  StrokeTarget Target() const { return {depth_.data(), kSide, kSide}; }
  static VQ_VERTEX Screen(float x, float y, float z = 0.5f) {
    VQ_VERTEX v{};
    v.x = x;
    v.y = y;
    v.z = z;
    v.nx = 1.0f;  // 1/w of a point in front of the eye
    return v;
  }
  // Only points not yet flushed are seen, with their positions cut to whole pixels.
  static Positions Batch() {
    Positions p;
    for (int i = 0; i < StrokePointCount; ++i)
      p.emplace_back(static_cast<int>(StrokePointBatch[i].x), static_cast<int>(StrokePointBatch[i].y));
    return p;
  }

  static constexpr int kSide = 32;
  std::vector<uint32_t> depth_;
};

Positions Walk(float ax, float ay, float bx, float by) {
  Positions visited;
  // The walk's state is global, so one walk runs at a time. The start is recorded before the first
  // step, and the limit of 100 ends a walk that would never stop.
  LineWalkBegin(ax, ay, 0.25f, bx, by, 0.5f);
  do visited.emplace_back(LineWalkPosition().x, LineWalkPosition().y);
  while (LineWalkStep() && visited.size() < 100);
  return visited;
}

Positions Row(int from, int to, int y) {
  Positions p;
  // Both ends are included, and the order follows the direction, so Row(20, 10, 5) is a reversed
  // walk.
  for (int x = from; from <= to ? x <= to : x >= to; x += from <= to ? 1 : -1) p.emplace_back(x, y);
  return p;
}

TEST_F(InklineStrokes, LineWalks) {
  struct Case {
    const char* name;
    float ax, ay, bx, by;
    Positions expected;
  };
  // The two directions are not mirror images: forwards, x = 1 to 4 lie in row 1, while backwards
  // they lie in row 0.
  Positions shallow = {{0, 0}};
  for (const auto& part : {Row(1, 5, 1), Row(6, 10, 2)}) shallow.insert(shallow.end(), part.begin(), part.end());
  Positions back = {{10, 2}};
  for (const auto& part : {Row(9, 5, 1), Row(4, 0, 0)}) back.insert(back.end(), part.begin(), part.end());
  const Case cases[] = {
      {"level", 10, 5, 20, 5, Row(10, 20, 5)},
      {"level reversed", 20, 5, 10, 5, Row(20, 10, 5)},
      {"shallow", 0, 0, 10, 2, shallow},
      {"shallow reversed", 10, 2, 0, 0, back},
      {"vertical", 5, 0, 5, 4, {{5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}}},
      {"vertical reversed", 5, 4, 5, 0, {{5, 4}, {5, 3}, {5, 2}, {5, 1}, {5, 0}}},
      {"fractions truncate", 10.9f, 5.7f, 12.2f, 5.1f, Row(10, 12, 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Walk(c.ax, c.ay, c.bx, c.by), c.expected);
  }
}

TEST_F(InklineStrokes, WalkDepthSteps) {
  LineWalkBegin(0, 0, 0.25f, 10, 0, 0.5f);
  // Depths are scaled by 2^32, so 0.25 becomes 2^30 and 0.5 becomes 2^31.
  EXPECT_EQ(LineWalkPosition().z, 1u << 30);
  for (int k = 0; k < 10; ++k) ASSERT_EQ(LineWalkStep(), 1);
  // The step is divided as an integer, and the remainder is lost: 2^30 leaves 4 when divided by
  // 10, so the walk ends 4 units short of 2^31.
  EXPECT_EQ(LineWalkPosition().z, (1u << 30) + 10u * ((1u << 30) / 10u));
  LineWalkBegin(0, 0, 0.5f, 0, 4, 0.25f);  // nearer towards the end
  ASSERT_EQ(LineWalkStep(), 1);
  // The depth falls here, by 2^30 / 4 = 2^28 a step, although it is unsigned.
  EXPECT_EQ(LineWalkPosition().z, (1u << 31) - (1u << 30) / 4u);
}

// The limits 0 and 9 themselves count as inside. Bits add up: 8 for x too small and 2 for y too
// small make 10, so two codes with a common bit lie beyond the same side.
TEST_F(InklineStrokes, ClipOutcodes) {
  EXPECT_EQ(ClipOutcode(5, 5, 0, 9, 0, 9), 0);
  EXPECT_EQ(ClipOutcode(5, 10, 0, 9, 0, 9), 1);
  EXPECT_EQ(ClipOutcode(5, -1, 0, 9, 0, 9), 2);
  EXPECT_EQ(ClipOutcode(10, 5, 0, 9, 0, 9), 4);
  EXPECT_EQ(ClipOutcode(-1, -1, 0, 9, 0, 9), 10);
}

// A point is hidden only when the centre is nearer by more than 4096 and all four neighbours by
// more than 2048. In the second case the left neighbour is 10000 - 8000 = 2000 nearer, and that
// alone keeps the point visible.
TEST_F(InklineStrokes, HiddenLineTest) {
  struct Case {
    const char* name;
    uint32_t z, centre, right, left, up, down;
    bool visible;
  };
  // At depth 3000 an unsigned 3000 - 4096 would wrap to a huge number and hide the point. At 5000
  // the difference is 904, still above the centre's 0, so the point is hidden.
  const Case cases[] = {
      {"all clearly in front", 10000, 5000, 7000, 7000, 7000, 7000, false},
      {"one neighbour within 2048", 10000, 5000, 7000, 8000, 7000, 7000, true},
      {"centre within 4096", 10000, 6000, 0, 0, 0, 0, true},
      {"behind everything", 10000, 20000, 20000, 20000, 20000, 20000, true},
      {"depth below 4096 does not wrap", 3000, 0, 0, 0, 0, 0, true},
      {"depth just past the tolerance", 5000, 0, 0, 0, 0, 0, false},
      {"nothing drawn", 0xFFFFFF00u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StrokePointVisible(c.z, c.centre, c.right, c.left, c.up, c.down), c.visible);
  }
}

TEST_F(InklineStrokes, StraightStrokePoints) {
  // Width 1: one point per visible position, each marked in the mask.
  DrawStraightStroke(Target(), Screen(10, 5), Screen(20, 5), 1, 0, 0xFF112233u);
  EXPECT_EQ(Batch(), Row(10, 20, 5));
  EXPECT_EQ(StrokePointBatch[0].diffuse, 0xFF112233u);
  EXPECT_EQ(g_pMaskFrame[5 * kSide + 10] & PX_MASK_STROKE, PX_MASK_STROKE);
  EXPECT_EQ(g_pMaskFrame[5 * kSide + 21] & PX_MASK_STROKE, 0);
  // Width 3: squares of 9 around each position (h = 1).
  StrokePointCount = 0;
  DrawStraightStroke(Target(), Screen(10, 5), Screen(12, 5), 3, 0, 0xFF000000u);
  // Three positions with 3 x 3 points each make 27; squares overlap, and the shared pixels are not
  // merged.
  EXPECT_EQ(StrokePointCount, 27);
  EXPECT_EQ(Batch().front(), std::make_pair(9, 4));
  // A surface in front hides the middle of the stroke.
  StrokePointCount = 0;
  // Rows 4 to 6 are covered because the neighbours above and below must be in front too. Points 13
  // and 17 stay visible, since each has an empty pixel at its side; just 14 to 16 disappear.
  for (int x = 13; x <= 17; ++x)
    for (int y = 4; y <= 6; ++y) depth_[y * kSide + x] = 0;
  DrawStraightStroke(Target(), Screen(10, 5), Screen(20, 5), 1, 0, 0xFF000000u);
  Positions visible = Row(10, 13, 5);
  for (const auto& p : Row(17, 20, 5)) visible.push_back(p);
  EXPECT_EQ(Batch(), visible);
}

TEST_F(InklineStrokes, SegmentsOutsideOrUnusable) {
  struct Case {
    const char* name;
    VQ_VERTEX a, b;
    int points;
  };
  VQ_VERTEX behind = Screen(20, 5);
  behind.nx = -0.5f;
  // The far crossing must be cut to the frame before it is walked, or it would take some two
  // thousand million steps. The last two cases have no usable position and must draw nothing at
  // all.
  const Case cases[] = {
      {"left of the frame", Screen(-10, 5), Screen(-2, 8), 0},
      {"above the frame", Screen(3, -10), Screen(20, -1), 0},
      {"crossing far beyond both sides", Screen(-1.0e9f, 5), Screen(1.0e9f, 5), kSide - 1},
      {"not a number", Screen(NAN, 5), Screen(20, 5), 0},
      {"an end behind the eye", Screen(10, 5), behind, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrokePointCount = 0;
    DrawStraightStroke(Target(), c.a, c.b, 1, 0, 0xFF000000u);
    EXPECT_EQ(StrokePointCount, c.points);
  }
}

// A square wider than the batch reserve (a chain's first zero-length segment) must not run
// past the batch: it is flushed whenever the next point would not fit.
TEST_F(InklineStrokes, WideSquaresFlushBeforeTheBatchIsFull) {
  g_params.param12 = 1;
  DrawStraightStroke(Target(), Screen(5, 5), Screen(6, 5), 45, 10, 0xFF000000u);
  EXPECT_LE(StrokePointCount, kStrokeBatchSize);
  // The end of a stroke does not flush, so its last points are still in the batch; the other tests
  // here rely on that too.
  EXPECT_GT(StrokePointCount, 0);
}

TEST_F(InklineStrokes, WavySamples) {
  struct Case {
    const char* name;
    float n;
    int width;
    Positions expected;
  };
  // Samples lie at t = k / n while t is below 1, so the end point is not drawn. For n = 3.5 and a
  // length of 30, x is 4, 12.57, 21.14 and 29.71, cut to whole pixels. Width 0 must return before
  // its thousand million samples are tried.
  const Case cases[] = {
      {"n 0.5", 0.5f, 1, {}},
      {"n 3 samples t = 0, 1/3, 2/3", 3.0f, 1, {{4, 10}, {14, 10}, {24, 10}}},
      {"n 3.5 samples four times", 3.5f, 1, {{4, 10}, {12, 10}, {21, 10}, {29, 10}}},
      {"width 0", 1.0e9f, 0, {}},
      {"not a number", NAN, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrokePointCount = 0;
    DrawWavyStroke(Target(), Screen(4, 10), Screen(34, 10), c.width, c.n, 0, 0xFF000000u);
    EXPECT_EQ(Batch(), c.expected);
  }
}

TEST_F(InklineStrokes, WavinessDisplacesPoints) {
  // 26 samples over 26 pixels put one point at each pixel.
  DrawWavyStroke(Target(), Screen(2, 10), Screen(28, 10), 1, 26.0f, 0, 0xFF000000u);
  int off = 0;
  for (int i = 0; i < StrokePointCount; ++i) off += StrokePointBatch[i].y != 10.0f;
  EXPECT_EQ(off, 0);  // waviness 0: on the line
  StrokePointCount = 0;
  // The parameter holds the bits of a float, so assigning 0.5 directly would store something else.
  g_params.param3 = BitsFromFloat(0.5f);
  DrawWavyStroke(Target(), Screen(2, 10), Screen(28, 10), 1, 26.0f, 0, 0xFF000000u);
  ASSERT_GT(StrokePointCount, 10);
  for (int i = 0; i < StrokePointCount; ++i) {
    off += StrokePointBatch[i].y != 10.0f;
    EXPECT_LE(std::fabs(StrokePointBatch[i].y - 10.0f), 4.0f + 1e-4f);  // amplitude 8 x 0.5
  }
  // Staying within the amplitude is not enough, as a straight line would do so too; over half the
  // points must really have moved.
  EXPECT_GT(off, StrokePointCount / 2);
}

// Pastel points take the shaded image's colour when the generator, reseeded at every stroke,
// draws a multiple of 4: the same points in every stroke.
TEST_F(InklineStrokes, PastelColours) {
  const uint32_t under = 0xFF8040C0u;
  for (size_t i = 0; i < g_colorDepthExtent.pixels(); ++i) g_pColorFrame[i] = under;
  RandRange reference(1);
  std::vector<uint32_t> expected;
  // One draw is used for each point, and x = 5 to 25 makes 21 of them.
  for (int i = 0; i < 21; ++i) expected.push_back((reference.Next() & 3) == 0 ? under : 0xFF000000u);
  for (int stroke = 0; stroke < 2; ++stroke) {
    StrokePointCount = 0;
    DrawStraightStroke(Target(), Screen(5, 7), Screen(25, 7), 1, 9, 0xFF000000u);
    ASSERT_EQ(StrokePointCount, 21);
    std::vector<uint32_t> colours;
    for (int i = 0; i < StrokePointCount; ++i) colours.push_back(StrokePointBatch[i].diffuse);
    EXPECT_EQ(colours, expected);
  }
  int taken = 0;
  for (uint32_t c : expected) taken += c == under;
  // Both colours must occur, or the comparison above would prove nothing about the choice.
  EXPECT_GT(taken, 0);
  EXPECT_LT(taken, 21);
}

// The test's own reading of the value noise.
double Hash(int i, int j) {
  // The lattice number is wrapped to 32 bits first, then widened. The products may overflow 64
  // bits without harm, as they are unsigned and only the low 31 bits are kept. The result is above
  // -1 and at most 1.
  int64_t n = static_cast<int32_t>(static_cast<uint32_t>(i + 57 * j));
  n = static_cast<int32_t>(static_cast<uint32_t>(n << 13) ^ static_cast<uint32_t>(n));
  const uint64_t cube = static_cast<uint64_t>(n) * static_cast<uint64_t>(n) * static_cast<uint64_t>(n);
  const uint64_t v = (15731u * cube + 789221u * static_cast<uint64_t>(n) + 1376312589u) & 0x7FFFFFFFu;
  return 1.0 - static_cast<double>(v) / 1073741824.0;
}
double Smooth(int i, int j) {
  // Corners, sides and centre weigh 4/16, 4/8 and 1/4, which add up to 1. The two sums are rounded
  // to float on purpose, since full double precision would miss the 1e-9 tolerance below.
  const float corners = static_cast<float>((Hash(i - 1, j - 1) + Hash(i + 1, j - 1) + Hash(i - 1, j + 1) + Hash(i + 1, j + 1)) / 16);
  const float sides = static_cast<float>((Hash(i - 1, j) + Hash(i + 1, j) + Hash(i, j - 1) + Hash(i, j + 1)) / 8);
  return static_cast<double>(corners) + sides + Hash(i, j) / 4;
}

TEST_F(InklineStrokes, StrokeNoiseFollowsTheFormula) {
  double lowest = 1, highest = -1;
  for (float x = -3.3f; x < 40; x += 1.37f)
    for (float y = -2.1f; y < 30; y += 0.91f) {
      // The cast truncates towards zero, so x = -3.3 gives cell -3 and fraction -0.3: below zero
      // the formula extends the line beyond its cell instead of interpolating.
      const int i = static_cast<int>(x), j = static_cast<int>(y);
      const double fx = x - i, fy = y - j;
      const double a = Smooth(i, j) + (Smooth(i + 1, j) - Smooth(i, j)) * fx;
      const double b = Smooth(i, j + 1) + (Smooth(i + 1, j + 1) - Smooth(i, j + 1)) * fx;
      const double expected = a + (b - a) * fy;
      const double noise = StrokeNoise(x, y);
      EXPECT_NEAR(noise, expected, 1e-9) << x << ", " << y;
      lowest = std::min(lowest, noise);
      highest = std::max(highest, noise);
    }
  // A constant noise could not pass these two bounds.
  EXPECT_LT(lowest, -0.2);
  EXPECT_GT(highest, 0.2);
  // Not a number has no cell to look up, so the noise is 0.
  EXPECT_EQ(StrokeNoise(NAN, 1.0f), 0.0);
}

}  // namespace
}  // namespace inkline_internal
