// The renderer host's call discipline, against two recording plug-ins: one in inkline's
// place (id 1) and one in lustre's (id 2).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/pictor2.h"
#include "platform/files.h"
#include "platform/modules.h"
#include "renderer_common/param_value.h"
#include "testsupport/temp_dir.h"

namespace {

// Two function pointers into a loaded plug-in module: one returns the text of the calls recorded
// so far, the other empties it. Tests clear the log, make one engine call, then read Lines().
struct Fake {
  const char* (*log)() = nullptr;
  void (*clear)() = nullptr;
  // Fetches the log anew and splits it at newlines, so a result kept earlier doesn't follow later
  // calls. An empty log gives an empty vector, as getline fails at once.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(log());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

// Built on first use and shared by the environment and the tests, so px.ini, the copied model and
// the written pictures land in one folder.
testsupport::TempDir& Folder() {
  static testsupport::TempDir dir;
  return dir;
}
Fake g_ink, g_lus;
// Starts at -1 so that an initialise that never ran can't pass for the 0 the first test expects.
int g_initialised = -1;
// Copy of lustre's log taken straight after initialise, since later tests clear that log.
std::vector<std::string> g_lustreAtInitialise;

// Loading a path that is already loaded yields the same module, so the log read here is the one
// the engine's calls write to. The reference isn't given back, which keeps both pointers valid for
// the whole run.
Fake BindFake(const char* path) {
  HMODULE module = LoadLibrary(path);  // the engine's own reference, counted
  Fake fake;
  fake.log = reinterpret_cast<const char* (*)()>(reinterpret_cast<void*>(GetProcAddress(module, "FakeLog")));
  fake.clear = reinterpret_cast<void (*)()>(reinterpret_cast<void*>(GetProcAddress(module, "FakeClear")));
  return fake;
}

class HostEnvironment : public ::testing::Environment {
 public:
  // The order matters: px.ini must exist and its folder must be current before the engine
  // initialises, and lustre's log is copied before a test can touch it. gtest runs this ahead of
  // the first test.
  void SetUp() override {
    // The side limit of 128 is chosen for the anti-aliasing test: a 64-pixel picture fits at 2x
    // (128) but not at 4x (256).
    Folder().write("px.ini", std::string("[Renderer]\nCount=2\nRenderer1=") + FAKE_INK + "\nId1=1\nRenderer2=" + FAKE_LUS +
                                 "\nId2=2\n[Engine]\nMaxSuperSampledSide=128\n");
    SetCurrentDirectory(Folder().str().c_str());
    g_initialised = Pictor2Initialize();
    g_ink = BindFake(FAKE_INK);
    g_lus = BindFake(FAKE_LUS);
    g_lustreAtInitialise = g_lus.Lines();
  }
  void TearDown() override { Pictor2Shutdown(); }
};
// Initialising this constant registers the environment before main starts the tests. gtest takes
// ownership of the object and deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new HostEnvironment);

// A record of the minimum the engine reads, with its own output buffer.
struct Record {
  std::unique_ptr<uint8_t[]> storage = std::make_unique<uint8_t[]>(sizeof(ImageDesc));
  // Room for 96 x 96 pixels of four bytes, more than the largest picture rendered here (80 x 48).
  std::vector<uint8_t> buffer = std::vector<uint8_t>(96 * 96 * 4);
  // Bound to the memory of storage, so it must stay declared after it: members are initialised in
  // declaration order.
  ImageDesc& desc = *reinterpret_cast<ImageDesc*>(storage.get());

  // Zeroes the whole record before filling it, so a field not named here is 0. Canvas and rendered
  // size are the same, and the style comes last because it writes into the cleared record.
  Record(EffectCode code, int width, int height) {
    std::memset(storage.get(), 0, sizeof(ImageDesc));
    desc.iSize = ImageDesc::kSize;
    desc.iVersion = kRecordVersion;
    SceneDesc& s = desc.oSceneDesc;
    s.iWidth = s.iRenderWidth = width;
    s.iHeight = s.iRenderHeight = height;
    s.fCamDistance = 2.4f;
    s.fFieldOfView = 40;
    s.iLightFlags = 1;
    std::strcpy(s.szModelPath, LUMORA_APP_DIR "/System/sphere.scx");
    // The record carries a 32-bit handle instead of a pointer, so the buffer is registered
    // together with its length.
    s.pOutBuffer.handle = Ptr32Register(buffer.data(), buffer.size());
    for (float& v : desc.oAnmDesc.fScale) v = 1;
    SetStyle(code);
  }
  // Runs before the members are destroyed, so the handle is gone by the time the buffer's memory
  // is freed. It releases whichever handle the record holds at that moment, which matters to code
  // that swaps it.
  ~Record() { Ptr32Release(desc.oSceneDesc.pOutBuffer.handle); }
  // Fills in the style's parameters, then sets the code itself. The codes used here hold the
  // renderer's id in the high word and the style in the low one: 0x20006 is style 6 of renderer 2.
  void SetStyle(EffectCode code) {
    GetStyleInfo2(code, &desc, 0);
    desc.oSceneDesc.oStyle.effectCode = code;
  }
};

// Keeps the lines that begin with "set " and drops those four characters, leaving their order
// alone: "set 0 Alpha 5" becomes "0 Alpha 5", and "render" is left out.
std::vector<std::string> Sets(const std::vector<std::string>& lines) {
  std::vector<std::string> names;
  for (const std::string& line : lines) {
    if (line.rfind("set ", 0) == 0) names.push_back(line.substr(4));
  }
  return names;
}

// Compares whole lines, so a different value after the same parameter name doesn't match.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Position of the first equal line, or -1 if there is none. Tests subtract positions to check that
// calls follow each other directly.
int Index(const std::vector<std::string>& lines, const std::string& line) {
  auto it = std::find(lines.begin(), lines.end(), line);
  return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
}

TEST(Host, LustreStartsAtInitialiseWithItsOwnArgumentOrder) {
  ASSERT_EQ(g_initialised, 0);  // glyphmesh is not beside this px.ini
  EXPECT_EQ(g_lustreAtInitialise.size(), 2u);
  // inkline's own start, in the next test, logs the picture's width and height first. lustre gets
  // 0 1 32 instead, followed by a 1 x 1 ImageSize, before a picture has been asked for.
  EXPECT_EQ(g_lustreAtInitialise[0], "init 0 1 32");
  EXPECT_EQ(g_lustreAtInitialise[1], "set 0 ImageSize " + std::to_string(PackSize(1, 1)));
}

// Needs to be inkline's first render in the process, because the start is logged then and not on
// later renders. gtest keeps the source order unless told to shuffle.
TEST(Host, FirstRenderStartsSendsTheSizeResetsAndSendsParametersInOrder) {
  g_ink.clear();
  Record r(0x10001, 64, 48);
  ASSERT_EQ(GenerateImage2(&r.desc), 1);
  const std::vector<std::string> lines = g_ink.Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "init 64 48 32");
  EXPECT_EQ(lines[1], "set 0 ImageSize " + std::to_string(PackSize(64, 48)));
  const std::vector<std::string> sets = Sets(lines);
  // Comparing whole vectors checks the order and also that nothing extra is sent. Style 1 is sent
  // a second time after the resets addressed to styles 0 and 6, then come the scene's settings,
  // and the style's own Beta and Gamma close the list. Fractions travel as their bit pattern: -0.5
  // is 0xbf000000.
  const std::vector<std::string> expected = {
      "0 ImageSize " + std::to_string(PackSize(64, 48)),
      "1 Style 1", "1 Reset 1",
      // Listed by other styles only: back to their defaults. Beta is style 1's own.
      "0 Alpha 5", "6 P0 0", "6 P1 0", "6 P2 0", "6 P3 0", "6 P4 0", "6 P5 0", "6 P6 0", "6 Abs 0",
      "1 Style 1", "1 ImageFormat 32", "1 AntiAlias 0", "1 ClipSize " + std::to_string(PackSize(64, 48)),
      "1 ShadowMode 0", "1 ShadowFlag 0", "1 ShadowPlaneZ " + std::to_string(BitsFromFloat(-0.5f)),
      "1 ShadowColor 0", "1 SoftOpacity 0", "1 SoftBlur 0", "1 XOffset 0", "1 YOffset 0", "1 GlowMode 0",
      "1 GlowColor 0", "1 GlowWidth 0", "1 GLOWBlur 0", "1 TextureBlend 2", "1 BkImagePlace 0",
      "1 BkTileMXN " + std::to_string(PackSize(1, 1)), "1 PreviewLarge 0", "1 Show3DAxis 0",
      "1 Beta 9", "1 Gamma 11"};
  EXPECT_EQ(sets, expected);
  const int load = Index(lines, "load 1"), render = Index(lines, "render");
  // Rules out a missing "load 1": Index would give -1, and the next check would then accept a
  // render at position 0.
  EXPECT_GT(load, 0);
  EXPECT_EQ(render, load + 1);
  // The three buffers are read straight after the render in this fixed order, with no call in
  // between.
  EXPECT_EQ(Index(lines, "buffer 0x1"), render + 1);
  EXPECT_EQ(Index(lines, "buffer 0x8"), render + 2);
  EXPECT_EQ(Index(lines, "buffer 0x10"), render + 3);

  // The left half covered in the plug-in's colour, the right half the background alone.
  const uint8_t* p = r.buffer.data();
  // Bytes run blue, green, red, alpha, so the covered pixel has blue 30, red 10 and full alpha.
  EXPECT_EQ(p[0], 30);
  EXPECT_EQ(p[2], 10);
  EXPECT_EQ(p[3], 255);
  // Last pixel of the first row, at byte 252. Its alpha is 0, yet its colour is still written:
  // blue is 3.
  const uint8_t* q = r.buffer.data() + 63 * 4;
  EXPECT_EQ(q[3], 0);
  EXPECT_EQ(q[0], 3);
}

TEST(Host, LaterRendersNeitherStartNorResetUnlessSizeOrStyleChange) {
  // This first render settles size and style whatever an earlier test left behind. The log is
  // cleared after it, so the checks see the second, identical render alone.
  Record r(0x10001, 64, 48);
  ASSERT_EQ(GenerateImage2(&r.desc), 1);
  g_ink.clear();
  ASSERT_EQ(GenerateImage2(&r.desc), 1);
  std::vector<std::string> lines = g_ink.Lines();
  for (const std::string& line : lines) {
    // Searches for a part of the line, so a call with other arguments is caught as well.
    EXPECT_EQ(line.find("init"), std::string::npos);
    EXPECT_EQ(line.find("ImageSize"), std::string::npos);
    EXPECT_EQ(line.find("Reset"), std::string::npos);
    EXPECT_EQ(line.find("close"), std::string::npos);
  }

  g_ink.clear();
  Record wide(0x10001, 80, 48);
  ASSERT_EQ(GenerateImage2(&wide.desc), 1);
  lines = g_ink.Lines();
  // The size goes out before anything else, now under style 1, which the previous render left set.
  // The first render of all sent it under 0, before a style had been chosen.
  EXPECT_EQ(lines[0], "set 1 ImageSize " + std::to_string(PackSize(80, 48)));
  EXPECT_FALSE(Has(lines, "set 1 Reset 1"));

  g_ink.clear();
  // Same size, other style: now the reset is due and ImageSize is not what is tested. Gamma
  // returns to its default under style 1, while Alpha goes out under style 0.
  wide.SetStyle(0x10000);
  ASSERT_EQ(GenerateImage2(&wide.desc), 1);
  lines = g_ink.Lines();
  EXPECT_TRUE(Has(lines, "set 0 Reset 0"));
  EXPECT_TRUE(Has(lines, "set 1 Gamma 11"));   // only style 1 lists it
  EXPECT_FALSE(Has(lines, "set 1 Beta 9"));    // style 0 lists Beta itself
  EXPECT_TRUE(Has(lines, "set 0 Alpha 5"));
}

TEST(Host, AntiAliasingIsLoweredToTheSideLimitAndReadsSuperSampledFrames) {
  Record r(0x10001, 64, 48);
  r.desc.oSceneDesc.iAntiAlias = 2;  // 4x: 256 > 128
  g_ink.clear();
  ASSERT_EQ(GenerateImage2(&r.desc), 1);
  std::vector<std::string> lines = g_ink.Lines();
  // Level 2 would need a side of 64 x 4 = 256, level 1 needs 64 x 2 = 128. The limit of 128 is
  // inclusive, so the level drops by one and not to 0.
  EXPECT_TRUE(Has(lines, "set 1 AntiAlias 1"));
  // inkline's first two buffers are asked for with the top bit added to 0x1 and 0x8, while 0x10
  // keeps its plain value.
  EXPECT_TRUE(Has(lines, "buffer 0x80000001"));
  EXPECT_TRUE(Has(lines, "buffer 0x80000008"));
  EXPECT_TRUE(Has(lines, "buffer 0x10"));
  // The box filter keeps the two halves apart (the split falls on a block edge).
  EXPECT_EQ(r.buffer[0], 30);
  // At 2x the row is 128 wide and splits at column 64. Blocks are two columns wide, so one ends at
  // 63 and the next starts at 64, and none mixes the halves.
  EXPECT_EQ(r.buffer[63 * 4 + 3], 0);

  // Lustre reads its super-sampled frames with plain flags, and takes no inkline-only parameter.
  Record lustre(0x20001, 64, 48);
  lustre.desc.oSceneDesc.iAntiAlias = 1;
  g_lus.clear();
  ASSERT_EQ(GenerateImage2(&lustre.desc), 1);
  lines = g_lus.Lines();
  EXPECT_TRUE(Has(lines, "buffer 0x1"));
  EXPECT_TRUE(Has(lines, "buffer 0x8"));
  EXPECT_FALSE(Has(lines, "set 1 TextureBlend 2"));
  EXPECT_FALSE(Has(lines, "set 1 Reset 1"));
  // lustre was started at initialise, so even its first picture brings no start.
  for (const std::string& line : lines) EXPECT_EQ(line.find("init"), std::string::npos);

  // Quick previews render without anti-aliasing.
  r.desc.oSceneDesc.iRenderFlags = 0x8000;
  g_ink.clear();
  // The record still asks for level 2, so the 0 sent here comes from the render flag.
  ASSERT_EQ(GenerateImage2(&r.desc), 1);
  EXPECT_TRUE(Has(g_ink.Lines(), "set 1 AntiAlias 0"));
}

TEST(Host, TheRealisticStylesAbsoluteSwitchTravelsAsAFloat) {
  Record r(0x20006, 32, 32);
  ASSERT_EQ(r.desc.oSceneDesc.oStyle.parameterCount, 8);
  // Entry 7 is the last of the eight, after P0 to P6. The record holds a plain 1, but the plug-in
  // receives the bits of 1.0f, 1065353216.
  r.desc.oSceneDesc.oStyle.entries[7].value = 1;
  g_lus.clear();
  ASSERT_EQ(GenerateImage2(&r.desc), 1);
  EXPECT_TRUE(Has(g_lus.Lines(), "set 6 Abs " + std::to_string(BitsFromFloat(1.0f))));
  // Zero has the same bits as a whole number and as a float, so here the plug-in gets a plain 0.
  r.desc.oSceneDesc.oStyle.entries[7].value = 0;
  g_lus.clear();
  ASSERT_EQ(GenerateImage2(&r.desc), 1);
  EXPECT_TRUE(Has(g_lus.Lines(), "set 6 Abs 0"));
}

TEST(Host, ClearShowsTheBackgroundWithoutAPlugInCall) {
  Record r(0x10001, 32, 32);
  // The record keeps colours red first, so index 2 is blue, which is byte 0 of a pixel in the
  // buffer.
  r.desc.oSceneDesc.fBgColor[2] = 1.0f;
  r.desc.oSceneDesc.iRenderFlags = 0xa0;
  g_ink.clear();
  ASSERT_EQ(GenerateImage2(&r.desc), 1);
  EXPECT_TRUE(g_ink.Lines().empty());
  EXPECT_EQ(r.buffer[0], 255);  // blue
  EXPECT_EQ(r.buffer[3], 0);
  MaterialRecord material{};
  EXPECT_EQ(GetFirstPrimitiveMaterial(&material), 0);  // the live model was dropped
}

// Counts lines equal to "render", so loads, sets and buffer reads don't add to it.
size_t Renders(const Fake& fake) {
  const std::vector<std::string> lines = fake.Lines();
  return static_cast<size_t>(std::count(lines.begin(), lines.end(), "render"));
}

TEST(Host, AnOutputMarkedUnchangedWritesTheKeptFrameWithoutRendering) {
  // A private copy of the sphere, because one case below changes the file's time stamp.
  const std::string model = Folder().str() + "/model.scx";
  std::filesystem::copy_file(LUMORA_APP_DIR "/System/sphere.scx", model,
                             std::filesystem::copy_options::overwrite_existing);
  Record r(0x10001, 48, 48);
  std::snprintf(r.desc.oSceneDesc.szModelPath, sizeof r.desc.oSceneDesc.szModelPath, "%s", model.c_str());
  OutputDesc& o = r.desc.oOutputDesc;
  o.iOutputKind = OUTPUT_PNG;
  std::snprintf(o.szOutputPath, sizeof o.szOutputPath, "%s/kept.png", Folder().str().c_str());
  o.iOutputFlags = 0x1;
  g_ink.clear();
  ASSERT_EQ(GenerateImage2(&r.desc), 1);
  ASSERT_EQ(Renders(g_ink), 1u);
  // The frame that cases without a render must reproduce.
  const std::vector<uint8_t> first = r.buffer;

  struct Case {
    const char* name;
    // Takes the whole Record, not just its description, so that a case can also replace the buffer
    // and its handle.
    void (*change)(Record&);
    size_t renders;
  } const cases[] = {
      {"nothing changed", [](Record&) {}, 0},
      {"another kind and path", [](Record& c) {
         c.desc.oOutputDesc.iOutputKind = OUTPUT_BMP;
         std::strcat(c.desc.oOutputDesc.szOutputPath, ".bmp");
       }, 0},
      {"a new buffer of the copy", [](Record& c) {
         // Overwrites the pixels with 0x77, so a match with the first frame proves the kept frame
         // was written here. The old handle is released before the new one is stored, leaving one
         // for the destructor.
         c.buffer.assign(c.buffer.size(), 0x77);
         Ptr32Release(c.desc.oSceneDesc.pOutBuffer.handle);
         c.desc.oSceneDesc.pOutBuffer.handle = Ptr32Register(c.buffer.data(), c.buffer.size());
       }, 0},
      {"the camera turned", [](Record& c) { c.desc.oSceneDesc.fCamAzimuth += 10; }, 1},
      {"the model file rewritten", [](Record& c) {
         const std::filesystem::path file = c.desc.oSceneDesc.szModelPath;
         // Moves the time stamp without touching the contents, so the stamp alone has to bring on
         // the new render.
         std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
       }, 1},
      {"asked to render anew", [](Record& c) { c.desc.oOutputDesc.iOutputFlags = 0x1; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an output of the unchanged record.
    r.desc.oOutputDesc.iOutputFlags = 0x1;
    ASSERT_EQ(GenerateImage2(&r.desc), 1);
    Record copy(0x10001, 48, 48);
    // The raw copy below overwrites this handle with r's. Putting it back makes the engine write
    // to the copy's own buffer and keeps the two destructors from releasing the same handle.
    const uint32_t handle = copy.desc.oSceneDesc.pOutBuffer.handle;
    std::memcpy(static_cast<void*>(&copy.desc), &r.desc, sizeof(ImageDesc));
    copy.desc.oSceneDesc.pOutBuffer.handle = handle;
    copy.desc.oOutputDesc.iOutputFlags = 0x100;
    // Runs after 0x100 is set, so the last case can replace that mark with 0x1.
    c.change(copy);
    g_ink.clear();
    ASSERT_EQ(GenerateImage2(&copy.desc), 1);
    EXPECT_EQ(Renders(g_ink), c.renders);
    EXPECT_GT(copy.desc.oOutputDesc.iOutputBytes, 0);
    EXPECT_TRUE(std::filesystem::exists(copy.desc.oOutputDesc.szOutputPath));
    if (c.renders == 0) {
      // Only 48 x 48 x 4 = 9216 bytes are compared, the part of the buffer this picture fills.
      EXPECT_TRUE(std::equal(first.begin(), first.begin() + 48 * 48 * 4, copy.buffer.begin()));
    }
  }
}

}  // namespace
