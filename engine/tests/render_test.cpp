// Renders through the exports: the text path end to end, every style, failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

#include "engine_fixture.h"
#include "imaging/image.h"
#include "scx_format.h"

namespace engine_test {
namespace {

uint8_t Byte(float c) { return static_cast<uint8_t>(c * 255.0f); }

bool IsBackgroundColour(const uint8_t* p, const SceneDesc& s) {
  return std::abs(p[0] - Byte(s.fBgColor[2])) <= 1 && std::abs(p[1] - Byte(s.fBgColor[1])) <= 1 &&
         std::abs(p[2] - Byte(s.fBgColor[0])) <= 1;
}

// The content of an empty scene in the same record: the background alone.
Picture BackgroundOnly(ImageDesc& desc) {
  char model[sizeof desc.oSceneDesc.szModelPath];
  std::memcpy(model, desc.oSceneDesc.szModelPath, sizeof model);
  desc.oSceneDesc.szModelPath[0] = '\0';
  const EffectCode code = desc.oSceneDesc.oStyle.effectCode;
  desc.oSceneDesc.oStyle.effectCode = EFFECT_QUICK_PREVIEW;
  EXPECT_EQ(GenerateImage2(&desc), 1);
  desc.oSceneDesc.oStyle.effectCode = code;
  std::memcpy(desc.oSceneDesc.szModelPath, model, sizeof model);
  return Content(desc);
}

TEST(TextPath, StyledTextInTheBufferAndThePngAndTheModelFile) {
  ImageDesc& desc = DefaultRecord(160, 128);
  SetText(desc, "Effect", EFFECT_QUICK_PREVIEW);
  const std::string png = (Scratch() / "stage1.png").string();
  const std::string model = (Scratch() / "text.scx").string();
  desc.oTextMesh.kind = TEXTMESH_KIND_WRITE_MODEL;
  std::strcpy(desc.oTextMesh.modelPath, model.c_str());
  desc.oOutputDesc.iOutputFlags = 0x1;
  desc.oOutputDesc.iOutputKind = OUTPUT_PNG;
  std::strcpy(desc.oOutputDesc.szOutputPath, png.c_str());

  const int result = GenerateImage2(&desc);
  ASSERT_EQ(result, Draws(EFFECT_QUICK_PREVIEW));
  if (!result) GTEST_SKIP() << "inkline does not draw style 15 yet";
  const SceneDesc& s = desc.oSceneDesc;
  const Picture canvas = Canvas(desc);
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      const bool inside = x >= 16 && x < 144 && y >= 16 && y < 144;
      if (!inside) ASSERT_EQ(std::memcmp(canvas.at(x, y), "\0\0\0\0", 4), 0) << x << "," << y;
    }
  }
  // Coverage: opaque pixels unlike the background, centred in the content.
  const Picture content = Content(desc);
  int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
  size_t covered = 0;
  for (int y = 0; y < content.height; ++y) {
    for (int x = 0; x < content.width; ++x) {
      const uint8_t* p = content.at(x, y);
      if (p[3] == 0) {
        EXPECT_TRUE(IsBackgroundColour(p, s)) << x << "," << y;
        continue;
      }
      ++covered;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  EXPECT_GT(covered, 500u);
  EXPECT_NEAR((minX + maxX) / 2.0, 64, 8);
  EXPECT_NEAR((minY + maxY) / 2.0, 64, 8);
  EXPECT_GT(maxX - minX, 50);  // a line of text: wider than high
  EXPECT_GT(maxX - minX, maxY - minY);

  // The PNG is the content, pixel for pixel.
  EXPECT_EQ(desc.oOutputDesc.iOutputBytes, static_cast<int32_t>(std::filesystem::file_size(png)));
  imaging::Image* image = imaging::ReadImage(png.c_str());
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(imaging::Columns(image), 128);
  ASSERT_EQ(imaging::Rows(image), 128);
  std::vector<uint8_t> decoded(128 * 128 * 4);
  ASSERT_TRUE(imaging::ExportPixels(image, 0, 0, 128, 128, "BGRA", decoded.data()));
  imaging::DestroyImages(image);
  for (size_t i = 0; i < 128 * 128; ++i) ASSERT_EQ(std::memcmp(&decoded[i * 4], &content.bgra[i * 4], 3), 0) << i;
  EXPECT_FALSE(std::filesystem::exists(Scratch() / "stage1~writing.png"));

  // The text model: a node per character with their meshes.
  engine::Model written;
  std::string error;
  ASSERT_TRUE(engine::ReadScxFile(model.c_str(), written, error)) << error;
  EXPECT_EQ(written.nodes.size(), 6u);
  EXPECT_GT(written.TriangleCount(), 100u);
  bool faces = false, sides = false;
  for (const engine::ModelMesh& mesh : written.meshes) {
    faces |= mesh.part == engine::PART_FACE;
    sides |= mesh.part == engine::PART_SIDES;
  }
  EXPECT_TRUE(faces && sides);
}

struct StyleCase {
  EffectCode code;
};

class EveryStyle : public ::testing::TestWithParam<EffectCode> {};

TEST_P(EveryStyle, DrawsTheDefaultTextWhenItsPluginDoes) {
  const EffectCode code = GetParam();
  ImageDesc& desc = DefaultRecord(128, 128);
  SetText(desc, "Effect", code);
  const Picture background = BackgroundOnly(desc);
  const int expected = Draws(code);
  ASSERT_EQ(GenerateImage2(&desc), expected) << std::hex << code;
  const Picture content = Content(desc);
  const size_t covered = Count(Coverage(content, background));
  if (expected) {
    EXPECT_GT(covered, 100u) << std::hex << code;
  } else {
    // A failed render shows the background alone.
    EXPECT_EQ(covered, 0u) << std::hex << code;
  }
}

std::vector<EffectCode> AllStyles() {
  std::vector<EffectCode> codes;
  for (int s = 0; s <= 18; ++s) codes.push_back(0x10000 | s);
  for (int s = 0; s <= 7; ++s) codes.push_back(0x20000 | s);
  return codes;
}
INSTANTIATE_TEST_SUITE_P(Styles, EveryStyle, ::testing::ValuesIn(AllStyles()),
                         [](const auto& info) { return "x" + std::to_string(info.param >> 16) + "_" + std::to_string(info.param & 0xFFFF); });

// Per-pixel distance of two pictures' colours.
int Distance(const uint8_t* a, const uint8_t* b) { return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]); }

class Translucency : public ::testing::TestWithParam<EffectCode> {};

// A half-opaque face lets the background through: its pixels lie between the opaque text's and
// the background's, and a fully transparent face leaves only the sides.
TEST_P(Translucency, AFaceOfHalfOpacityBlendsWithWhatLiesBehind) {
  const EffectCode code = GetParam();
  if (!Draws(code)) GTEST_SKIP() << "the plug-in does not draw this style";
  ImageDesc& desc = DefaultRecord(128, 128);
  SetText(desc, "HI", code);
  const Picture background = BackgroundOnly(desc);
  SceneDesc& s = desc.oSceneDesc;
  s.iMatTarget = 1;  // the text's faces
  s.iOpacityMode = 1;
  auto render = [&](float opacity) {
    s.fOpacity = opacity;
    EXPECT_EQ(GenerateImage2(&desc), 1) << opacity;
    return Content(desc);
  };
  const Picture opaque = render(100), half = render(50), clear = render(0);
  size_t between = 0, faceClear = 0;
  for (int y = 0; y < opaque.height; ++y) {
    for (int x = 0; x < opaque.width; ++x) {
      const int toBack = Distance(opaque.at(x, y), background.at(x, y));
      if (toBack < 60) continue;
      const int halfToBack = Distance(half.at(x, y), background.at(x, y));
      if (halfToBack > 6 && halfToBack < toBack - 6) ++between;
      if (Distance(clear.at(x, y), background.at(x, y)) <= 6) ++faceClear;
    }
  }
  EXPECT_GT(between, 100u) << std::hex << code;
  EXPECT_GT(faceClear, 100u) << std::hex << code;
}

INSTANTIATE_TEST_SUITE_P(Renderers, Translucency, ::testing::Values(EffectCode(0x1000f), EffectCode(0x20000)),
                         [](const auto& info) { return "x" + std::to_string(info.param >> 16); });

TEST(Failures, ShowTheBackgroundAloneWithADebugLineAndAnswerZero) {
  struct Case {
    const char* name;
    void (*change)(ImageDesc&);
    int result;
    const char* line;
  };
  const Case cases[] = {
      {"unknown renderer", [](ImageDesc& d) { d.oSceneDesc.oStyle.effectCode = 0x30000; }, 0, "no renderer for effect 0x30000"},
      {"unknown style", [](ImageDesc& d) { d.oSceneDesc.oStyle.effectCode = 0x10013; }, 0, "is not a style of"},
      {"missing model", [](ImageDesc& d) { std::strcpy(d.oSceneDesc.szModelPath, ".\\System\\none.scx"); }, 0, "cannot be loaded"},
      {"empty text", [](ImageDesc& d) { std::memset(d.oTextMesh.text, 0, sizeof d.oTextMesh.text); }, 1, "the text is empty"},
      {"no model", [](ImageDesc& d) { d.oSceneDesc.szModelPath[0] = '\0'; }, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageDesc& desc = DefaultRecord(96, 96);
    SetText(desc, "Effect", EFFECT_QUICK_PREVIEW);
    // A picture is left from an earlier render; a failure must not keep it.
    GenerateImage2(&desc);
    c.change(desc);
    DebugLines lines;
    EXPECT_EQ(GenerateImage2(&desc), c.result);
    EXPECT_TRUE(lines.has(c.line)) << lines.text();
    const Picture content = Content(desc);
    for (int i = 0; i < 96 * 96; ++i) {
      ASSERT_TRUE(IsBackgroundColour(&content.bgra[static_cast<size_t>(i) * 4], desc.oSceneDesc)) << i;
      ASSERT_EQ(content.bgra[static_cast<size_t>(i) * 4 + 3], 0) << i;
    }
  }
}

TEST(Failures, ALongTextIsCutAfterThirtyCharacters) {
  if (!Draws(EFFECT_QUICK_PREVIEW)) GTEST_SKIP() << "inkline does not draw style 15 yet";
  ImageDesc& desc = DefaultRecord(96, 96);
  const std::string model = (Scratch() / "long.scx").string();
  SetText(desc, "abcdefghijklmnopqrstuvwxyzABCDE", EFFECT_QUICK_PREVIEW);  // 31
  desc.oTextMesh.kind = TEXTMESH_KIND_WRITE_MODEL;
  std::strcpy(desc.oTextMesh.modelPath, model.c_str());
  DebugLines lines;
  EXPECT_EQ(GenerateImage2(&desc), 1);
  EXPECT_TRUE(lines.has("text cut after 30 characters")) << lines.text();
  engine::Model written;
  std::string error;
  ASSERT_TRUE(engine::ReadScxFile(model.c_str(), written, error)) << error;
  EXPECT_EQ(written.nodes.size(), 30u);
}

TEST(Refusals, BadShapesLeaveTheRecordAndTheBufferAlone) {
  struct Case {
    const char* name;
    void (*change)(ImageDesc&);
  };
  const Case cases[] = {
      {"size word", [](ImageDesc& d) { d.iSize = 17356; }},
      {"version word", [](ImageDesc& d) { d.iVersion = 0x10000; }},
      {"canvas 0 wide", [](ImageDesc& d) { d.oSceneDesc.iWidth = 0; }},
      {"canvas 801 high", [](ImageDesc& d) { d.oSceneDesc.iHeight = 801; }},
      {"content beyond the right", [](ImageDesc& d) { d.oSceneDesc.iOffsetX = 1; }},
      {"content below the bottom", [](ImageDesc& d) { d.oSceneDesc.iRenderHeight = 65; }},
      {"negative offset", [](ImageDesc& d) { d.oSceneDesc.iOffsetY = -1; }},
      {"empty content", [](ImageDesc& d) { d.oSceneDesc.iRenderWidth = 0; }},
      {"no buffer", [](ImageDesc& d) { d.oSceneDesc.pOutBuffer.handle = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageDesc& desc = DefaultRecord(64, 64);
    SetText(desc, "A", EFFECT_QUICK_PREVIEW);
    // A buffer just the size of the canvas, then guard bytes.
    std::vector<uint8_t> block(64 * 64 * 4 + 64, 0xA5);
    const uint32_t live = desc.oSceneDesc.pOutBuffer.handle;
    desc.oSceneDesc.pOutBuffer.handle = Ptr32Register(block.data(), 64 * 64 * 4);
    const uint32_t mine = desc.oSceneDesc.pOutBuffer.handle;
    c.change(desc);
    std::vector<uint8_t> before(sizeof(ImageDesc));
    std::memcpy(before.data(), &desc, before.size());
    EXPECT_EQ(GenerateImage2(&desc), 0);
    EXPECT_EQ(std::memcmp(before.data(), &desc, before.size()), 0);
    for (uint8_t b : block) ASSERT_EQ(b, 0xA5);
    Ptr32Release(mine);
    desc.oSceneDesc.pOutBuffer.handle = live;
  }
}

TEST(Refusals, ABufferSmallerThanTheCanvasIsNotWritten) {
  ImageDesc& desc = DefaultRecord(64, 64);
  SetText(desc, "A", EFFECT_QUICK_PREVIEW);
  std::vector<uint8_t> block(64 * 64 * 4, 0xA5);
  const uint32_t live = desc.oSceneDesc.pOutBuffer.handle;
  const uint32_t small = Ptr32Register(block.data(), 64 * 64 * 4 - 4);
  desc.oSceneDesc.pOutBuffer.handle = small;
  EXPECT_EQ(GenerateImage2(&desc), 0);
  for (uint8_t b : block) ASSERT_EQ(b, 0xA5);
  Ptr32Release(small);
  desc.oSceneDesc.pOutBuffer.handle = live;
}

TEST(RecordFields, NonFiniteFloatsTakeDefaultsAndColoursClamp) {
  if (!Draws(EFFECT_QUICK_PREVIEW)) GTEST_SKIP() << "inkline does not draw style 15 yet";
  ImageDesc& desc = DefaultRecord(96, 96);
  SetText(desc, "Effect", EFFECT_QUICK_PREVIEW);
  ASSERT_EQ(GenerateImage2(&desc), 1);
  const Picture reference = Content(desc);
  const int32_t axes[8] = {desc.oSceneDesc.aiAxisPoints[0], desc.oSceneDesc.aiAxisPoints[1], desc.oSceneDesc.aiAxisPoints[2],
                           desc.oSceneDesc.aiAxisPoints[3], desc.oSceneDesc.aiAxisPoints[4], desc.oSceneDesc.aiAxisPoints[5],
                           desc.oSceneDesc.aiAxisPoints[6], desc.oSceneDesc.aiAxisPoints[7]};
  desc.oSceneDesc.fCamDistance = std::numeric_limits<float>::quiet_NaN();
  desc.oSceneDesc.fFieldOfView = std::numeric_limits<float>::infinity();
  desc.oTextMesh.depth = std::numeric_limits<float>::quiet_NaN();  // the default depth is 0.7
  desc.oAnmDesc.fScale[1] = std::numeric_limits<float>::infinity();
  EXPECT_EQ(GenerateImage2(&desc), 1);
  EXPECT_EQ(std::memcmp(axes, desc.oSceneDesc.aiAxisPoints, sizeof axes), 0);
  EXPECT_EQ(Content(desc).bgra, reference.bgra);
  // A path without its terminating zero is read up to its last byte.
  std::memset(desc.oSceneDesc.szBgImagePath, 'x', sizeof desc.oSceneDesc.szBgImagePath);
  EXPECT_EQ(GenerateImage2(&desc), 1);
}

}  // namespace
}  // namespace engine_test

namespace engine_test {
namespace {

TEST(TextPath, TheModelFileIsWrittenWhenTheBuiltModelIsReused) {
  ImageDesc& desc = DefaultRecord(64, 64);
  SetText(desc, "Reuse", EFFECT_QUICK_PREVIEW);
  GenerateImage2(&desc);
  const std::string model = (Scratch() / "reused.scx").string();
  desc.oTextMesh.kind = TEXTMESH_KIND_WRITE_MODEL;
  std::strcpy(desc.oTextMesh.modelPath, model.c_str());
  GenerateImage2(&desc);
  engine::Model written;
  std::string error;
  ASSERT_TRUE(engine::ReadScxFile(model.c_str(), written, error)) << error;
  EXPECT_EQ(written.nodes.size(), 5u);
}

}  // namespace
}  // namespace engine_test
