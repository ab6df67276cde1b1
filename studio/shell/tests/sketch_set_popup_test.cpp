// The sketch texture-set page, opened as the sketch panel's button opens it: only the set
// chosen at OK reaches the style and the scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/style_commands.h"
#include "imaging/image.h"
#include "scene/scene_globals.h"
#include "scene/studio_state.h"
#include "support/popup_steps.h"

namespace {

// Opens the sketch texture-set page through the main window's command, plays queued clicks or keys
// into it, and checks which set ends up in the current style, the texture paths and the scene. The
// scene and the current style are globals, so SetUp keeps copies before changing them and TearDown
// puts them back. A second test reads pixels from the open page and compares them with the preview
// files.
class SketchSetPopup : public Popups {
 protected:
  void SetUp() override {
    Popups::SetUp();
    scene_ = m_oImageDesc.oSceneDesc;
    style_ = g_currentStyle;
    UseStyle(EFFECT_SKETCH_TOON);
    // The current style and the scene's style start out equal, so a later difference comes from
    // the popup.
    g_currentStyle = m_oImageDesc.oSceneDesc.oStyle;
    SetSketchTextureSet(4);
    std::snprintf(m_oImageDesc.oSceneDesc.szModelPath, sizeof m_oImageDesc.oSceneDesc.szModelPath,
                  ".\\system\\sphere.scx");
  }
  void TearDown() override {
    m_oImageDesc.oSceneDesc = scene_;
    g_currentStyle = style_;
    Popups::TearDown();
  }
  // The main window's texture-set command, the popup driven by `clicks`.
  void Choose(std::vector<const char*> clicks) {
    std::vector<Step> steps;
    for (const char* child : clicks)
      steps.push_back(std::string(child) == "Enter" ? Key(VK_RETURN) : Click(kHostSketchSet, child));
    // The steps are queued before the command is sent, because callers check the outcome as soon
    // as SendMessage returns.
    DriveMainWindow(steps);
    SendMessage(frame->GetHWND(), WM_COMMAND, static_cast<WPARAM>(kSketchSetCommand), 0);
  }
  SceneDesc scene_{};
  StyleRecord style_{};
};

TEST_F(SketchSetPopup, OnlyTheSetChosenAtOkReachesTheScene) {
  struct Case {
    std::vector<const char*> clicks;
    int set;  // 4: unchanged
    char letter;
  } cases[] = {
      {{"@1TP5", "cancel"}, 4, 'D'},
      {{"ok"}, 1, 'A'},  // opens on set 1 whatever the style uses
      {{"@1TP5", "@1TP2", "ok"}, 2, 'B'},
      {{"@1TP8", "ok"}, 8, 'H'},
      {{"@1TP3", "Enter"}, 3, 'C'},
  };
  for (const Case& c : cases) {
    // The case before may have left another set behind, as "ok" alone leaves set 1; both the
    // current style and the scene go back to 4.
    SetSketchTextureSet(4);
    m_oImageDesc.oSceneDesc.oStyle = g_currentStyle;
    const int undoBefore = frame->undoIndex;
    Choose(c.clicks);
    EXPECT_EQ(SketchSetOf(g_currentStyle), c.set) << c.clicks.front();
    // The letter follows the set number: set 4 is D, so its first texture is sketchD0.bmp.
    EXPECT_EQ(std::string(g_sketchTexturePaths[0]), std::string(".\\system\\sketch") + c.letter + "0.bmp");
    EXPECT_EQ(SketchSetOf(m_oImageDesc.oSceneDesc.oStyle), c.set) << "the scene's style";
    // The undo index tells whether the choice was applied: it must move for a new set and stay put
    // after a cancel.
    if (c.set != 4) EXPECT_NE(frame->undoIndex, undoBefore) << "rendered with an undo step";
    else EXPECT_EQ(frame->undoIndex, undoBefore);
  }
}

TEST_F(SketchSetPopup, EachSetIsPicturedFromItsPreview) {
  // (30, 9) and (9, 30) mirror each other, so a picture with x and y swapped can be noticed.
  const POINT points[] = {{4, 4}, {18, 18}, {30, 9}, {9, 30}};
  std::vector<COLORREF> shown;
  // The pixels are read while the page is still open; Escape then closes it, and ShowPopupPage
  // returns 0.
  DriveMainWindow({[&](HWND) {
                     CPopupPage* page = CurrentPopupPage(kHostSketchSet);
                     ASSERT_NE(page, nullptr);
                     for (int k = 1; k <= 8; ++k) {
                       const std::string name = "#Set" + std::to_string(k);
                       HWND picture = page->GetChildImageHWND(page->GetChildByName(name.c_str()));
                       for (POINT p : points) shown.push_back(PlatformGetWindowPixel(picture, p.x, p.y));
                     }
                   },
                   Key(VK_ESCAPE)});
  EXPECT_EQ(ShowPopupPage(PopupPage::SketchSet), 0);
  // A failed assertion inside the step only leaves that step, so the 32 colours are counted before
  // the loop below indexes them.
  ASSERT_EQ(shown.size(), 8u * 4);
  // The reference: each preview file zoomed to the 36 x 36 picture.
  for (int k = 0; k < 8; ++k) {
    const std::string path = (app->path() / "System" / (std::string("sketch") + char('A' + k) + "I.bmp")).string();
    imaging::Image* file = imaging::ReadImage(path.c_str());
    ASSERT_NE(file, nullptr) << path;
    imaging::Image* zoomed = imaging::ZoomImage(file, 36, 36);
    std::vector<uint8_t> rgb(36 * 36 * 3);
    ASSERT_TRUE(imaging::ExportPixels(zoomed, 0, 0, 36, 36, "RGB", rgb.data()));
    imaging::DestroyImage(zoomed);
    imaging::DestroyImage(file);
    for (int i = 0; i < 4; ++i) {
      // Three bytes per pixel, row by row: point (30, 9) starts at (9 * 36 + 30) * 3 = 1062.
      const uint8_t* p = &rgb[(points[i].y * 36 + points[i].x) * 3];
      EXPECT_EQ(shown[k * 4 + i], RGB(p[0], p[1], p[2])) << "set " << k + 1 << " point " << i;
    }
  }
}

}  // namespace
