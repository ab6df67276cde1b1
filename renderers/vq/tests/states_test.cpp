#include "hal_blend.h"
#include "kit_fixture.h"

namespace {

class StatesTest : public KitTest {};

TEST_F(StatesTest, DefaultsAfterInit) {
  Init(2, 2);
  const int expected[VQRS_COUNT] = {1,   1, 3, 11, 1, 510, 510, 515, 0, 505, 507, 0,  0,
                                    601, 600, 0, 0, 0, 0,   1,   1,   701, 701, 0, 0};
  for (int id = 0; id < VQRS_COUNT; ++id) EXPECT_EQ(halGetState(id), expected[id]) << id;
  // A new context restores every default.
  vqSetRenderState(VQRS_CULLMODE, 504);
  vqSetRenderState(VQRS_ALPHAREF, 9);
  Init(2, 2);
  EXPECT_EQ(halGetState(VQRS_CULLMODE), 505);
  EXPECT_EQ(halGetState(VQRS_ALPHAREF), 0);
}

TEST_F(StatesTest, SettersAndExtendedStates) {
  Init(2, 2);
  EXPECT_EQ(vqSetRenderState(VQRS_ZFUNC, 2), 1);
  EXPECT_EQ(halGetState(VQRS_ZFUNC), 2);
  int before[VQRS_COUNT];
  for (int id = 0; id < VQRS_COUNT; ++id) before[id] = halGetState(id);
  EXPECT_EQ(vqSetRenderState(25, 1), 1);
  EXPECT_EQ(vqSetRenderState(0x10000002, 1), 1);
  EXPECT_EQ(vqSetRenderState(-1, 1), 1);
  EXPECT_EQ(vqSetStageState(1, VQRS_ZFUNC, 7), 1);
  EXPECT_EQ(vqSetStageState(0, VQRS_CLIPPING, 0), 1);
  for (int id = 0; id < VQRS_COUNT; ++id) EXPECT_EQ(halGetState(id), before[id]) << id;
  EXPECT_EQ(halGetState(25), 0);
  EXPECT_EQ(halGetState(-1), 0);
  EXPECT_EQ(ctx_->clipping, 1);
  EXPECT_EQ(vqSetStageState(0, VQRS_TEXTUREFILTER, 511), 1);
  EXPECT_EQ(halGetState(VQRS_TEXTUREFILTER), 511);
  EXPECT_EQ(vqSetStageState(-3, VQRS_TEXTUREFILTER2, 513), 1);
  EXPECT_EQ(halGetState(VQRS_TEXTUREFILTER2), 513);

  const struct {
    int id;
    int* field;
  } ext[] = {{VQRS_EXTFLAG, &ctx_->extFlag}, {VQRS_LINEARDEPTH, &ctx_->linearDepth}, {VQRS_CLIPPING, &ctx_->clipping}};
  for (const auto& e : ext) {
    EXPECT_EQ(vqSetRenderState(e.id, 5), 1);
    EXPECT_EQ(*e.field, 5);
  }
  vqCloseRenderer();
  EXPECT_EQ(vqSetRenderState(VQRS_ZFUNC, 3), 0);
  EXPECT_EQ(vqSetStageState(0, VQRS_ZFUNC, 3), 0);
}

TEST(HalCompare, Functions) {
  // 1 = the fragment fails.
  const struct {
    int func;
    int less, equal, greater;
  } cases[] = {
      {0, 0, 0, 0}, {1, 1, 1, 1}, {2, 0, 1, 1}, {3, 0, 0, 1}, {4, 1, 1, 0},
      {5, 1, 0, 0}, {6, 1, 0, 1}, {7, 0, 1, 0}, {8, 1, 1, 1}, {-1, 1, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.func);
    EXPECT_EQ(halCompare(c.func, 5, 6), c.less);
    EXPECT_EQ(halCompare(c.func, 6, 6), c.equal);
    EXPECT_EQ(halCompare(c.func, 7, 6), c.greater);
  }
  // Unsigned: a cleared depth passes less-or-equal for every fragment depth.
  EXPECT_EQ(halCompare(3, 0xFFFFFFFFu, 0xFFFFFFFFu), 0);
  EXPECT_EQ(halCompare(3, 0x80000000u, 0xFFFFFFFFu), 0);
  EXPECT_EQ(halCompare(2, 0x80000000u, 0x7FFFFFFFu), 1);
}

TEST(HalBlend, Factors) {
  const int s[4] = {10, 20, 30, 128};  // blue, green, red, alpha
  const int d[4] = {40, 50, 60, 200};
  const struct {
    int factor;
    int out[4];
  } cases[] = {
      {600, {0, 0, 0, 0}},         {601, {255, 255, 255, 255}}, {602, {10, 20, 30, 128}},
      {603, {245, 235, 225, 127}}, {604, {128, 128, 128, 128}}, {605, {127, 127, 127, 127}},
      {606, {200, 200, 200, 200}}, {607, {55, 55, 55, 55}},     {608, {40, 50, 60, 200}},
      {609, {215, 205, 195, 55}},  {599, {0, 0, 0, 0}},         {610, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    int out[4];
    halBlendFactor(c.factor, s, d, out);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], c.out[i]) << c.factor << " channel " << i;
  }
}

TEST(HalBlend, FragmentOverStored) {
  const struct {
    const char* name;
    int src, dst;
    int fragment[4];
    uint32_t stored, expected;
  } cases[] = {
      // The defaults divide by 256: a channel of 255 comes out 254; alpha is the fragment's.
      {"one zero", 601, 600, {255, 255, 255, 255}, 0x00000000, 0xFFFEFEFE},
      {"one zero mid", 601, 600, {100, 0, 1, 7}, 0xFFFFFFFF, 0x07000063},
      // (S x 128 + D x 127) >> 8: blue (200, 30) -> 114, green (100, 20) -> 59, red (0, 10) -> 4.
      {"alpha 128", 604, 605, {200, 100, 0, 128}, 0xFF0A141E, 0x80043B72},
      {"saturates", 601, 601, {200, 200, 200, 255}, 0xFFC8C8C8, 0xFFFFFFFF},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vq::BlendFragment(c.src, c.dst, c.fragment, c.stored), c.expected) << c.name;
  }
}

TEST(HalPattern, ScreenDoorRows) {
  halInit();
  EXPECT_EQ(halGetPatternRow(0), 0x08421084u);
  EXPECT_EQ(halGetPatternRow(1), 0x42108421u);
  int set = 0;
  for (int r = 0; r < 32; ++r) {
    EXPECT_EQ(halGetPatternRow(r), halGetPatternRow(r % 8)) << r;
    set += __builtin_popcount(halGetPatternRow(r));
  }
  EXPECT_NEAR(set / 1024.0, 0.2, 0.02);
  halFreePatterns();
  EXPECT_EQ(halGetPatternRow(0), 0u);
}

}  // namespace
