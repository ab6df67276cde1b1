// OpenFileByKind: every kind opens what it names and refuses what it cannot use with its own
// message, leaving the scene byte for byte as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "files_engine.h"
#include "files_fixture.h"
#include "imaging/image.h"
#include "records/project_image.h"
#include "recording_setters.h"
#include "scene/scene_globals.h"
#include "scene/studio_state.h"
#include "scene/file_checks.h"
#include "scene/file_routines.h"
#include "scene/model_updates.h"
#include "scene/open_file.h"
#include "scene/playback.h"
#include "scene/project_file.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "scene/studio_state.h"
#include "scene/undo_history.h"
#include "shell/main_frame.h"
#include "shell/text_ids.h"
#include "support/debug_capture.h"

namespace {

class OpenKinds : public FilesFixture {
 protected:
  OpenKinds() {
    Write(".\\scenes\\star.scx", "LSCX star");
    Write(".\\scenes\\broken.scx", "not a model");
    Write(".\\Light\\warm.lit", std::string(sizeof(LightRecord), '\0'));
    Write(".\\Material\\bad.mtl", "short");
    WritePicture(".\\background\\sky.bmp");
    Write(".\\background\\junk.bmp", "no picture");
    std::strcpy(m_oImageDesc.oSceneDesc.szModelPath, ".\\scenes\\star.scx");
    g_applyProjectBackground = 1;
  }

 public:
  void WritePicture(const std::string& path) {
    uint8_t pixels[4 * 4 * 4] = {};
    imaging::Image* image = imaging::CreateImage(4, 4, "BGRA", pixels);
    Write(path, "");
    ASSERT_TRUE(imaging::WriteImage(image, path.c_str()));
    imaging::DestroyImage(image);
  }
  // A project of the current scene with `change` made to the written copy only.
  void WriteProject(const char* path, const std::function<void(SceneDesc&)>& change = nullptr) {
    std::vector<uint8_t> saved(sizeof(ImageDesc));
    std::memcpy(saved.data(), &m_oImageDesc, saved.size());
    if (change) change(m_oImageDesc.oSceneDesc);
    ASSERT_EQ(WriteProjectFile(path, 0, 0, 0), 1);
    std::memcpy(static_cast<void*>(&m_oImageDesc), saved.data(), saved.size());
  }
};

struct Refusal {
  const char* what;
  int kind;
  const char* folder;
  const char* file;
  int message;  // 0: refused without a box
  std::function<void(OpenKinds&)> setup;
};

TEST_F(OpenKinds, RefusalsShowTheirMessageAndChangeNothing) {
  const std::string longName(140, 'x');
  const std::vector<Refusal> refusals = {
      {"missing project", OPEN_PROJECT, ".\\none.vpj", "", resources::IDS_PROJECT_NOT_LOADED, nullptr},
      {"truncated project", OPEN_PROJECT, ".\\cut.vpj", "", resources::IDS_PROJECT_NOT_LOADED,
       [](OpenKinds& t) {
         t.WriteProject(".\\cut.vpj");
         std::string bytes = t.Read(".\\cut.vpj");
         t.Write(".\\cut.vpj", bytes.substr(0, 17000));
       }},
      {"canvas too large", OPEN_PROJECT, ".\\big.vpj", "", resources::IDS_PROJECT_NOT_LOADED,
       [](OpenKinds& t) { t.WriteProject(".\\big.vpj", [](SceneDesc& s) { s.iWidth = 2000; }); }},
      {"project without a model", OPEN_PROJECT, ".\\empty.vpj", "", resources::IDS_MODEL_NOT_VALID,
       [](OpenKinds& t) { t.WriteProject(".\\empty.vpj", [](SceneDesc& s) { s.szModelPath[0] = '\0'; }); }},
      {"project with an unreadable texture", OPEN_PROJECT, ".\\tex.vpj", "", resources::IDS_MAP_UNREADABLE,
       [](OpenKinds& t) {
         t.WriteProject(".\\tex.vpj", [](SceneDesc& s) { std::strcpy(s.szTexturePath, ".\\background\\junk.bmp"); });
       }},
      {"project with a missing background", OPEN_PROJECT, ".\\bg.vpj", "", resources::IDS_BACKGROUND_MISSING,
       [](OpenKinds& t) {
         t.WriteProject(".\\bg.vpj", [](SceneDesc& s) { std::strcpy(s.szBgImagePath, ".\\background\\gone.bmp"); });
       }},
      {"missing model", OPEN_MODEL, ".\\scenes\\", "gone.scx", resources::IDS_MODEL_NOT_VALID, nullptr},
      {"not a model", OPEN_MODEL, ".\\scenes\\", "broken.scx", resources::IDS_MODEL_NOT_VALID, nullptr},
      {"model path too long", OPEN_MODEL, ".\\scenes\\", longName.c_str(), resources::IDS_MODEL_NOT_VALID, nullptr},
      {"missing text scene", OPEN_TEXT_SCENE, ".\\", "textanim\\textc_none.scx", resources::IDS_MODEL_NOT_VALID,
       nullptr},
      {"bad material", OPEN_MATERIAL, ".\\Material\\", "bad.mtl", resources::IDS_MATERIAL_NOT_LOADED, nullptr},
      {"missing animation", OPEN_ANIMATION, ".\\", "gone.scx", resources::IDS_MODEL_FILE_MISSING, nullptr},
      {"missing background", OPEN_BACKGROUND_IMAGE, ".\\background\\", "gone.bmp", resources::IDS_BACKGROUND_MISSING,
       nullptr},
      {"unreadable background", OPEN_BACKGROUND_IMAGE, ".\\background\\", "junk.bmp",
       resources::IDS_PICTURE_UNREADABLE, nullptr},
      {"bad light", OPEN_LIGHT, ".\\Material\\", "bad.mtl", resources::IDS_LIGHT_NOT_LOADED, nullptr},
      {"kind 9", 9, ".\\", "x", 0, nullptr},
      {"kind 12", 12, ".\\", "x", 0, nullptr},
      {"kind 0", 0, ".\\", "x", 0, nullptr},
  };
  for (const Refusal& r : refusals) {
    if (r.setup) r.setup(*this);
    Boxes();
    std::vector<uint8_t> before(sizeof(ImageDesc));
    std::memcpy(before.data(), &m_oImageDesc, before.size());
    const int undo = frame->undoIndex;
    EXPECT_EQ(OpenFileByKind(r.kind, r.folder, r.file), 0) << r.what;
    const std::vector<std::string> expected =
        r.message ? std::vector<std::string>{Text(r.message)} : std::vector<std::string>{};
    EXPECT_EQ(Boxes(), expected) << r.what;
    EXPECT_EQ(std::memcmp(before.data(), &m_oImageDesc, before.size()), 0) << r.what;
    EXPECT_EQ(frame->undoIndex, undo) << r.what;
  }
}

TEST_F(OpenKinds, AProjectReplacesTheSceneAndTheDragCopy) {
  m_oImageDesc.oSceneDesc.fCamDistance = 33.0f;
  m_oImageDesc.oSceneDesc.oStyle.effectCode = 0x10003;
  m_oImageDesc.oAnmDesc.fRotation[2] = 45.0f;
  WriteProject(".\\p.vpj");
  ResetImageDesc(1);
  ASSERT_EQ(OpenFileByKind(OPEN_PROJECT, ".\\p.vpj", ""), 1) << testing::PrintToString(Boxes());
  EXPECT_EQ(m_oImageDesc.oSceneDesc.fCamDistance, 33.0f);
  EXPECT_EQ(g_dragDesc.oSceneDesc.fCamDistance, 33.0f);
  EXPECT_EQ(g_dragDesc.oAnmDesc.fRotation[2], 45.0f);
  EXPECT_EQ(g_prevEffectCode, 0x10003);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(OpenKinds, ProjectBackgroundFollowsTheApplySwitch) {
  WriteProject(".\\bg.vpj", [](SceneDesc& s) { std::strcpy(s.szBgImagePath, ".\\background\\gone.bmp"); });
  g_applyProjectBackground = 0;
  std::strcpy(m_oImageDesc.oSceneDesc.szBgImagePath, ".\\background\\sky.bmp");
  m_oImageDesc.oSceneDesc.fBgColor[1] = 0.5f;
  ASSERT_EQ(OpenFileByKind(OPEN_PROJECT, ".\\bg.vpj", ""), 1) << testing::PrintToString(Boxes());
  EXPECT_STREQ(m_oImageDesc.oSceneDesc.szBgImagePath, ".\\background\\sky.bmp");
  EXPECT_EQ(m_oImageDesc.oSceneDesc.fBgColor[1], 0.5f);
}

TEST_F(OpenKinds, AnUnpackedProjectNamesItsFolder) {
  Write(".\\Project\\Custom\\show\\star.scx", "LSCX star");
  Write(".\\Project\\Custom\\show\\sky.bmp", "");
  WritePicture(".\\Project\\Custom\\show\\sky.bmp");
  WriteProject(".\\Project\\Custom\\show\\show.vpj", [](SceneDesc& s) {
    std::strcpy(s.szModelPath, "C:\\elsewhere\\star.scx");
    std::strcpy(s.szBgImagePath, ".\\background\\sky.bmp");
  });
  ASSERT_EQ(OpenFileByKind(OPEN_PACKED_PROJECT, ".\\Project\\Custom\\show\\", "show.vpj"), 1)
      << testing::PrintToString(Boxes());
  EXPECT_STREQ(m_oImageDesc.oSceneDesc.szModelPath, ".\\Project\\Custom\\show\\star.scx");
  EXPECT_STREQ(m_oImageDesc.oSceneDesc.szBgImagePath, ".\\Project\\Custom\\show\\sky.bmp");
}

TEST_F(OpenKinds, ModelsAndFlatObjects) {
  std::strcpy(m_oImageDesc.oSceneDesc.szImagePath, ".\\map\\face.bmp");
  ASSERT_EQ(OpenFileByKind(OPEN_FLAT_IMAGE, ".\\scenes\\", "star.scx"), 1);
  EXPECT_EQ(g_modelKind, MODEL_FLAT_IMAGE);
  EXPECT_STREQ(m_oImageDesc.oSceneDesc.szImagePath, ".\\map\\face.bmp");
  EXPECT_EQ(m_oImageDesc.oAnmDesc.i3dsOptions, 3);
  ASSERT_EQ(OpenFileByKind(OPEN_MODEL, ".\\scenes\\", "star.scx"), 1);
  EXPECT_EQ(g_modelKind, MODEL_OBJECT);
  EXPECT_STREQ(m_oImageDesc.oSceneDesc.szModelPath, ".\\scenes\\star.scx");
  EXPECT_STREQ(m_oImageDesc.oSceneDesc.szImagePath, "");
  EXPECT_EQ(frame->undoIndex, 1);  // both shown with the undo flag
}

TEST_F(OpenKinds, TheThreeDsDialogSetsOptionBitsAndFlags) {
  Write(".\\scenes\\ship.3DS", "LSCX ship");
  PlatformDialogAnswer cancel{PLATFORM_DIALOG_TEMPLATE, nullptr, IDCANCEL, nullptr, 0};
  PlatformPushDialogAnswerEx(&cancel);
  m_oImageDesc.oAnmDesc.i3dsOptions = 3;
  const int flags = m_oImageDesc.oSceneDesc.iRenderFlags;
  ASSERT_EQ(OpenFileByKind(OPEN_FLAT_IMAGE, ".\\scenes\\", "ship.3DS"), 1);
  EXPECT_EQ(m_oImageDesc.oAnmDesc.i3dsOptions & 3, 0);
  EXPECT_EQ(m_oImageDesc.oSceneDesc.iRenderFlags & (RENDER_LIGHTS_CHANGED | RENDER_CLEAR),
            flags & (RENDER_LIGHTS_CHANGED | RENDER_CLEAR));
}

TEST_F(OpenKinds, ScxEndingsAnyCase) {
  for (auto [path, scx] : std::vector<std::pair<const char*, int>>{
           {"a.scx", 1}, {"a.SCX", 1}, {"a.Scx", 1}, {"a.scxx", 0}, {"scx", 0}, {".scx", 1}}) {
    EXPECT_EQ(IsScxFile(path), scx) << path;
  }
}

TEST_F(OpenKinds, MaterialsLightsAndBackgrounds) {
  MaterialRecord material{};
  material.iSize = sizeof material;
  material.fColor[0] = 0.5f;
  Write(".\\Material\\red.mtl", std::string(reinterpret_cast<char*>(&material), sizeof material));
  DebugCapture debug;
  ASSERT_EQ(OpenFileByKind(OPEN_MATERIAL, ".\\Material\\", "red.mtl"), 1);
  EXPECT_EQ(g_materialApplied, 1);  // the material was applied to the model
  EXPECT_STREQ(m_oImageDesc.oSceneDesc.szModelPath, ".\\scenes\\star.scx");
  g_lightShadowMode = 2;
  files_engine::Renders().clear();
  ASSERT_EQ(OpenFileByKind(OPEN_LIGHT, ".\\Light\\", "warm.lit"), 1);
  // The lights are applied: the shadow-mode copy and the lights go into the scene and it renders
  // with the lights-changed flag.
  EXPECT_EQ(m_oImageDesc.oSceneDesc.iShadowMode, 2);
  EXPECT_EQ(m_oImageDesc.oSceneDesc.iLightFlags, g_currentLight.iLightFlags);
  ASSERT_FALSE(files_engine::Renders().empty());
  EXPECT_TRUE(files_engine::Renders().back() & RENDER_LIGHTS_CHANGED);
  EXPECT_FALSE(files_engine::Renders().back() & RENDER_CLEAR);
  EXPECT_STREQ(m_oImageDesc.oSceneDesc.szModelPath, ".\\scenes\\star.scx");
  ASSERT_EQ(OpenFileByKind(OPEN_BACKGROUND_IMAGE, ".\\background\\", "sky.bmp"), 1);
  EXPECT_STREQ(m_oImageDesc.oSceneDesc.szBgImagePath, ".\\background\\sky.bmp");
  EXPECT_STREQ(g_bgImageCopy, ".\\background\\sky.bmp");
  EXPECT_EQ(g_bgImageFound, 1);
}

// The flag follows the last test of a background picture, found or not; a miss shows 5167.
TEST_F(OpenKinds, TheBackgroundFoundFlagFollowsTheLastTest) {
  Boxes();
  EXPECT_EQ(RequireBackgroundFile(".\\background\\sky.bmp"), 1);
  EXPECT_EQ(IsBackgroundImageFound(), 1);
  EXPECT_EQ(RequireBackgroundFile(".\\background\\gone.bmp"), 0);
  EXPECT_EQ(IsBackgroundImageFound(), 0);
  EXPECT_EQ(RequireBackgroundFile(""), 0);
  EXPECT_EQ(IsBackgroundImageFound(), 0);
  EXPECT_EQ(RequireBackgroundFile(".\\background\\sky.bmp"), 1);
  EXPECT_EQ(IsBackgroundImageFound(), 1);
  EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(OpenKinds, ARefusedAnimationPressesPlayAgainWhenItPaused) {
  g_playing = 1;
  DebugCapture debug;
  EXPECT_EQ(OpenFileByKind(OPEN_ANIMATION, ".\\", "gone.scx"), 0);
  // Without a player bar the pause and the play again change nothing: playback goes on.
  EXPECT_EQ(g_playing, 1);
  g_playing = 0;
}

TEST_F(OpenKinds, AColourTextSceneTakesItsFramesFromTheModel) {
  Write(".\\textanim\\textc_color.scx", "LSCX text");
  files_engine::FrameCounts()["textc_color.scx"] = 30;
  ASSERT_EQ(OpenFileByKind(OPEN_TEXT_SCENE, ".\\", "textanim\\textc_color.scx"), 1);
  EXPECT_EQ(g_colourAnimation, 1);
  EXPECT_EQ(g_modelKind, MODEL_COLOR_TEXT_ANIMATION);
  EXPECT_EQ(g_materialAllowed, 0);
  EXPECT_STREQ(g_textAnimModelPath, ".\\textanim\\textc_color.scx");
  files_engine::FrameCounts().clear();
}

// Kind 6 by the model's kind: an animation file of its own, a colour animation whose frames
// come from the model (the file path emptied), and the colour text model without its own frames
// (the custom text model plays the file) and with them (the text scene opened again); each
// starts the player and switches the panel's "%NAni" toggle off.
TEST_F(OpenKinds, AnAnimationTakesItsFramesByTheModelKind) {
  Write(".\\anim\\walk.scx", "LSCX walk");
  Write(".\\textanim\\textc_color.scx", "LSCX text");
  files_engine::FrameCounts()["textc_color.scx"] = 24;
  const std::string custom = std::string(g_appFolder) + "\\system\\textW_Custom.SCX";
  struct Case {
    const char* what;
    int modelKind, colour, fromModel;
    const char* animPath;  // what szAnimPath holds afterwards
    std::string model;     // the model path afterwards
    int itemFrames;        // g_animItemFrames afterwards (-1: not looked at)
  } const cases[] = {
      {"own animation file", MODEL_OBJECT, 0, 0, ".\\anim\\walk.scx", ".\\scenes\\star.scx", 30},
      {"colour frames from the model", MODEL_OBJECT, 1, 1, "", ".\\scenes\\star.scx", 30},
      {"colour text, the file's frames", MODEL_COLOR_TEXT_ANIMATION, 1, 0, ".\\anim\\walk.scx", custom, 30},
      // The text scene opened again takes its frames from the text page's item (none here).
      {"colour text, the model's frames", MODEL_COLOR_TEXT_ANIMATION, 1, 1, "", ".\\textanim\\textc_color.scx", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingPages pages;
    std::strcpy(m_oImageDesc.oSceneDesc.szModelPath, ".\\scenes\\star.scx");
    std::strcpy(m_oImageDesc.oAnmDesc.szAnimPath, ".\\anim\\old.scx");
    std::strcpy(g_textAnimModelPath, ".\\textanim\\textc_color.scx");
    g_modelKind = c.modelKind;
    g_colourAnimation = c.colour;
    g_framesFromModel = c.fromModel;
    g_animItemFrames = 30;
    g_playerActive = 0;
    ASSERT_EQ(OpenFileByKind(OPEN_ANIMATION, ".\\", "anim\\walk.scx"), 1) << testing::PrintToString(Boxes());
    EXPECT_STREQ(m_oImageDesc.oAnmDesc.szAnimPath, c.animPath);
    EXPECT_STREQ(m_oImageDesc.oSceneDesc.szModelPath, c.model.c_str());
    if (c.itemFrames >= 0) EXPECT_EQ(g_animItemFrames, c.itemFrames);
    if (c.modelKind == MODEL_OBJECT) {
      EXPECT_EQ(g_playerFrameCount, 30);
      if (!c.colour) EXPECT_EQ(m_oImageDesc.oAnmDesc.iFrameCount, 10);
    }
    EXPECT_EQ(g_playerActive, 1);
    EXPECT_NE(std::find(pages.lines.begin(), pages.lines.end(), "animation.Toggle(%NAni, 1, 0)"), pages.lines.end());
  }
  g_colourAnimation = g_framesFromModel = g_playerActive = 0;
  files_engine::FrameCounts().clear();
}

}  // namespace
