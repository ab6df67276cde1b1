#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "scene/scene_globals.h"
#include "scene/scene_transfer.h"
#include "scene/studio_state.h"

namespace {

MaterialRecord SampleMaterial() {
  MaterialRecord m{};
  m.iSize = MaterialRecord::kSize;
  m.fColor[0] = 0.25f;
  m.fColor[2] = 0.75f;
  m.fSpecular = 12;
  m.fGloss = 34;
  m.iMapCoord = 2;
  m.iMapRepeat = 0x30004;
  m.iMapScale = 0x50006;
  m.iMapOffset = 0x70008;
  std::strcpy(m.szTexturePath, ".\\map\\wood.bmp");
  std::strcpy(m.szBumpPath, ".\\map\\bump02.bmp");
  m.iReserved = 9;
  m.iOpacityMode = 2;
  m.fOpacity = 55;
  std::strcpy(m.szOpacityMapPath, ".\\map\\mask.bmp");
  m.iTarget = 2;
  return m;
}

TEST(SceneTransfer, MaterialIntoSceneFollowsTextureSwitchAndBumpFlag) {
  struct Case {
    int textureSwitch;
    int withBump;
    const char* texture;
    const char* bump;
  } const cases[] = {
      {1, 1, ".\\map\\wood.bmp", ".\\map\\bump02.bmp"},
      {0, 1, "", ".\\map\\bump02.bmp"},
      {1, 0, ".\\map\\wood.bmp", "own bump"},
      {0, 0, "", "own bump"},
  };
  const MaterialRecord m = SampleMaterial();
  for (const Case& c : cases) {
    auto d = std::make_unique<ImageDesc>();
    std::strcpy(d->oSceneDesc.szTexturePath, "own texture");
    std::strcpy(d->oSceneDesc.szBumpPath, "own bump");
    g_textureSwitch = c.textureSwitch;
    SetSceneMaterial(d.get(), &m, c.withBump);
    const SceneDesc& s = d->oSceneDesc;
    EXPECT_STREQ(s.szTexturePath, c.texture);
    EXPECT_STREQ(s.szBumpPath, c.bump);
    EXPECT_EQ(s.fMatColor[2], 0.75f);
    EXPECT_EQ(s.iMapOffset, 0x70008);
    EXPECT_EQ(s.iMatReserved, 9);
    EXPECT_EQ(s.fOpacity, 55.0f);
    EXPECT_STREQ(s.szOpacityMapPath, ".\\map\\mask.bmp");
    EXPECT_EQ(s.iMatTarget, 2);
  }
  g_textureSwitch = 1;
}

TEST(SceneTransfer, MaterialRoundTripCarriesEveryField) {
  g_textureSwitch = 1;
  auto d = std::make_unique<ImageDesc>();
  d->oSceneDesc.iVersion = kRecordVersion;
  const MaterialRecord in = SampleMaterial();
  SetSceneMaterial(d.get(), &in, 1);
  MaterialRecord out;
  std::memset(&out, 0xcc, sizeof(out));
  GetSceneMaterial(&out, &d->oSceneDesc);
  MaterialRecord expected = in;
  expected.iVersion = kRecordVersion;
  EXPECT_EQ(std::memcmp(&out, &expected, sizeof(out)), 0);
}

TEST(SceneTransfer, LightRoundTripSetsSizeAndVersion) {
  LightRecord in{};
  in.iLightFlags = 0x2000b;
  in.fLightColor[3][1] = 0.5f;
  in.fLightParam[2] = 301.02f;
  in.fLightAngle1[1] = 173;
  in.fLightAngle2[3] = 206;
  auto d = std::make_unique<ImageDesc>();
  SetSceneLight(d.get(), &in);
  EXPECT_EQ(d->oSceneDesc.iLightFlags, 0x2000b);
  LightRecord out;
  std::memset(&out, 0xcc, sizeof(out));
  GetSceneLight(&out, d.get());
  in.iSize = LightRecord::kSize;
  in.iVersion = kRecordVersion;
  EXPECT_EQ(std::memcmp(&out, &in, sizeof(out)), 0);
}

TEST(SceneTransfer, StyleCopiesTheWholeRecord) {
  StyleRecord style;
  for (size_t i = 0; i < sizeof(style); ++i) reinterpret_cast<unsigned char*>(&style)[i] = static_cast<unsigned char>(i);
  auto d = std::make_unique<ImageDesc>();
  EXPECT_EQ(SetSceneStyle(d.get(), &style), d.get());
  EXPECT_EQ(std::memcmp(&d->oSceneDesc.oStyle, &style, sizeof(style)), 0);
  EXPECT_EQ(d->oSceneDesc.iRenderFlags, 0);  // neighbours untouched
  EXPECT_EQ(d->oSceneDesc.iWidth, 0);
}

TEST(SceneTransfer, SceneCopyDoesNotCarryGlowStrength) {
  auto a = std::make_unique<ImageDesc>();
  auto b = std::make_unique<ImageDesc>();
  a->fGlowStrength = 0.8f;
  b->oSceneDesc = a->oSceneDesc;
  EXPECT_EQ(b->fGlowStrength, 0.0f);
}

TEST(SceneTransfer, ClearImageAndMaskPaths) {
  std::strcpy(m_oImageDesc.oSceneDesc.szImagePath, "a.bmp");
  std::strcpy(m_oImageDesc.oSceneDesc.szMaskPath, "b.bmp");
  std::strcpy(m_oImageDesc.oSceneDesc.szModelPath, "c.scx");
  ClearImageAndMaskPaths();
  EXPECT_STREQ(m_oImageDesc.oSceneDesc.szImagePath, "");
  EXPECT_STREQ(m_oImageDesc.oSceneDesc.szMaskPath, "");
  EXPECT_STREQ(m_oImageDesc.oSceneDesc.szModelPath, "c.scx");
}

TEST(SceneTransfer, SwapRedBlue) {
  struct Case {
    unsigned in, out;
  } const cases[] = {
      {0x00112233, 0x00332211}, {0x000000ff, 0x00ff0000}, {0xff00ff00, 0xff00ff00}, {0xaabbccdd, 0xaaddccbb}, {0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<unsigned>(SwapRedBlue(static_cast<int>(c.in))), c.out) << std::hex << c.in;
  }
}

TEST(ModelKind, PathSubstringsDecideTheKind) {
  struct Case {
    const char* path;
    int kind;
    bool object;
  } const cases[] = {
      {".\\textanim\\text_wave.scx", MODEL_TEXT_ANIMATION, false},
      {"C:\\Studio\\.\\TEXTANIM\\Text_drop.scx", MODEL_TEXT_ANIMATION, false},
      {".\\textanim\\textc_fade_in.scx", MODEL_COLOR_TEXT_ANIMATION, false},
      {".\\TextAnim\\TextW_Still.scx", MODEL_STILL_TEXT, false},
      {".\\textanim\\textw_stamp.scx", MODEL_TEXT_ANIMATION, false},
      {".\\System\\2D-Image01.scx", MODEL_FLAT_IMAGE, false},
      {".\\scenes\\sphere.scx", MODEL_OBJECT, true},
      {"textanim\\text.scx", MODEL_OBJECT, true},
      {"", MODEL_OBJECT, true},
      {nullptr, MODEL_OBJECT, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetModelKind(c.path), c.kind) << (c.path ? c.path : "null");
    auto d = std::make_unique<ImageDesc>();
    if (c.path) std::strcpy(d->oSceneDesc.szModelPath, c.path);
    SetModelKindFromDesc(d.get());
    EXPECT_EQ(g_modelKind, c.kind);
    EXPECT_EQ(IsObjectModel(), c.object);
  }
}

TEST(ModelKind, UnterminatedPathStaysInsideItsBuffer) {
  auto d = std::make_unique<ImageDesc>();
  std::memset(d->oSceneDesc.szModelPath, 'x', sizeof(d->oSceneDesc.szModelPath));
  std::strcpy(d->oSceneDesc.szImagePath, "\\textanim\\text");  // follows the model path
  SetModelKindFromDesc(d.get());
  EXPECT_EQ(g_modelKind, MODEL_OBJECT);
}

}  // namespace
