// The popups the scene opens by name: each reaches its own host over the main window, and
// only the page's OK counts as an answer.
#include <gtest/gtest.h>

#include <vector>

#include "effects/style_commands.h"
#include "scene/material_routines.h"
#include "scene/scene_globals.h"
#include "scene/studio_state.h"
#include "support/popup_steps.h"

namespace {

// Follows a popup from the scene code that opens it to the model it changes. A test queues its
// clicks on the main window first and then makes the call, which does not return before the popup
// is answered. The scene, the material and the global choices are put back after each test,
// because the popups write to them directly.
class PopupRouting : public Popups {
 protected:
  void SetUp() override {
    Popups::SetUp();
    scene_ = m_oImageDesc.oSceneDesc;
    material_ = m_oImageDesc.oMaterial;
  }
  void TearDown() override {
    m_oImageDesc.oSceneDesc = scene_;
    m_oImageDesc.oMaterial = material_;
    g_modelKind = MODEL_OBJECT;
    g_materialApplyChoice = 1;
    Popups::TearDown();
  }
  SceneDesc scene_{};
  MaterialRecord material_{};
};

TEST_F(PopupRouting, AnUnansweredPopupIsACancel) {
  // The set in use is remembered to show that a cancelled page leaves the style alone.
  const int set = SketchSetOf(g_currentStyle);
  EXPECT_EQ(ShowPopupPage(PopupPage::SketchSet), 0);
  EXPECT_EQ(ShowPopupPage(PopupPage::MaterialApply), 0);
  EXPECT_EQ(SketchSetOf(g_currentStyle), set);
}

TEST_F(PopupRouting, TheMaterialPartChosenOnThePageReachesTheTextModel) {
  struct Case {
    std::vector<const char*> clicks;
    int applied, target, otherPart;
  } cases[] = {
      {{"ok"}, 1, 1, -1},
      {{"@1apply2", "ok"}, 1, 2, -1},
      {{"@1apply3", "ok"}, 1, 2, 1},
      {{"@1apply2", "cancel"}, 0, 3, -1},
  };
  for (const Case& c : cases) {
    g_modelKind = MODEL_TEXT_ANIMATION;
    // Neither 3 nor -1 is what an accepted choice writes to these fields in the table, so the
    // Cancel row shows both untouched even though a part was clicked before.
    m_oImageDesc.oSceneDesc.iMatTarget = 3;
    m_oImageDesc.oMaterial.iTarget = -1;
    std::vector<Step> steps;
    for (const char* child : c.clicks) steps.push_back(Click(kHostMaterialApply, child));
    // The clicks must be queued before ApplyMaterial, which waits inside the modal popup.
    DriveMainWindow(steps);
    EXPECT_EQ(ApplyMaterial(1, 0, 1), c.applied) << c.clicks.front();
    EXPECT_EQ(m_oImageDesc.oSceneDesc.iMatTarget, c.target) << c.clicks.front();
    // The third choice is the one that sets both fields: target 2 for the scene and 1 for the
    // other part.
    EXPECT_EQ(m_oImageDesc.oMaterial.iTarget, c.otherPart) << c.clicks.front();
  }
}

}  // namespace
