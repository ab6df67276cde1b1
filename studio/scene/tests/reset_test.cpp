#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "doubles.h"
#include "records/live_slots.h"
#include "scene/page_sync.h"
#include "scene/path_reference.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"
#include "scene/studio_state.h"

namespace {

const unsigned char* Bytes() { return reinterpret_cast<const unsigned char*>(&m_oImageDesc); }
int IntAt(size_t offset) {
  int value;
  std::memcpy(&value, Bytes() + offset, 4);
  return value;
}
float FloatAt(size_t offset) {
  float value;
  std::memcpy(&value, Bytes() + offset, 4);
  return value;
}
std::string TextAt(size_t offset) { return reinterpret_cast<const char*>(Bytes() + offset); }

// Fills every value of the live record with junk, keeping its pointer slots, so that a
// reset has to write each default itself.
void PoisonLiveRecord() {
  auto clean = std::make_unique<ImageDesc>(m_oImageDesc);
  std::memset(static_cast<void*>(&m_oImageDesc), 0x5a, sizeof(ImageDesc));
  KeepLiveSlots(&m_oImageDesc, clean.get());
}

class SceneReset : public ::testing::Test {
 protected:
  void SetUp() override {
    doubles::PageCalls().clear();
    doubles::StyleInfoCalls().clear();
  }
  void TearDown() override { FreeOutputBuffers(); }
};

struct IntDefault {
  size_t offset;
  int value;
};
struct FloatDefault {
  size_t offset;
  std::vector<float> values;
};
struct TextDefault {
  size_t offset;
  const char* value;
};

const IntDefault kIntDefaults[] = {
    {0x0, 21532},       {0x4, 0x20000},     {0x8, 3148},        {0xc, 0x20000},     {0x10, 0x41},
    {0x14, 0x20006},    {0x77c, 256},       {0x780, 256},       {0x938, 0},         {0x93c, 0x10001},
    {0x940, 0x10001},   {0x944, 0},         {0xa4c, 1},         {0xad8, 3},         {0xadc, 0},
    {0xae0, 1},         {0xb70, 1},         {0xb74, 0x20002},   {0xb78, 0x10007},   {0xbdc, 0},
    {0xbf4, 0},         {0xbf8, 0},         {0xc04, 0},         {0xc14, 2},         {0xc20, 0},
    {0xc24, 0},         {0xc28, 256},       {0xc2c, 256},       {0xc30, 0},         {0xd68, 1},
    {0xd6c, 10},        {0xd74, 0},         {0xd78, 3},         {0xda4, 1},         {0xeb4, 5},
    {0xeb8, 0},         {0xebc, 2},         {0xec4, 0},         {0xecc, 1},         {0x31b4, 0},
    {0x31b8, 256},      {0x31c0, 0},        {0x32e0, 0x10},     {0x32ec, 0},        {0x32f0, 0},
    {0x32f4, 0},        {0x32f8, 0},        {0x3308, 0x11110003}, {0x3314, 0},      {0x3324, 0},
    // The second-part material equals the reset material.
    {0x525c, 444},      {0x5260, 0x20000},  {0x5278, 0},        {0x527c, 0x10001},  {0x5414, 3},
};

const FloatDefault kFloatDefaults[] = {
    {0x904, {2.4f}},
    {0x908, {295.0f}},
    {0x90c, {20.0f}},
    {0x910, {0.0f, 0.0f}},
    {0x91c, {0.0f, 40.0f}},
    {0x924, {1.0f, 1.0f, 1.0f, 80.0f, 30.0f}},
    {0xa50, {100.0f}},
    {0xae4, {82 / 255.0f, 97 / 255.0f, 99 / 255.0f}},
    {0xb7c, {1, 1, 1, 213 / 255.0f, 213 / 255.0f, 213 / 255.0f, 192 / 255.0f, 192 / 255.0f, 192 / 255.0f,
             156 / 255.0f, 172 / 255.0f, 188 / 255.0f}},
    {0xbac, {707.98f, 295.28f, 301.02f, 426.8f}},
    {0xbbc, {100.0f, 173.0f, 360.0f, 287.0f}},
    {0xbcc, {150.0f, 165.0f, 157.0f, 206.0f}},
    {0xbe0, {0.27f, 0.4f, 0.0f, 0.0f, 0.0f}},
    {0xbfc, {0.54f, 0.56f}},
    {0xc08, {0.0f, 1.0f, 0.0f}},
    {0xd70, {1.0f}},
    {0xd7c, {0, 0, 0, 0, 0, 0, 1, 1, 1}},
    {0xec0, {0.7f}},
    {0xec8, {0.05f}},
    {0xed0, {1.0f, 1.0f, 1.0f}},
    {0x330c, {1.0f, 0.0f}},
    {0x3318, {0.0f, 0.0f, 0.0f}},
    {0x3328, {0.0f, 0.0f}},
    {0x5264, {1.0f, 1.0f, 1.0f, 80.0f, 30.0f}},
    {0x5390, {100.0f}},
    {0x5418, {0.27f}},
};

const TextDefault kTextDefaults[] = {
    {0x784, ""}, {0x804, ""}, {0x884, ""},     {0x948, ""}, {0x9c8, ""},  {0xa54, ""},
    {0xaf0, ""}, {0xc60, ""}, {0xe34, "Arial"}, {0x3254, ""}, {0x5288, ""}, {0x5308, ""},
};

TEST_F(SceneReset, EveryFieldTakesItsDefault) {
  ResetImageDesc(1);
  PoisonLiveRecord();
  ResetImageDesc(1);
  for (const IntDefault& d : kIntDefaults) EXPECT_EQ(IntAt(d.offset), d.value) << std::hex << "0x" << d.offset;
  for (const FloatDefault& d : kFloatDefaults) {
    for (size_t i = 0; i < d.values.size(); ++i) {
      EXPECT_EQ(FloatAt(d.offset + 4 * i), d.values[i]) << std::hex << "0x" << d.offset + 4 * i;
    }
  }
  for (const TextDefault& d : kTextDefaults) EXPECT_EQ(TextAt(d.offset), d.value) << std::hex << "0x" << d.offset;
}

TEST_F(SceneReset, LeavesTheFieldsWithoutDefaultsAlone) {
  ResetImageDesc(1);
  PoisonLiveRecord();
  ResetImageDesc(0);
  const int junk = 0x5a5a5a5a;
  // Reserved camera int, reserved material ints, animation head and frames, the text and
  // the request kind, the composer and the web page template.
  for (size_t offset : {0x918, 0xa48, 0xad4, 0xc54, 0xc58, 0xc5c, 0xd60, 0xd64, 0xdac, 0xdb0, 0xe30, 0x3128,
                        0x3330, 0x333c, 0x4fc4, 0x4fcc}) {
    EXPECT_EQ(IntAt(offset), junk) << std::hex << "0x" << offset;
  }
  // Without cameraToo the object transform stays.
  EXPECT_EQ(IntAt(0xd7c), junk);
  EXPECT_EQ(IntAt(0xd94), junk);
}

TEST_F(SceneReset, StyleTakesDefaultsAndTheBumpReference) {
  ResetImageDesc(1);
  ASSERT_EQ(doubles::StyleInfoCalls(), std::vector<int>{EFFECT_BUMP});
  const StyleRecord& style = m_oImageDesc.oSceneDesc.oStyle;
  for (int k = 0; k < doubles::kStyleEntries; ++k) {
    if (k == 6) continue;
    EXPECT_EQ(style.entries[k].value, doubles::kDefaultBase + k) << k;
  }
  const ParameterEntry& bump = style.entries[6];
  EXPECT_EQ(bump.value, bump.defaultValue);
  EXPECT_EQ(Ptr32Get(static_cast<uint32_t>(bump.value)), g_bumpMapPath);
  EXPECT_EQ(std::memcmp(&g_currentStyle, &style, sizeof(style)), 0);
}

TEST_F(SceneReset, WorkingRecordsFollowTheScene) {
  std::memset(g_styleTable, 0x11, sizeof(g_styleTable));
  std::strcpy(g_bumpMapPath, "old");
  std::strcpy(g_reflectionMapPath, "old");
  std::strcpy(g_sketchTexturePaths[3], "old");
  std::strcpy(g_textAnimModelPath, "old");
  g_textureSwitch = 0;
  g_bumpEnabled = 1;
  ResetImageDesc(1);

  EXPECT_EQ(g_currentMaterial.iSize, 444);
  EXPECT_EQ(g_currentMaterial.fSpecular, 80.0f);
  EXPECT_EQ(g_currentMaterial.iTarget, 3);
  EXPECT_EQ(g_currentLight.iSize, 108);
  EXPECT_EQ(g_currentLight.iVersion, 0x20000);
  EXPECT_EQ(g_currentLight.iLightFlags, 0x10007);
  EXPECT_EQ(g_currentLight.fLightAngle2[3], 206.0f);
  EXPECT_EQ(g_styleTable[23].effectCode, 0);
  EXPECT_EQ(g_styleTable[24].effectCode, 0x11111111);  // only the first 24 are cleared
  EXPECT_STREQ(g_bumpChosenPath, ".\\map\\bump01.bmp");
  EXPECT_STREQ(g_bumpMapPath, "");
  EXPECT_STREQ(g_reflectionMapPath, "");
  EXPECT_STREQ(g_sketchTexturePaths[3], "");
  EXPECT_STREQ(g_textAnimModelPath, "");
  EXPECT_EQ(g_textureSwitch, 1);
  EXPECT_EQ(g_bumpEnabled, 0);
}

TEST_F(SceneReset, OutputBuffersAreAllocatedOnceAndKept) {
  ResetImageDesc(1);
  uint8_t* first = m_oImageDesc.oSceneDesc.pOutBuffer.get();
  uint8_t* second = m_oImageDesc.oSceneDesc.pOutBuffer2.get();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(m_oImageDesc.oSceneDesc.pOutBuffer.size(), 2560000u);
  EXPECT_EQ(first[0], 0);
  EXPECT_EQ(second[2559999], 0);
  first[100] = 7;
  ResetImageDesc(1);
  EXPECT_EQ(m_oImageDesc.oSceneDesc.pOutBuffer.get(), first);
  EXPECT_EQ(m_oImageDesc.oSceneDesc.pOutBuffer2.get(), second);
  EXPECT_EQ(first[100], 7);
  EXPECT_EQ(g_dragDesc.oSceneDesc.pOutBuffer.get(), first);
}

TEST_F(SceneReset, DragCopyIsTakenBeforeTheEffectPathsAreEmptied) {
  ResetImageDesc(1);
  std::strcpy(m_oImageDesc.oSceneDesc.szBumpPath, ".\\map\\b.bmp");
  std::strcpy(m_oImageDesc.oOutputDesc.szTransImagePath, ".\\map\\t.bmp");
  ResetImageDesc(1);
  // The material defaults have emptied the scene's bump path before the copy already.
  EXPECT_STREQ(g_dragDesc.oSceneDesc.szBumpPath, "");
  EXPECT_STREQ(g_dragDesc.oOutputDesc.szTransImagePath, ".\\map\\t.bmp");
  EXPECT_STREQ(m_oImageDesc.oSceneDesc.szBumpPath, "");
  EXPECT_STREQ(m_oImageDesc.oOutputDesc.szTransImagePath, "");
  EXPECT_EQ(g_dragDesc.oSceneDesc.fCamDistance, 2.4f);
}

TEST_F(SceneReset, TextSectionKeepsSecondScaleAndStyleBits) {
  ResetImageDesc(1);
  TextMeshRequest& t = m_oImageDesc.oTextMesh;
  t.profileStyle = 7;
  t.bevelWidth = 0.4f;
  t.smoothness = 9;
  t.depth = 3.0f;
  t.scaleX = t.scaleY = t.scaleZ = 2.0f;
  t.styleFlags = TEXT_STYLE_BOLD;
  g_keptTextScale[0] = g_keptTextScale[1] = g_keptTextScale[2] = 3.0f;
  ResetTextSection();
  EXPECT_EQ(t.profileStyle, 0);
  EXPECT_EQ(t.bevelWidth, 0.05f);
  EXPECT_EQ(t.smoothness, 2);
  EXPECT_EQ(t.depth, 0.7f);
  EXPECT_EQ(t.scaleX, 1.0f);
  EXPECT_EQ(t.scaleY, 2.0f);
  EXPECT_EQ(t.scaleZ, 1.0f);
  EXPECT_EQ(t.styleFlags, TEXT_STYLE_BOLD);
  EXPECT_EQ(g_keptTextScale[0], 1.0f);
  EXPECT_EQ(g_keptTextScale[1], 3.0f);
  EXPECT_EQ(g_keptTextScale[2], 1.0f);
  EXPECT_EQ(doubles::PageCalls(), (std::vector<std::pair<int, int>>{{PAGE_TEXT, 0}}));
}

TEST_F(SceneReset, MaterialSectionResetsOnlyForHowZero) {
  ResetImageDesc(1);
  const std::vector<std::pair<int, int>> calls[] = {
      {{PAGE_MATERIAL, 0}, {PAGE_MATERIAL, doubles::kThumbnail}},
      {{PAGE_MATERIAL, 1}, {PAGE_MATERIAL, doubles::kThumbnail}},
      {{PAGE_MATERIAL, 0}, {PAGE_MATERIAL, doubles::kThumbnail}},
  };
  const int hows[] = {0, 2, -1};
  const float gloss[] = {30.0f, 5.0f, 5.0f};
  for (int i = 0; i < 3; ++i) {
    doubles::PageCalls().clear();
    m_oImageDesc.oSceneDesc.fGloss = 5.0f;
    g_currentMaterial.fGloss = 5.0f;
    ResetMaterialSection(hows[i]);
    EXPECT_EQ(m_oImageDesc.oSceneDesc.fGloss, gloss[i]) << hows[i];
    EXPECT_EQ(g_currentMaterial.fGloss, gloss[i]) << hows[i];
    EXPECT_EQ(m_oImageDesc.oMaterial.fGloss, i == 0 ? 30.0f : 30.0f);
    EXPECT_EQ(doubles::PageCalls(), calls[i]) << hows[i];
  }
}

TEST_F(SceneReset, LightSectionByHow) {
  struct Case {
    int how;
    bool lightsReset;
    bool shadowReset;
    int syncArg;
  } const cases[] = {{0, true, true, 0}, {-1, false, false, 0}, {1, false, true, 1}, {-5, false, true, 0}};
  for (const Case& c : cases) {
    ResetImageDesc(1);
    SceneDesc& s = m_oImageDesc.oSceneDesc;
    s.fLightAngle1[2] = 12.0f;
    s.iShadowLights = 3;
    s.fShadowBlur = 0.9f;
    s.iShadowMode = 3;
    g_lightShadowMode = 3;
    doubles::PageCalls().clear();
    ResetLightSection(c.how);
    EXPECT_EQ(s.fLightAngle1[2], c.lightsReset ? 360.0f : 12.0f) << c.how;
    EXPECT_EQ(g_currentLight.fLightAngle1[2], 360.0f) << c.how;  // from the full reset
    EXPECT_EQ(s.iShadowLights, c.shadowReset ? 0 : 3) << c.how;
    EXPECT_EQ(s.fShadowBlur, c.shadowReset ? 0.27f : 0.9f) << c.how;
    EXPECT_EQ(s.iShadowMode, c.shadowReset ? 0 : 3) << c.how;
    EXPECT_EQ(g_lightShadowMode, c.shadowReset ? 0 : 3) << c.how;
    EXPECT_EQ(doubles::PageCalls(),
              (std::vector<std::pair<int, int>>{{PAGE_LIGHT, c.syncArg}, {PAGE_LIGHT, doubles::kThumbnail}}));
  }
}

TEST_F(SceneReset, ImageProcessingSections) {
  struct Case {
    int section;
    bool columnSet;  // put a value into the first column before
    int result;
    int flagsAfter;
    std::vector<std::pair<int, int>> calls;
  } const cases[] = {
      {RESET_COLOR_COLUMN_1, false, 0, 0x100, {}},
      {RESET_COLOR_COLUMN_1, true, 1, 0x10103, {{PAGE_IMAGE_PROCESSING, 1}}},
      {RESET_COLOR_COLUMN_2, false, 0, 0x100, {}},
      {RESET_COLOR_COLUMN_2, true, 1, 0x10000103, {{PAGE_IMAGE_PROCESSING, 2}}},
      {RESET_GLOW, false, 1, 0x100, {{PAGE_IMAGE_PROCESSING, 3}}},
      {RESET_DROP_SHADOW, false, 1, 0x100, {{PAGE_IMAGE_PROCESSING, 4}}},
      {0x10000534, false, 0, 0x100, {}},
  };
  for (const Case& c : cases) {
    ResetImageDesc(1);
    ImageProcDesc& p = m_oImageDesc.oImageProcDesc;
    p.iFlags = 0x100;
    ColorColumn& column = c.section == RESET_COLOR_COLUMN_2 ? p.oColumn2 : p.oColumn1;
    if (c.columnSet) column.fHue = 12.0f;
    m_oImageDesc.fGlowStrength = 0.9f;
    m_oImageDesc.oSceneDesc.iGlowOn = 1;
    m_oImageDesc.oSceneDesc.fShadowOffsetX = 0.9f;
    g_imageProcShadowMode = 3;
    doubles::PageCalls().clear();
    EXPECT_EQ(ResetImageProcessing(c.section), c.result) << std::hex << c.section;
    EXPECT_EQ(p.iFlags, c.flagsAfter) << std::hex << c.section;
    EXPECT_EQ(column.fHue, 0.0f);
    EXPECT_EQ(doubles::PageCalls(), c.calls) << std::hex << c.section;
    const bool glow = c.section == RESET_GLOW;
    EXPECT_EQ(m_oImageDesc.fGlowStrength, glow ? 0.27f : 0.9f);
    EXPECT_EQ(m_oImageDesc.oSceneDesc.iGlowOn, glow ? 0 : 1);
    const bool shadow = c.section == RESET_DROP_SHADOW;
    EXPECT_EQ(m_oImageDesc.oSceneDesc.fShadowOffsetX, shadow ? 0.54f : 0.9f);
    EXPECT_EQ(g_imageProcShadowMode, shadow ? 0 : 3);
  }
}

TEST_F(SceneReset, CameraAndObjectTransform) {
  ResetImageDesc(1);
  SceneDesc& s = m_oImageDesc.oSceneDesc;
  s.fCamDistance = 9;
  s.iCamReserved = 77;
  s.fCamRoll = 5;
  m_oImageDesc.oAnmDesc.fScale[1] = 4;
  ResetCamera(&m_oImageDesc, 0);
  EXPECT_EQ(s.fCamDistance, 2.4f);
  EXPECT_EQ(s.fCamRoll, 0.0f);
  EXPECT_EQ(s.iCamReserved, 77);
  EXPECT_EQ(m_oImageDesc.oAnmDesc.fScale[1], 4.0f);
  ResetCamera(&m_oImageDesc, 1);
  EXPECT_EQ(m_oImageDesc.oAnmDesc.fScale[1], 1.0f);
}

}  // namespace
