#include <limits>
#include <vector>

#include "inkline_fixture.h"
#include "platform/ptr32.h"

namespace inkline_test {
namespace {

// Style 0 lists one parameter of each rule; style 5 holds only the waviness.
const char* kConversionFile =
    "[STYLE]\nStyleCount=6\nStyle0=Rules\nStyle5=Cartoon\n"
    "[Rules]\nParCount=7\nPar0Name=Wavy\nPar1Name=Angle\nPar2Name=LineWidth\nPar3Name=Level\n"
    "Par4Name=Crease\nPar5Name=Unruled\nPar6Name=Unknown\n"
    "[Cartoon]\nParCount=6\nPar0Name=Wavy\nPar1Name=LineColor\nPar2Name=StyleColor\nPar3Name=InkColor\n"
    "Par4Name=Texture0\nPar5Name=Texture1\n"
    "[PARAMETER]\nParamCount=35\nParam0=Unruled\nParam2=LineColor\nParam3=Wavy\nParam4=StyleColor\n"
    "Param7=InkColor\nParam8=Angle\nParam12=LineWidth\nParam14=Level\nParam15=Crease\n"
    "Param31=Texture0\nParam32=Texture1\n";

class InklineParameters : public ::testing::Test {
 protected:
  InklineParameters() : host_(kConversionFile) {}
  void SetUp() override {
    ASSERT_NE(host_.module(), nullptr);
    ri = host_.Bind();
  }
  PluginHost host_;
  Inkline ri{};
};

TEST_F(InklineParameters, CommonConversions) {
  struct Case {
    const char* name;
    int set;
    int get;  // expected exactly unless `near`
    bool near = false;
  } cases[] = {
      {"XOffset", Bits(0.5f), Bits(0.5f)},
      {"XOffset", Bits(1.0f), Bits(1.0f)},
      {"XOffset", Bits(0.0f), Bits(0.02f), true},  // -24 pixels
      {"YOffset", Bits(1.0f), Bits(1.0f)},
      {"SoftBlur", Bits(1.0f), Bits(1.0f), true},
      {"SoftBlur", Bits(0.5f), Bits(0.4666667f), true},
      {"GLOWBlur", Bits(0.5f), Bits(0.4666667f), true},
      {"SoftOpacity", Bits(0.25f), Bits(0.25f)},
      {"AntiAlias", 2, 2},
      {"AntiAlias", 3, 3},
      {"TextureBlend", 1, 514},
      {"TextureBlend", 2, 515},
      {"TextureBlend", 3, 0},
      {"ShadowColor", 0x00FF8000, static_cast<int>(0xFFFF8000u)},
      {"ShadowColor", 0x7F0000FF, static_cast<int>(0xFF0000FFu)},  // the high byte is ignored
      {"GlowColor", 0x00102030, static_cast<int>(0xFF102030u)},
      {"ShadowPlaneZ", Bits(-2.5f), Bits(-2.5f)},
      {"ImageFormat", 24, 24},
      {"Style", 42, 42},  // no range check here
      {"ShadowMode", 3, 3},
      {"GlowMode", 1, 1},
      {"GlowWidth", 12, 12},
      {"Show3DAxis", 1, 1},
      {"BkImagePlace", 6, 6},
      {"BkTileMXN", 2 << 16 | 3, 2 << 16 | 3},
      {"ShadowFlag", 5, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ri.riSetParameter(0, c.name, c.set), 1) << c.name;
    const int got = ri.riGetParameter(0, c.name);
    if (c.near)
      EXPECT_NEAR(FloatFromBits(got), FloatFromBits(c.get), 1e-6) << c.name;
    else
      EXPECT_EQ(got, c.get) << c.name << " set " << c.set;
  }
}

TEST_F(InklineParameters, SizesAndNamesThatAreNoGetters) {
  EXPECT_EQ(ri.riSetParameter(0, "ClipSize", 60 << 16 | 80), 0);  // no style parameter of that name
  EXPECT_EQ(ri.riGetParameter(0, "ClipSize"), 60 << 16 | 80);
  EXPECT_EQ(ri.riSetParameter(0, "PreviewLarge", 1), 1);
  EXPECT_EQ(ri.riGetParameter(0, "PreviewLarge"), 0);
  EXPECT_EQ(ri.riGetParameter(0, "Reset"), 0);
  // A name that differs in case from a common one is a style parameter name.
  EXPECT_EQ(ri.riSetParameter(0, "imagesize", 10 << 16 | 10), 0);
  EXPECT_EQ(ri.riGetParameter(0, "ImageSize"), 0);
  EXPECT_EQ(ri.riSetParameter(0, "NoSuchName", 1), 0);
  for (int style : {-1, 19}) {
    EXPECT_EQ(ri.riSetParameter(style, "ShadowMode", 7), 0);
    EXPECT_EQ(ri.riGetParameter(style, "ShadowMode"), 0);
  }
  EXPECT_EQ(ri.riGetParameter(0, "ShadowMode"), 0);
}

TEST_F(InklineParameters, AxisCoordinatesTravelAsHandles) {
  int axis[8] = {100, 0, 100, 0, 100, 0, 0, 0};
  const uint32_t handle = Ptr32Register(axis, sizeof axis);
  EXPECT_EQ(ri.riSetParameter(0, "GetAxisCoord", static_cast<int>(handle)), 1);
  const auto* stored = static_cast<const int*>(Ptr32Get(static_cast<uint32_t>(ri.riGetParameter(0, "GetAxisCoord"))));
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored[0], 100);
  EXPECT_EQ(stored[4], 100);
  EXPECT_EQ(ri.riSetParameter(0, "GetAxisCoord", 0), 1);  // nothing copied
  EXPECT_EQ(stored[2], 100);
  Ptr32Release(handle);
}

TEST_F(InklineParameters, StyleParameterRules) {
  struct Case {
    const char* name;
    int set;
    int get;
  } cases[] = {
      {"Angle", Bits(-370.7f), -10},  // truncated, remainder of 360 with the value's sign
      {"Angle", Bits(725.9f), 5},
      {"Angle", Bits(std::numeric_limits<float>::quiet_NaN()), 0},
      {"LineWidth", 5, 5},
      {"LineWidth", 9, 8},
      {"LineWidth", -1, 8},
      {"Level", 1, 2},
      {"Level", 9, 8},
      {"Level", -1, 8},
      {"Level", 5, 5},
      {"Crease", Bits(0.5f), Bits(0.5f)},  // 100 degrees
      {"Wavy", Bits(0.3f), Bits(0.3f)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ri.riSetParameter(0, c.name, c.set), 1) << c.name;
    EXPECT_EQ(ri.riGetParameter(0, c.name), c.get) << c.name << " set " << c.set;
  }
  // Names of the style without a rule, or missing from the vocabulary.
  EXPECT_EQ(ri.riSetParameter(0, "Unruled", 3), 0);
  EXPECT_EQ(ri.riGetParameter(0, "Unruled"), 0);
  EXPECT_EQ(ri.riSetParameter(0, "Unknown", 3), 0);
  // A vocabulary name that style 0 does not list.
  EXPECT_EQ(ri.riSetParameter(0, "LineColor", 0xFF), 0);
}

TEST_F(InklineParameters, WavinessIsHeldAtZeroWhileAStraightStrokeStyleIsCurrent) {
  ri.riSetParameter(0, "Style", 5);
  EXPECT_EQ(ri.riSetParameter(0, "Wavy", Bits(0.7f)), 1);
  EXPECT_EQ(ri.riGetParameter(0, "Wavy"), 0);
  EXPECT_EQ(ri.riSetParameter(5, "Wavy", Bits(0.7f)), 1);
  EXPECT_EQ(ri.riGetParameter(5, "Wavy"), 0);
  ri.riSetParameter(0, "Style", 0);
  ri.riSetParameter(5, "Wavy", Bits(0.7f));
  EXPECT_EQ(ri.riGetParameter(5, "Wavy"), Bits(0.7f));
}

TEST_F(InklineParameters, ColoursSharedBetweenIdsFourAndSeven) {
  EXPECT_EQ(ri.riSetParameter(5, "InkColor", 0x00FF8000), 1);
  EXPECT_EQ(ri.riGetParameter(5, "StyleColor"), static_cast<int>(0xFFFF8000u));
  EXPECT_EQ(ri.riSetParameter(5, "LineColor", 0x000000FF), 1);
  EXPECT_EQ(ri.riGetParameter(5, "LineColor"), static_cast<int>(0xFF0000FFu));
  EXPECT_EQ(ri.riGetParameter(5, "InkColor"), static_cast<int>(0xFFFF8000u));
}

TEST_F(InklineParameters, TextureNamesAreCopiedThroughHandles) {
  char name[] = ".\\system\\sketchC0.bmp";
  const uint32_t handle = Ptr32Register(name, sizeof name);
  EXPECT_EQ(ri.riSetParameter(5, "Texture0", static_cast<int>(handle)), 1);
  const auto held = static_cast<uint32_t>(ri.riGetParameter(5, "Texture0"));
  ASSERT_NE(held, handle);  // the plug-in's own buffer
  EXPECT_STREQ(static_cast<const char*>(Ptr32Get(held)), name);
  EXPECT_EQ(ri.riGetParameter(5, "Texture1"), 1);
  // A name without its terminator is read no further than its block, and refused.
  char unterminated[4] = {'a', 'b', 'c', 'd'};
  const uint32_t bad = Ptr32Register(unterminated, sizeof unterminated);
  EXPECT_EQ(ri.riSetParameter(5, "Texture0", static_cast<int>(bad)), 1);
  EXPECT_STREQ(static_cast<const char*>(Ptr32Get(held)), "abcd");
  EXPECT_EQ(ri.riSetParameter(5, "Texture0", 12345), 1);  // a stale handle changes nothing
  EXPECT_STREQ(static_cast<const char*>(Ptr32Get(held)), "abcd");
  Ptr32Release(handle);
  Ptr32Release(bad);
}

TEST(InklineReset, TakesTheDefaultsOfTheFileThroughTheSetter) {
  const char* ini =
      "[STYLE]\nStyleCount=3\nStyle2=Two\n"
      "[Two]\nParCount=2\nPar0Name=LineWidth\nPar0Default=12\nPar1Name=Angle\nPar1Type=8\nPar1Default=400.5\n"
      "[PARAMETER]\nParamCount=13\nParam8=Angle\nParam12=LineWidth\n"
      "[GLOBAL PARAMETER]\nParCount=5\n"
      "Par0Name=XOffset\nPar0Type=8\nPar0Default=1.0\n"
      "Par1Name=Reset\n"
      "Par2Name=TextureBlend\nPar2Default=2\n"
      "Par3Name=ShadowColor\nPar3Type=7\nPar3Default=1 0.5 0\n"
      "Par4Name=SoftOpacity\nPar4Type=8\nPar4Default=0.25\n";
  PluginHost host(ini);
  ASSERT_NE(host.module(), nullptr);
  Inkline ri = host.Bind();
  EXPECT_EQ(ri.riGetParameter(2, "XOffset"), Bits(0.5f));  // 0 pixels until the reset
  EXPECT_EQ(ri.riSetParameter(2, "Reset", 0), 1);
  EXPECT_EQ(ri.riGetParameter(0, "Style"), 2);
  EXPECT_EQ(ri.riGetParameter(2, "XOffset"), Bits(1.0f));
  EXPECT_EQ(ri.riGetParameter(2, "TextureBlend"), 515);
  EXPECT_EQ(ri.riGetParameter(2, "ShadowColor"), static_cast<int>(0xFFFF7F00u));
  EXPECT_EQ(ri.riGetParameter(2, "SoftOpacity"), Bits(0.25f));
  EXPECT_EQ(ri.riGetParameter(2, "LineWidth"), 8);
  EXPECT_EQ(ri.riGetParameter(2, "Angle"), 40);
}

}  // namespace
}  // namespace inkline_test
