// The mark pass: placement against the test's own replay of the generator, the shapes' edge
// rules, the settings from any bit pattern, and the HLS conversions.
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "colour_routines.h"
#include "internal_fixture.h"
#include "mark_pass.h"
#include "mark_shapes.h"
#include "renderer_common/param_value.h"
#include "renderer_common/rand_range.h"
#include "renderer_common/work_frames.h"
#include "vq/vq.h"

namespace inkline_internal {
namespace {

// A side of 32 gives 1024 pixels, and pixel (x, y) has the number y * 32 + x throughout, so a step
// up is 32 less and a step left is 1 less.
constexpr int kSide = 32;
constexpr size_t kPixels = kSide * kSide;

class InklineMarks : public InklineInternal {
 protected:
  // The base class goes first, since it loads the parameters and starts the kit the frames belong
  // to. The mask and frame_ are then zeroed, because the tests tell a drawn pixel by its being
  // non-zero.
  void SetUp() override {
    InklineInternal::SetUp();
    ASSERT_TRUE(MakeColorDepthFrames(kSide, kSide));
    ASSERT_TRUE(MakeMaskFrame(kSide, kSide));
    std::fill(g_pMaskFrame, g_pMaskFrame + kPixels, 0);
    frame_.assign(kPixels, 0);
  }
  // The view points into frame_ and owns nothing, so take a new one after any change to the
  // vector's size.
  MarkFrame Frame() { return {frame_.data(), kSide, kSide, 4}; }
  // The kit's depth: covered (0) or empty everywhere.
  static void KitDepth(bool covered) {
    std::vector<uint32_t> depth(kPixels, covered ? 0u : 0xFFFFFFFFu);
    vqWriteBuffer(VQ_DEPTHBUFFER, depth.data(), VQ_FORMAT_RAW32);
  }
  int Marked() const {
    int n = 0;
    for (size_t i = 0; i < kPixels; ++i) n += (g_pMaskFrame[i] & PX_MASK_MARK) != 0;
    return n;
  }
  std::vector<uint32_t> frame_;
};

const float kGrey[4] = {0.5f, 0.25f, 1.0f, 1.0f};

// Black source pixels and a density parameter of 1 favour marks as much as they can, so it is the
// empty depth buffer alone that must keep them out.
TEST_F(InklineMarks, EmptyFrameIsThePlainBackground) {
  KitDepth(false);
  std::vector<uint32_t> source(kPixels, 0xFF000000u);
  for (int style : {1, 2, 3, 4, 6}) {
    SCOPED_TRACE(style);
    g_params.style = style;
    g_params.param10 = BitsFromFloat(1.0f);
    ScatterMarks(g_params, source.data(), frame_.data(), kSide, kSide, 4, kGrey, 0, false);
    for (uint32_t p : frame_) ASSERT_EQ(p, 0xFF7F3FFFu);
    EXPECT_EQ(Marked(), 0);
  }
}

// Stipple draws slots 0 to 2 around each kept candidate; the test replays the two draws per
// pixel: black pixels keep every candidate, white ones about 15 per cent.
TEST_F(InklineMarks, CandidatesByDensityAndDarkness) {
  KitDepth(true);
  g_params.style = 3;
  g_params.param10 = BitsFromFloat(0.0f);  // density 0.25
  for (uint32_t shade : {0xFF000000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(shade);
    std::fill(g_pMaskFrame, g_pMaskFrame + kPixels, 0);
    std::vector<uint32_t> source(kPixels, shade);
    ScatterMarks(g_params, source.data(), frame_.data(), kSide, kSide, 4, kGrey, 0, false);
    // A new replay from seed 1 for each shade means that ScatterMarks must restart its generator
    // at every pass; a sequence carried on from the black run would put the white run's marks
    // elsewhere.
    RandRange replay(1);
    // 0.25 * 32767 = 8191.75 truncates to 8191, so about a quarter of the 1024 pixels, some 256,
    // become candidates.
    const int threshold = static_cast<int>(0.25f * 32767.0f);
    const float lightness = shade == 0xFF000000u ? 0.0f : 1.0f;
    // Lightness 0 gives 1.0, which keeps practically every candidate; lightness 1 gives 0.15.
    const float keep = (1.0f - lightness) * 0.85f + 0.15f;
    std::set<int> expected;
    int kept = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        // The second draw is taken just for pixels that pass the first. Drawing twice for every
        // pixel would shift the sequence and misplace all later candidates.
        if (!(replay.Next() < threshold)) continue;
        if (!(static_cast<float>(replay.Next()) < keep * 32767.0f)) continue;
        ++kept;
        // Slots 0 to 2, but 0 to 3 in the last column and 3 to 5 in the first; a slot counts
        // by its pixel number alone.
        const int slots[6][2] = {{-1, -1}, {0, -1}, {-1, 0}, {0, 0}, {1, -1}, {1, 0}};
        // The first column has no left neighbour and the last no right one; as pixel numbers run
        // on from row to row, such a slot would land at the far end of another row.
        const int first = x == kSide - 1 ? 0 : x == 0 ? 3 : 0, last = x == kSide - 1 ? 3 : x == 0 ? 5 : 2;
        for (int slot = first; slot <= last; ++slot) {
          const int j = (y + slots[slot][1]) * kSide + x + slots[slot][0];
          // Row 0 still has slots above it: x = 5 with slot 1 gives -32 + 5 = -27, which is
          // dropped here.
          if (j >= 0 && j < static_cast<int>(kPixels)) expected.insert(j);
        }
      }
    std::set<int> marked;
    for (size_t i = 0; i < kPixels; ++i)
      if (g_pMaskFrame[i] & PX_MASK_MARK) marked.insert(static_cast<int>(i));
    // Sets are compared, so pixels covered by several overlapping clusters count once on both
    // sides.
    EXPECT_EQ(marked, expected);
    // Around 256 candidates are expected for black and 256 * 0.15, about 38, for white, so the two
    // bounds leave room for the spread of the draws.
    if (shade == 0xFF000000u) EXPECT_GT(kept, 200);
    else EXPECT_LT(kept, 80);
  }
}

// Each case sets the three parameters as raw float bits and checks the derived density, length and
// width. At factor 2 the haze density halves, 0.13 to 0.065, while the length doubles, 12 to 24,
// and the width grows by 1.6, 6 to 9.6.
TEST_F(InklineMarks, Settings) {
  struct Case {
    const char* name;
    int style;
    float p9, p10, p11;
    int antiAlias;
    float density, length, width;
  };
  const float nan = std::nanf("");
  const Case cases[] = {
      {"charcoal density 0", 1, 0, 0, 0, 0, 0.4f, 0, 0},
      {"charcoal density 1", 1, 0, 1, 0, 0, 1.0f, 0, 0},
      {"haze", 2, 0.5f, 0.5f, 0.5f, 0, 0.13f, 12, 6},
      {"haze at factor 2", 2, 0.5f, 0.5f, 0.5f, 1, 0.065f, 24, 9.6f},
      {"dry at factor 2", 6, 0.5f, 0.5f, 0.5f, 1, 0.0775f, 6, 6},
      {"not a number counts as 0", 2, nan, nan, nan, 0, 0.01f, 4, 2},
      {"huge values are held to the frame", 6, 1e30f, 1e30f, 1e30f, 0, 1.0f, kSide, kSide},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InklineParams p = g_params;
    p.style = c.style;
    p.param9 = BitsFromFloat(c.p9);
    p.param10 = BitsFromFloat(c.p10);
    p.param11 = BitsFromFloat(c.p11);
    p.antiAlias = c.antiAlias;
    // The factor is a global beside the antiAlias field, so both are set together for a case to be
    // consistent.
    SuperSampleFactor = c.antiAlias ? 2 : 1;
    const MarkSettings s = MakeMarkSettings(p, kSide, kSide);
    EXPECT_NEAR(s.density, c.density, 1e-6);
    EXPECT_NEAR(s.length, c.length, 1e-5);
    EXPECT_NEAR(s.width, c.width, 1e-5);
  }
  // The factor outlives this test, so it goes back to 1, which the last check needs too.
  SuperSampleFactor = 1;
  InklineParams p = g_params;
  p.style = 1;
  p.param10 = BitsFromFloat(0.0f);
  // The threshold compared with the draws is an integer: 0.4 * 32767 = 13106.8 truncates to 13106.
  EXPECT_EQ(static_cast<int>(MakeMarkSettings(p, kSide, kSide).density * 32767.0f), 13106);
}

// A line is drawn when its first end is to the right of the second or level with it in x; the last
// case runs from x = 3 to 9 and must leave the frame untouched.
TEST_F(InklineMarks, ThickLines) {
  const MarkColour c = {200, 100, 50};
  struct Case {
    const char* name;
    float x1, y1, x2, y2;
    std::vector<int> pixels;  // pixel numbers written
    float weight;
  };
  const Case cases[] = {
      {"horizontal, right to left", 10, 5, 7, 5, {5 * kSide + 7, 5 * kSide + 8, 5 * kSide + 9, 5 * kSide + 10}, 0.4f},
      {"vertical, upwards", 4, 9, 4, 7, {7 * kSide + 4, 8 * kSide + 4, 9 * kSide + 4}, 0.4f},
      {"falling", 12, 5, 10, 7, {5 * kSide + 12, 6 * kSide + 11, 7 * kSide + 10}, 0.4f},
      {"rising", 12, 7, 10, 5, {7 * kSide + 12, 6 * kSide + 11, 5 * kSide + 10}, 0.6f},
      {"left to right draws nothing", 3, 5, 9, 8, {}, 0.4f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::fill(frame_.begin(), frame_.end(), 0u);
    DrawThickLine(k.x1, k.y1, k.x2, k.y2, Frame(), c, 1.0f);
    std::vector<int> written;
    for (size_t i = 0; i < kPixels; ++i)
      if (frame_[i]) written.push_back(static_cast<int>(i));
    // The cases list pixels along the line, but the scan finds them by rising number, so a copy is
    // sorted before comparing.
    std::vector<int> sorted = k.pixels;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(written, sorted);
    if (!written.empty()) {
      // written[0] is the lowest pixel number, not the first one drawn: for the rising line it is
      // (10, 5), the far end. The weight is the line colour's share over black.
      EXPECT_EQ(frame_[written[0]], BlendColor(0, 0, 0, c.red, c.green, c.blue, k.weight));
    }
  }
}

// Seven slots are asked for in each case, yet the edge rule overrides the count: the last column
// gets four and the first column three.
TEST_F(InklineMarks, PixelClustersAtTheEdges) {
  const MarkColour c = {255, 255, 255};
  struct Case {
    const char* name;
    float x;
    std::vector<int> pixels;
  };
  const int y = 10;
  const Case cases[] = {
      {"inside: slots 0 to 6", 5, {9 * kSide + 4, 9 * kSide + 5, 9 * kSide + 6, 10 * kSide + 4, 10 * kSide + 5, 10 * kSide + 6, 11 * kSide + 4}},
      {"last column: slots 0 to 3", kSide - 1, {9 * kSide + kSide - 2, 9 * kSide + kSide - 1, 10 * kSide + kSide - 2, 10 * kSide + kSide - 1}},
      {"first column: slots 3 to 5", 0, {9 * kSide + 1, 10 * kSide, 10 * kSide + 1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::fill(frame_.begin(), frame_.end(), 0u);
    DrawPixelCluster(k.x, y, k.x, y, Frame(), c, 7, 0.0f);
    std::vector<int> written;
    for (size_t i = 0; i < kPixels; ++i)
      if (frame_[i]) written.push_back(static_cast<int>(i));
    EXPECT_EQ(written, k.pixels);
    EXPECT_EQ(frame_[k.pixels[0]], 0xFFFFFFFFu);
  }
}

// A seed whose first draw is (or is not) a multiple of 3.
uint32_t SeedWithFirstDraw(bool multipleOfThree) {
  // There is no upper limit, as about one seed in three gives a multiple of 3 and the search ends
  // soon. Callers hand the seed to RendererSrand and count on the same first draw there.
  for (uint32_t seed = 1;; ++seed) {
    RandRange r(seed);
    if ((r.Next() % 3 == 0) == multipleOfThree) return seed;
  }
}

// With both radii 0 everything falls on the centre pixel, and the first draw chooses between
// writing the plain colour and blending it.
TEST_F(InklineMarks, DotRingCentres) {
  const MarkColour c = {100, 200, 40};
  frame_[5 * kSide + 5] = 0x40FFFFFFu;
  RendererSrand(SeedWithFirstDraw(false));
  DrawDotRings(Frame(), 5, 5, c, 0.0f, 0.0f);
  EXPECT_EQ(frame_[5 * kSide + 5], 0x4064C828u);  // plain: the alpha stays
  frame_[5 * kSide + 5] = 0xFFFFFFFFu;
  RendererSrand(SeedWithFirstDraw(true));
  DrawDotRings(Frame(), 5, 5, c, 0.0f, 0.0f);
  uint32_t expected = 0xFFFFFFFFu;
  // The blend is repeated step by step rather than worked out at once, so that the rounding of
  // each step is matched too. Four blends at 0.2 move the pixel 1 - 0.8^4, about 59 per cent,
  // towards the colour.
  for (int i = 0; i < 4; ++i)
    expected = BlendColor(expected >> 16, expected >> 8, expected, c.red, c.green, c.blue, 0.2f);
  EXPECT_EQ(frame_[5 * kSide + 5], expected);  // blended four times at r = 0
  int written = 0;
  for (uint32_t p : frame_) written += p != 0;
  EXPECT_EQ(written, 1);
  // A ring of radius 3 stays off row 0 and column 0.
  std::fill(frame_.begin(), frame_.end(), 0u);
  // Radius 3 about (1, 1) reaches up to row -2, so parts of the ring lie beyond the frame.
  DrawDotRings(Frame(), 1, 1, c, 3.0f, 3.0f);
  for (int x = 0; x < kSide; ++x) EXPECT_EQ(frame_[x], 0u);
}

TEST_F(InklineMarks, DrawMarksWithoutFramesKeepsEverything) {
  // SetUp made the frames; with them gone the pass must return 0 instead of reading them. TearDown
  // still closes the renderer afterwards.
  ReleaseColorDepthFrames();
  g_params.style = 3;
  EXPECT_EQ(DrawMarks(kGrey, g_params, 0, false), 0);
}

// The steps 15, 17 and 51 all divide 255, so each channel reaches both ends. Black and white are
// the only greys on this grid, and their hue, though without meaning, must still lie in 0 to 360.
TEST_F(InklineMarks, HlsRoundTripAndLimits) {
  for (int r = 0; r <= 255; r += 15)
    for (int g = 0; g <= 255; g += 17)
      for (int b = 0; b <= 255; b += 51) {
        float h, l, s, r2, g2, b2;
        RgbToHls(r / 255.0f, g / 255.0f, b / 255.0f, &h, &l, &s);
        ASSERT_GE(h, 0.0f);
        ASSERT_LE(h, 360.0f);
        HlsToRgb(h, l, s, &r2, &g2, &b2);
        ASSERT_NEAR(r2 * 255.0f, r, 0.01f) << r << " " << g << " " << b;
        ASSERT_NEAR(g2 * 255.0f, g, 0.01f);
        ASSERT_NEAR(b2 * 255.0f, b, 0.01f);
      }
  float r, g, b;
  // A lightness above 1 is limited to white, whatever the hue and saturation.
  HlsToRgb(200.0f, 1.3f, 0.7f, &r, &g, &b);
  EXPECT_EQ(r, 1.0f);
  EXPECT_EQ(g, 1.0f);
  EXPECT_EQ(b, 1.0f);
  // With no saturation the hue is ignored and the channels equal the lightness exactly.
  HlsToRgb(80.0f, 0.35f, 0.0f, &r, &g, &b);
  EXPECT_EQ(r, 0.35f);
  EXPECT_EQ(b, 0.35f);
  float h, l, s;
  RgbToHls(1.0f, 0.0f, 0.0f, &h, &l, &s);
  EXPECT_EQ(h, 0.0f);
  RgbToHls(0.0f, 0.0f, 1.0f, &h, &l, &s);
  EXPECT_EQ(h, 240.0f);
  // The weight is the second colour's share: red is 200 * 0.75 = 150 (0x96) and blue is 200 * 0.25
  // = 50 (0x32).
  EXPECT_EQ(BlendColor(200, 100, 0, 0, 100, 200, 0.25f), 0xFF966432u);
}

}  // namespace
}  // namespace inkline_internal
