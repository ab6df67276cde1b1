// Choices in the pop-up lists below the preview on the real main window: what each list
// changes in the scene and the keys inside a list.
#include <gtest/gtest.h>

#include "panels/page_objects.h"
#include "platform/controls.h"
#include "scene/scene_globals.h"
#include "support/studio_window.h"

namespace {

// Plays the part of the list boxes towards the frame: a test selects an item, sends the frame the
// message a list would send, and then reads the scene description, the captions and the open
// flags. Clicks and Enter apply the selected item, while arrow keys move the selection and leave
// the scene alone. The scene is a global record, so the tests write the starting values they
// depend on before they choose.
class PopupListChoices : public StudioWindow {
 protected:
  // A click on `item` as the list reports it to the frame.
  void ChooseByClick(HWND list, int item) {
    // A list box sends no LBN_SELCHANGE when its selection is set by message, so the notification
    // has to follow by hand.
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(item), 0);
    SendMessage(frame->GetHWND(), WM_COMMAND, MAKEWPARAM(0, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  }
  LRESULT Key(HWND list, int vk) {
    // The reply follows the WM_VKEYTOITEM convention: -2 tells the list box that the key is dealt
    // with and it must do nothing more itself.
    return SendMessage(frame->GetHWND(), WM_VKEYTOITEM, MAKEWPARAM(vk, 0), reinterpret_cast<LPARAM>(list));
  }
  static SceneDesc& Scene() { return m_oImageDesc.oSceneDesc; }
};

TEST_F(PopupListChoices, LensKeepsTheProductOfDistanceAndFieldOfView) {
  struct Case {
    int item;
    float fov, distance;  // before
    float expectedFov, expectedDistance;
  };
  // The first row has 40 x 2.0 = 80 before and 20 x 4.0 = 80 after, so the subject keeps about the
  // same size in the picture. The last row picks item 2, which is why the caption reads "60" after
  // the loop.
  const Case cases[] = {{3, 40, 2.0f, 20, 4.0f}, {0, 20, 4.0f, 80, 1.0f}, {2, 80, 1.0f, 40, 2.0f}};
  for (const Case& c : cases) {
    Scene().fFieldOfView = c.fov;
    Scene().fCamDistance = c.distance;
    frame->spinListOpen = 1;
    ChooseByClick(frame->spinList, c.item);
    EXPECT_EQ(Scene().fFieldOfView, c.expectedFov) << c.item;
    EXPECT_FLOAT_EQ(Scene().fCamDistance, c.expectedDistance) << c.item;
    EXPECT_EQ(frame->spinListOpen, 0);
    EXPECT_FALSE(IsWindowVisible(frame->spinList));
  }
  EXPECT_STREQ(frame->spinCaption, "60");
}

TEST_F(PopupListChoices, AntiAliasAndViewPresets) {
  for (int item : {0, 1, 2}) {
    ChooseByClick(frame->antiAliasList, item);
    // Items run from best to lowest while levels run upwards, so item 0 sets level 2.
    EXPECT_EQ(Scene().iAntiAlias, 2 - item);
  }
  struct Preset {
    int item;
    float azimuth, elevation;
  };
  const Preset presets[] = {{0, 285, 15}, {1, 270, 0}, {2, 90, 0}, {3, 180, 0},
                            {4, 0, 0},    {5, 270, 90}, {6, 270, -90}};
  for (const Preset& p : presets) {
    // No preset uses 33, so a choice that left either angle untouched would show up here.
    Scene().fCamAzimuth = 33, Scene().fCamElevation = 33;
    ChooseByClick(frame->viewList, p.item);
    EXPECT_EQ(Scene().fCamAzimuth, p.azimuth) << p.item;
    EXPECT_EQ(Scene().fCamElevation, p.elevation) << p.item;
  }
}

TEST_F(PopupListChoices, KeysMoveTheHighlightOnlyAndEnterOrEscCloseTheList) {
  HWND list = frame->viewList;
  SendMessage(list, LB_SETCURSEL, 0, 0);
  EXPECT_EQ(Key(list, VK_UP), -2);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
  // Item 6 is the last of the seven views; Down must stay on it, just as Up stayed on item 0.
  SendMessage(list, LB_SETCURSEL, 6, 0);
  Scene().fCamAzimuth = 33;
  EXPECT_EQ(Key(list, VK_DOWN), -2);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 6);
  EXPECT_EQ(Key(list, 'A'), -2);
  EXPECT_EQ(Scene().fCamAzimuth, 33);  // nothing until Enter
  frame->viewListOpen = 1;
  EXPECT_EQ(Key(list, VK_ESCAPE), 0);
  EXPECT_EQ(frame->viewListOpen, 0);
  EXPECT_EQ(Scene().fCamAzimuth, 33);
  // Esc left the selection on item 6, so Enter now applies that view, whose elevation is -90.
  EXPECT_EQ(Key(list, VK_RETURN), 0);
  EXPECT_EQ(Scene().fCamElevation, -90);
}

TEST_F(PopupListChoices, ZoomByEnterEndsTheCustomSizeAndClearsTheFittedBit) {
  g_customSizeMode = 1;
  // Both the custom size and the fitted bit are set first, so that the choice has something to
  // clear.
  Scene().iBgPlacement |= BG_PREVIEW_FITTED;
  SendMessage(frame->zoomList, LB_SETCURSEL, 3, 0);
  EXPECT_EQ(Key(frame->zoomList, VK_RETURN), 0);
  EXPECT_EQ(g_customSizeMode, 0);
  EXPECT_EQ(frame->zoom, 0.5f);
  EXPECT_EQ(Scene().iBgPlacement & BG_PREVIEW_FITTED, 0);
  EXPECT_STREQ(frame->zoomCaption, " 50%");
}

TEST_F(PopupListChoices, EscInALensListShowsThePlayerBarAgain) {
  ASSERT_NE(g_pPlayerBar, nullptr);
  frame->playerBarShown = 1;
  // Hides the bar by hand while playerBarShown stays 1, the state in which closing the list has to
  // bring it back.
  g_pPlayerBar->ShowContent(SW_HIDE);
  frame->spinListOpen = 1;
  Key(frame->spinList, VK_ESCAPE);
  EXPECT_TRUE(IsWindowVisible(g_pPlayerBar->GetHWND()));
  frame->playerBarShown = 0;
}

}  // namespace
