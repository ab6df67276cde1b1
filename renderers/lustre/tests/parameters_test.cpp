/*
 * Checks how the plugin reads its parameter file and how values travel through its int-based
 * interface. The first tests load the module with good and damaged files, or restart it, and look
 * at which tables survive. The fixture tests start a renderer, then query descriptors or set a
 * parameter and read it back. Floats cross as bit patterns, and names and arrays as registered
 * 32-bit handles. A returned 0 usually means refusal, but a few parameters return 0 and still keep
 * the value, so the tests check the result and the stored value separately.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <regex>

#include "lustre_fixture.h"
#include "platform/ptr32.h"

namespace lustre_test {
namespace {

// The file is checked while the module loads, so a bad one shows up as a null module together with
// a debug message that names the file.
TEST(LustreParameterFile, LoadFailsForAnInvalidFile) {
  struct Case {
    const char* what;
    std::string ini;
    bool present;
  };
  const Case cases[] = {
      {"missing file", "", false},
      {"style section absent", ShippedWith("[GOLD]\n", ""), true},
      {"slot unnamed", ShippedWith("Par2Name=Ambient\n", ""), true},
      {"switch slot unnamed", ShippedWith("Par4Name=Abs\n", ""), true},
      {"slot named twice", ShippedWith("Par1Name=Diffuse", "Par1Name=Specular"), true},
      {"float slot Min = Max", ShippedWith("Par3Min=1\n", "Par3Min=10\n"), true},
      {"float slot Min > Max", ShippedWith("Par0Max=1\n", "Par0Max=-1\n"), true},
  };
  for (const Case& c : cases) {
    // Declared before the host so that the hook is already in place when LoadLibrary runs.
    DebugCapture debug;
    PluginHost host(c.present ? c.ini.c_str() : nullptr);
    EXPECT_EQ(host.module(), nullptr) << c.what;
    EXPECT_TRUE(debug.has("LUSTRE_Par.ini")) << c.what << ": " << debug.text();
  }
  // The refused loads must leave nothing behind that stops a later good load in the same process.
  PluginHost good(ShippedParameterFile().c_str());
  EXPECT_NE(good.module(), nullptr);
}

TEST(LustreParameterFile, RestartWithABadFileKeepsTheLastGoodTables) {
  PluginHost host(ShippedParameterFile().c_str());
  ASSERT_NE(host.module(), nullptr);
  Lustre ri = host.Bind();
  ASSERT_EQ(ri.riInitRenderer(0, 32, 32), 1);
  ASSERT_EQ(ri.riSetParameter(0, "Gloss", Bits(4.0f)), 1);
  // The module stays loaded here, and riInitRenderer reads the file again from the current folder.
  host.dir().write("Lustre_par.ini", ShippedWith("[CLAY]\n", ""));
  EXPECT_EQ(ri.riInitRenderer(0, 32, 32), 0);
  PX_PARAMETERDESC desc{};
  // Style 7 is CLAY, the section just removed, so an answer for its slot 3 shows that the earlier
  // tables are still in use.
  ASSERT_EQ(ri.riGetParameterDesc(7, 3, &desc), 1);
  EXPECT_STREQ(desc.name, "Gloss");
  EXPECT_EQ(Float(ri.riGetParameter(0, "Gloss")), 4.0f);  // the tables stay, values too
  host.dir().write("Lustre_par.ini", ShippedParameterFile());
  EXPECT_EQ(ri.riInitRenderer(0, 32, 32), 1);
  EXPECT_EQ(Float(ri.riGetParameter(0, "Gloss")), 1.0f);  // a good restart resets to the defaults
  ri.riCloseRenderer();
}

// Guards the shipped file itself: numeric values have at most 7 characters, and slot types are
// limited to 8, 6 and 1.
TEST(LustreParameterFile, ShippedFileKeepsItsLimits) {
  const std::string text = ShippedParameterFile();
  std::smatch m;
  // The value group stops before a carriage return, so the length counted is the same with either
  // kind of line ending.
  const std::regex number(R"(Par(\d)(Default|Min|Max)=([^\r\n]*))");
  // The whole number is captured, so a type such as 16 fails instead of passing as 1.
  const std::regex type(R"(Par\dType=(\d+))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it) {
    const std::string value = (*it)[3];
    if (value.find('\\') != std::string::npos) continue;  // file slots hold names
    EXPECT_LE(value.size(), 7u) << (*it)[0];
  }
  for (auto it = std::sregex_iterator(text.begin(), text.end(), type); it != std::sregex_iterator(); ++it) {
    const std::string t = (*it)[1];
    EXPECT_TRUE(t == "8" || t == "6" || t == "1") << (*it)[0];
  }
}

class DescriptorTest : public LustreTest {};

TEST_F(DescriptorTest, RendererAndStyleDescriptors) {
  Start(32, 32, 0);
  PX_RENDERERDESC renderer{};
  // The caller states its structure size before the call. A size of 40 is refused with a message
  // giving both sizes, and 44 is accepted.
  renderer.size = 40;
  DebugCapture debug;
  EXPECT_EQ(ri_.riGetRendererDesc(&renderer), 0);
  EXPECT_TRUE(debug.has("Invalid PX_RENDERERDESC size : 40 (require 44)"));
  renderer.size = 44;
  ASSERT_EQ(ri_.riGetRendererDesc(&renderer), 1);
  EXPECT_STREQ(renderer.name, "LUSTRE");
  EXPECT_EQ(renderer.version[0], 1);
  EXPECT_EQ(renderer.version[1], 1);
  EXPECT_EQ(renderer.styleCount, 8);

  // The position in this table is the style index used throughout these tests: 0 is PHONG, 6 is
  // BUMP and 7 is CLAY.
  const struct {
    const char* name;
    int count;
  } styles[8] = {{"PHONG", 5}, {"GOLD", 8}, {"SILVER", 8}, {"COPPER", 8}, {"MARBLE", 5}, {"WOOD", 5}, {"BUMP", 8}, {"CLAY", 4}};
  for (int s = 0; s < 8; ++s) {
    PX_STYLEDESC style{};
    ASSERT_EQ(ri_.riGetStyleDesc(s, &style), 1);
    EXPECT_EQ(style.size, 44u);
    EXPECT_STREQ(style.name, styles[s].name);
    EXPECT_EQ(style.parameterCount, styles[s].count);
    PX_PARAMETERDESC desc{};
    // The count is also the first index past the end: CLAY has slots 0 to 3, so 4 is refused, as
    // is -1.
    EXPECT_EQ(ri_.riGetParameterDesc(s, styles[s].count, &desc), 0);
    EXPECT_EQ(ri_.riGetParameterDesc(s, -1, &desc), 0);
    for (int i = 0; i < styles[s].count; ++i) {
      ASSERT_EQ(ri_.riGetParameterDesc(s, i, &desc), 1);
      EXPECT_EQ(desc.size, 116u);
      EXPECT_NE(desc.name[0], '\0') << s << "/" << i;
      // No style parameter bears a common parameter's name.
      for (const char* common : {"ImageSize", "ClipSize", "Style", "ShadowMode", "AntiAlias", "GlowMode", "Reset"})
        EXPECT_STRNE(desc.name, common);
      // Float limits arrive as bit patterns and must be unwrapped before comparing. The range is
      // never empty, in line with the load test that refuses Min = Max.
      if (desc.type == PX_PARAM_FLOAT) EXPECT_LT(Float(desc.minValue), Float(desc.maxValue)) << desc.name;
    }
  }
  PX_STYLEDESC style{};
  EXPECT_EQ(ri_.riGetStyleDesc(8, &style), 0);
  EXPECT_EQ(ri_.riGetStyleDesc(-1, &style), 0);
}

// A file slot's default is a string, which does not fit the descriptor's int field, so the field
// holds a handle that Ptr32Get turns back into the text.
TEST_F(DescriptorTest, FileSlotDefaultsAreHandlesOfTheirNames) {
  Start(32, 32, 0);
  struct Case {
    int style, slot, type;
    const char* text;
  } cases[] = {{1, 7, 1, ".\\system\\CHRMWARP.gif"}, {3, 7, 1, ".\\system\\CHRMWARP.gif"}, {6, 6, 1, ".\\map\\bump01.bmp"}};
  for (const Case& c : cases) {
    PX_PARAMETERDESC desc{};
    ASSERT_EQ(ri_.riGetParameterDesc(c.style, c.slot, &desc), 1);
    EXPECT_EQ(desc.type, c.type);
    const auto* text = static_cast<const char*>(Ptr32Get(static_cast<uint32_t>(desc.defaultValue)));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, c.text);
  }
  // The switches: metals' reflection and the material override of PHONG and BUMP.
  for (auto [style, slot] : {std::pair{1, 4}, {0, 4}, {6, 7}}) {
    PX_PARAMETERDESC desc{};
    ASSERT_EQ(ri_.riGetParameterDesc(style, slot, &desc), 1);
    EXPECT_EQ(desc.type, 6) << style;
  }
  // Before anything is set, reading the parameter gives the default name from the file.
  const auto* map = static_cast<const char*>(Ptr32Get(static_cast<uint32_t>(ri_.riGetParameter(6, "BumpImage"))));
  ASSERT_NE(map, nullptr);
  EXPECT_STREQ(map, ".\\map\\bump01.bmp");
}

class ParameterTest : public LustreTest {};

TEST_F(ParameterTest, CommonParametersConvertTheirValues) {
  Start(32, 32, 0);
  struct Case {
    const char* name;
    float set;
    float get;  // as read back
  } floats[] = {{"SoftOpacity", 0.25f, 0.25f}, {"SoftBlur", 0.4f, 0.4f},    {"GLOWBlur", 1.0f, 1.0f},
                {"XOffset", 0.7f, 0.70002f},   {"YOffset", 0.2f, 0.20002f}, {"ShadowPlaneZ", -3.5f, -3.5f}};
  // The comparison allows for the offsets, which come back slightly changed by their conversion:
  // 0.7 reads as about 0.70002.
  for (const Case& c : floats) {
    EXPECT_EQ(Set(c.name, Bits(c.set)), 1) << c.name;
    EXPECT_NEAR(Float(Get(c.name)), c.get, 1e-4) << c.name;
  }
  // These are plain integers and must come back bit for bit. BkTileMXN packs two counts in one
  // value: 3 << 16 | 2 is 196610.
  struct IntCase {
    const char* name;
    int value;
  } ints[] = {{"ImageFormat", 24}, {"ShadowMode", 2}, {"GlowMode", 1}, {"GlowColor", 0x123456}, {"GlowWidth", 5},
              {"BkImagePlace", 4}, {"BkTileMXN", 3 << 16 | 2}, {"ShadowFlag", 3}, {"Show3DAxis", 1},
              {"ShadowColor", 0x404040}};
  for (const IntCase& c : ints) {
    EXPECT_EQ(Set(c.name, c.value), 1) << c.name;
    EXPECT_EQ(Get(c.name), c.value) << c.name;
  }
  EXPECT_EQ(Set("Reset", 0), 1);
  // Accepted but not kept: the call returns 1 and the value still reads as 0.
  EXPECT_EQ(Set("PreviewLarge", 1), 1);
  EXPECT_EQ(Get("PreviewLarge"), 0);
  EXPECT_EQ(Set("NoSuchName", 1), 0);
  // The style index is checked even for a parameter common to all styles; 8 is one past the last
  // style.
  EXPECT_EQ(ri_.riSetParameter(8, "ShadowMode", 1), 0);
  EXPECT_EQ(ri_.riGetParameter(-1, "ShadowMode"), 0);
  // The 0 is no refusal here, since the size reads back as 100 x 50 on the next line.
  EXPECT_EQ(Set("ClipSize", PackSize(100, 50)), 0);  // no style parameter bears the name
  EXPECT_EQ(Get("ClipSize"), PackSize(100, 50));
}

TEST_F(ParameterTest, ShippedDefaultsAndAFileWithoutShadowSection) {
  Start(32, 32, 0);
  EXPECT_NEAR(Float(Get("SoftOpacity")), 0.5f, 1e-6);
  EXPECT_NEAR(Float(Get("XOffset")), 0.6f, 1e-4);
  EXPECT_EQ(Get("GlowWidth"), 8);
  EXPECT_EQ(static_cast<uint32_t>(Get("GlowColor")), 0xFFFFFF99u);
  // Closes the first renderer and unloads its module, so the second Start loads the plugin afresh
  // with the edited file.
  TearDown();
  std::string ini = ShippedParameterFile();
  // Cuts from the [SHADOW] header up to the [GLOW] header, which relies on [GLOW] coming later in
  // the shipped file.
  ini.erase(ini.find("[SHADOW]"), ini.find("[GLOW]") - ini.find("[SHADOW]"));
  Start(32, 32, 0, ini);
  EXPECT_EQ(Float(Get("SoftOpacity")), 0.0f);  // stored opacity 1.0
  EXPECT_NEAR(Float(Get("XOffset")), 0.0f, 1e-6);  // -25 pixels
}

TEST_F(ParameterTest, AntiAliasResizesTheFrames) {
  Start(320, 240, 0);
  EXPECT_EQ(Set("AntiAlias", 1), 1);
  EXPECT_EQ(Get("ImageSize"), PackSize(320, 240));
  EXPECT_EQ(Get("AntiAlias"), 1);
  // With anti-aliasing on, the raw frame is twice the image size in both directions: 320 x 240
  // becomes 640 x 480. ImageSize goes on reporting the size that was asked for.
  std::vector<uint32_t> raw(640 * 480);
  EXPECT_EQ(ri_.riGetBuffer(static_cast<int>(PX_BUFFER_RAW | PX_BUFFER_COLOR), raw.data()), 1);
  EXPECT_EQ(Set("AntiAlias", 5), 1);
  EXPECT_EQ(Get("ImageSize"), PackSize(320, 240));
  EXPECT_EQ(Set("AntiAlias", 0), 1);
  EXPECT_EQ(ri_.riGetBuffer(static_cast<int>(PX_BUFFER_RAW | PX_BUFFER_COLOR), raw.data()), 0);  // served only with anti-aliasing
  EXPECT_EQ(Set("ImageSize", 0), 0);  // no frames of no size
}

// Values are passed in the form each slot expects. Abs takes float bits but reads back as a whole
// number, and 2.75 gives 2, so the fraction is cut off and not rounded. Reflection takes and
// returns a plain 1.
TEST_F(ParameterTest, StyleSlotsSetAndGet) {
  Start(32, 32, 0);
  struct Case {
    int style;
    const char* name;
    int set;
    int get;
  } cases[] = {
      {0, "Gloss", Bits(3.5f), Bits(3.5f)},        {0, "Abs", Bits(2.75f), 2},
      {6, "Abs", Bits(2.75f), 2},                  {6, "Density", Bits(4.0f), Bits(4.0f)},
      {1, "Reflection", 1, 1},                     {2, "Reserved5", Bits(0.5f), Bits(0.5f)},
      {4, "Vein", Bits(0.2f), Bits(0.2f)},         {7, "Diffuse", Bits(0.1f), Bits(0.1f)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ri_.riSetParameter(c.style, c.name, c.set), 1) << c.name;
    EXPECT_EQ(ri_.riGetParameter(c.style, c.name), c.get) << c.style << " " << c.name;
  }
  EXPECT_EQ(ri_.riSetParameter(7, "Vein", 1), 0);  // CLAY has no such slot
}

TEST_F(ParameterTest, MapNameSlots) {
  Start(32, 32, 0);
  // Takes the string by reference because the handle refers to its characters; the string must
  // stay alive and unchanged until the release at the end. The extra byte covers the terminator,
  // so even the empty string registers one byte.
  auto handleOf = [](std::string& text) { return static_cast<int>(Ptr32Register(text.data(), text.size() + 1)); };
  auto name = [&](int style, const char* slot) {
    return std::string(static_cast<const char*>(Ptr32Get(static_cast<uint32_t>(ri_.riGetParameter(style, slot)))));
  };
  std::string empty;
  std::string other = "other.bmp";
  // Longer than a name slot accepts. The set is refused and the previous name stays.
  std::string tooLong(140, 'a');
  const int emptyHandle = handleOf(empty), otherHandle = handleOf(other), longHandle = handleOf(tooLong);
  // An empty name returns 0 and is stored all the same, as the next line shows.
  EXPECT_EQ(ri_.riSetParameter(6, "BumpImage", emptyHandle), 0);
  EXPECT_EQ(name(6, "BumpImage"), "");
  // A metal's map is ignored while its reflection is off.
  EXPECT_EQ(ri_.riSetParameter(1, "ReflectionMap", otherHandle), 1);
  // The set above returned 1, yet the default name is still there, so the result alone does not
  // tell whether a name was taken.
  EXPECT_EQ(name(1, "ReflectionMap"), ".\\system\\CHRMWARP.gif");
  ASSERT_EQ(ri_.riSetParameter(1, "Reflection", 1), 1);
  EXPECT_EQ(ri_.riSetParameter(1, "ReflectionMap", otherHandle), 1);  // unreadable: no image, still 1
  EXPECT_EQ(name(1, "ReflectionMap"), "other.bmp");
  EXPECT_EQ(ri_.riSetParameter(1, "ReflectionMap", longHandle), 0);
  EXPECT_EQ(name(1, "ReflectionMap"), "other.bmp");
  EXPECT_EQ(ri_.riSetParameter(1, "ReflectionMap", 0x12345), 0);  // not a handle
  // Released after the last lookup, since the plugin is given handles to these strings up to that
  // point.
  for (int h : {emptyHandle, otherHandle, longHandle}) Ptr32Release(static_cast<uint32_t>(h));
}

// An array of eight ints is passed by handle. The test reads the contents back and does not
// compare handles, so the plugin may answer with a handle of its own.
TEST_F(ParameterTest, AxisCoordinatesTravelAsAHandle) {
  Start(32, 32, 0);
  int axes[8] = {2, 0, 2, 0, 2, 0, 0, 0};
  const uint32_t handle = Ptr32Register(axes, sizeof axes);
  EXPECT_EQ(Set("GetAxisCoord", static_cast<int>(handle)), 1);
  // Read before the release below, so the lookup works even if the plugin returns the very handle
  // it was given.
  const auto* kept = static_cast<const int*>(Ptr32Get(static_cast<uint32_t>(Get("GetAxisCoord"))));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept[0], 2);
  EXPECT_EQ(kept[4], 2);
  Ptr32Release(handle);
}

}  // namespace
}  // namespace lustre_test
