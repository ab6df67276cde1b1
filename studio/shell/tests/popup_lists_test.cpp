// The five pop-up lists on the real main window: where they stand, what they hold, how their
// buttons open and close them, and how they follow a loaded scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/testing.h"
#include "scene/scene_globals.h"
#include "shell/popup_lists.h"
#include "support/studio_window.h"

namespace {

// Checks the lists against one table, kLists, whose rows tie a list window to its caption, its
// arrow button and its expected geometry and items. The fixture turns list rectangles into the
// frame's client coordinates so that they compare directly with the child rectangles. Opening and
// closing is tested twice, through the frame's own click and through injected mouse input with
// pixel comparison. The last tests change the camera, lens or quality in the global scene and call
// SyncViewCombos to see captions and selections follow.
struct ListCase {
  // A pointer to member, because the table is built before a frame exists; tests apply it as
  // frame->*c.list.
  HWND CMainFrame::*list;
  FrameChild caption, button;
  bool above;
  int height;
  int count;
  // -1 means that the expected item is worked out from the scene's anti-alias level.
  int selected;
  const char* firstItem;
};

// With rows 16 pixels high, a height of 68 holds four whole items, so the size, zoom and view
// lists have more items than they can show at once. The three quality items need 48 of their 51
// pixels.
const ListCase kLists[] = {
    {&CMainFrame::antiAliasList, FC_ANTI1, FC_ANTI2, true, 51, 3, -1, "Best"},
    {&CMainFrame::spinList, FC_SPIN, FC_SPINBUT, false, 68, 4, 2, "20"},
    {&CMainFrame::sizeList, FC_SIZECOM, FC_SIZEBUT, false, 68, 6, 4, "16 X 16"},
    {&CMainFrame::zoomList, FC_ZOOMCOM, FC_ZOOMBUT, false, 68, 5, 1, "Fit"},
    {&CMainFrame::viewList, FC_VIEWCOM, FC_VIEWBUT, false, 68, 7, 0, "Perspective"},
};

std::string ItemText(HWND list, int item) {
  // LB_GETTEXT takes no buffer length, so the array must be longer than the longest item. A
  // failing call leaves the empty string.
  char text[64] = "";
  SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
  return text;
}

class PopupLists : public StudioWindow {
 protected:
  RECT ListRect(HWND list) {
    RECT rect = {};
    GetWindowRect(list, &rect);
    // The client origin in screen coordinates is the shift between GetWindowRect and the frame's
    // child rectangles.
    POINT origin = {0, 0};
    ClientToScreen(frame->GetHWND(), &origin);
    OffsetRect(&rect, -origin.x, -origin.y);
    return rect;
  }
  bool Shown(HWND list) { return IsWindowVisible(list) != 0; }
};

TEST_F(PopupLists, StandUnderOrAboveTheirCaptionsWithTheirItems) {
  for (const ListCase& c : kLists) {
    HWND list = frame->*c.list;
    ASSERT_NE(list, nullptr) << g_frameChildren[c.caption].name;
    RECT caption = {}, button = {};
    frame->GetChildRect(frame->Child(c.caption), &caption);
    frame->GetChildRect(frame->Child(c.button), &button);
    RECT rect = ListRect(list);
    EXPECT_EQ(rect.left, caption.left) << g_frameChildren[c.caption].name;
    // The list spans the caption and its arrow button and is 2 pixels wider than both together.
    EXPECT_EQ(rect.right - rect.left, button.right - caption.left + 2) << g_frameChildren[c.caption].name;
    // A list above its caption ends where the caption begins: its top lies its own height higher.
    EXPECT_EQ(rect.top, c.above ? caption.top - c.height : caption.bottom) << g_frameChildren[c.caption].name;
    EXPECT_EQ(rect.bottom - rect.top, c.height) << g_frameChildren[c.caption].name;
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), c.count);
    // The quality list follows the full-render toggle pressed at start.
    int selected = c.selected >= 0 ? c.selected : 2 - m_oImageDesc.oSceneDesc.iAntiAlias;
    // For the quality list the order is reversed, so level 0 selects item 2 and level 2 selects
    // item 0.
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), selected);
    EXPECT_EQ(ItemText(list, 0), c.firstItem);
    EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 0, 0), 16);
    EXPECT_FALSE(Shown(list));
  }
  EXPECT_STREQ(frame->spinCaption, "60");
  EXPECT_STREQ(frame->sizeCaption, "256X256");
  EXPECT_STREQ(frame->zoomCaption, "100%");
  EXPECT_EQ(ItemText(frame->zoomList, 2), " 75%");
  EXPECT_EQ(ItemText(frame->sizeList, 3), "128X128");
}

TEST_F(PopupLists, ButtonsOpenOneListAtATimeAndASecondClickCloses) {
  frame->ClickOwn(FC_SIZEBUT);
  EXPECT_TRUE(Shown(frame->sizeList));
  EXPECT_EQ(frame->sizeListOpen, 1);
  // The open list must own the focus, or the arrow keys, Enter and Esc would go to another window.
  EXPECT_EQ(GetFocus(), frame->sizeList);
  // Opening the anti-alias list closes the size list and disables the frame number.
  frame->ClickOwn(FC_ANTI1);
  EXPECT_TRUE(Shown(frame->antiAliasList));
  EXPECT_FALSE(Shown(frame->sizeList));
  EXPECT_EQ(frame->sizeListOpen, 0);
  EXPECT_FALSE(IsWindowEnabled(frame->GetChildResponseHWND(frame->Child(FC_FRAMEN))));
  frame->ClickOwn(FC_ANTI2);
  EXPECT_FALSE(Shown(frame->antiAliasList));
  EXPECT_EQ(frame->antiAliasListOpen, 0);
  EXPECT_TRUE(IsWindowEnabled(frame->GetChildResponseHWND(frame->Child(FC_FRAMEN))));
  // The caption child and the arrow act alike.
  frame->ClickOwn(FC_SPIN);
  EXPECT_TRUE(Shown(frame->spinList));
  frame->ClickOwn(FC_SPINBUT);
  EXPECT_FALSE(Shown(frame->spinList));
}

// A window's pixels as they show on its top-level window, rows of `width`.
struct Shot {
  int width = 0, height = 0;
  std::vector<DWORD> pixels;
  // Two shots are equal when width, height and every pixel agree.
  bool operator==(const Shot&) const = default;
};

Shot ShownPixels(HWND hwnd) {
  Shot shot;
  // The first call passes no buffer and just learns the size; the second fills the vector resized
  // from it.
  PlatformGetWindowPixels(hwnd, TRUE, nullptr, 0, &shot.width, &shot.height);
  shot.pixels.resize(static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height));
  PlatformGetWindowPixels(hwnd, TRUE, shot.pixels.data(), static_cast<UINT>(shot.pixels.size()), &shot.width,
                          &shot.height);
  return shot;
}

// The list's black border runs down its left edge.
bool ShowsLeftBorder(const Shot& shot) {
  // The top byte is masked off because it carries no colour; a single pixel that is not black in
  // column 0 fails the check.
  for (int y = 0; y < shot.height; ++y)
    if ((shot.pixels[static_cast<size_t>(y * shot.width)] & 0x00FFFFFFu) != 0) return false;
  // A shot without rows has no border to show, so an empty capture does not pass.
  return shot.height > 0;
}

// As a user meets them: mouse clicks on the button, not calls of the frame's own click, further
// apart than a double click; once closed, the window shows again what lay under the list.
TEST_F(PopupLists, AMouseClickOnAnOpenListsButtonClosesIt) {
  // The destructor gives the real clock back even when an ASSERT leaves the test early.
  struct TestClock {
    TestClock() { PlatformUseTestClock(TRUE); }
    ~TestClock() { PlatformUseTestClock(FALSE); }
  } clock;
  // Injected mouse input takes screen coordinates, hence the conversion from the frame's client
  // area.
  auto centreOf = [&](FrameChild child) {
    RECT r = {};
    frame->GetChildRect(frame->Child(child), &r);
    POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(frame->GetHWND(), &p);
    return p;
  };
  auto clickOn = [&](FrameChild child) {
    // Steps past the double-click time, so that the second click on a button counts as a new
    // single click.
    PlatformAdvanceTestClock(GetDoubleClickTime() + 1);
    POINT p = centreOf(child);
    PlatformInjectClick(p.x, p.y, 1);
    PumpMessages();
  };
  for (const ListCase& c : kLists) {
    SCOPED_TRACE(g_frameChildren[c.button].name);
    // The rectangle is taken while the list is still hidden; a hidden window keeps its position.
    const RECT area = ListRect(frame->*c.list);
    // The button's hover face reaches into the list's top rows: it shows in both pictures.
    POINT over = centreOf(c.button);
    // The pointer rests on the button before the first picture is taken, since the clicks will
    // leave it there for the second one.
    PlatformInjectMouseMove(over.x, over.y);
    PumpMessages();
    const Shot before = ShownPixels(frame->GetHWND());
    clickOn(c.button);
    EXPECT_TRUE(Shown(frame->*c.list));
    clickOn(c.button);
    EXPECT_FALSE(Shown(frame->*c.list));
    const Shot after = ShownPixels(frame->GetHWND());
    ASSERT_EQ(after.width, before.width);
    int differing = 0;
    // The list's rectangle is clipped to the captured picture, which keeps the index inside the
    // pixel vector if a list reaches past the window's edge.
    for (int y = std::max<int>(area.top, 0); y < std::min<int>(area.bottom, before.height); ++y)
      for (int x = std::max<int>(area.left, 0); x < std::min<int>(area.right, before.width); ++x) {
        const size_t at = static_cast<size_t>(y) * static_cast<size_t>(before.width) + static_cast<size_t>(x);
        if (before.pixels[at] != after.pixels[at]) ++differing;
      }
    // Any pixel that differs would be a remnant of the closed list or a cell that was not painted
    // again.
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(PopupLists, AnOpenListStaysOverTheCellsBelowItWhenTheWindowRepaints) {
  for (const ListCase& c : kLists) {
    const char* name = g_frameChildren[c.caption].name;
    HWND list = frame->*c.list;
    frame->ClickOwn(c.button);
    PumpMessages();
    ASSERT_TRUE(Shown(list)) << name;
    const Shot opened = ShownPixels(list);
    // Makes sure that the reference picture really shows the list; otherwise two equally wrong
    // pictures would compare as equal.
    EXPECT_TRUE(ShowsLeftBorder(opened)) << name;
    // Invalidates the frame with its children, so the cells under the list paint again while it is
    // open.
    RedrawWindow(frame->GetHWND(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    PumpMessages();
    EXPECT_TRUE(ShownPixels(list) == opened) << name;
    // Closes the list again, so that the next row starts with nothing open.
    frame->ClickOwn(c.button);
    PumpMessages();
  }
}

TEST_F(PopupLists, CloseDropDownsAndABareClickHideWhatIsOpen) {
  frame->ClickOwn(FC_ZOOMBUT);
  ASSERT_TRUE(Shown(frame->zoomList));
  EXPECT_EQ(frame->CloseDropDowns(), 1);
  EXPECT_FALSE(Shown(frame->zoomList));
  EXPECT_EQ(frame->zoomListOpen, 0);
  // A list shown without its flag is hidden only by a click on the bare window.
  ShowWindow(frame->viewList, SW_SHOW);
  // CloseDropDowns goes by the open flags, and viewListOpen is not set here, so the list stays
  // visible.
  frame->CloseDropDowns();
  EXPECT_TRUE(Shown(frame->viewList));
  // Arms the window drag first, to show that a click on the bare window also ends it.
  frame->windowDragArmed = 1;
  frame->Click();
  EXPECT_FALSE(Shown(frame->viewList));
  EXPECT_EQ(frame->windowDragArmed, 0);
  // Any other child's click closes the lists first.
  frame->ClickOwn(FC_VIEWBUT);
  ASSERT_TRUE(Shown(frame->viewList));
  frame->ClickOwn(FC_HOME);
  EXPECT_FALSE(Shown(frame->viewList));
}

TEST_F(PopupLists, SyncViewCombosFollowsTheCamera) {
  SceneDesc& scene = m_oImageDesc.oSceneDesc;
  struct Case {
    // The angles are compared exactly: 270.0001 is a different float from 270 and half a degree of
    // pitch is no preset either, so both fall back to item 0 with text 5362.
    float pitch, yaw;
    int text, item;
  };
  for (Case c : {Case{0, 270, 5356, 1}, Case{0, 90, 5357, 2}, Case{0, 180, 5358, 3}, Case{0, 0, 5359, 4},
                 Case{90, 270, 5360, 5}, Case{-90, 270, 5361, 6}, Case{0, 270.0001f, 5362, 0},
                 Case{0.5f, 270, 5362, 0}}) {
    scene.fCamElevation = c.pitch;
    scene.fCamAzimuth = c.yaw;
    EXPECT_EQ(frame->SyncViewCombos(), 1);
    EXPECT_STREQ(frame->viewCaption, GetResString(c.text)) << c.pitch << " " << c.yaw;
    EXPECT_EQ(SendMessage(frame->viewList, LB_GETCURSEL, 0, 0), c.item) << c.pitch << " " << c.yaw;
  }
}

TEST_F(PopupLists, SyncViewCombosFollowsTheLensAndTheQuality) {
  SceneDesc& scene = m_oImageDesc.oSceneDesc;
  struct Lens {
    // The caption is 100 less the field of view: 20 gives "80" and 60 gives "40". The fraction is
    // dropped before the match, so 80.9 counts as 80 and gives "20". The order of the rows matters
    // because the row for 35 expects what the row before it set.
    float fov;
    const char* caption;
    int item;
  };
  // 35 is no item: caption and selection stay as the case before left them.
  for (Lens c : {Lens{20, "80", 3}, Lens{35, "80", 3}, Lens{80.9f, "20", 0}, Lens{40, "60", 2}, Lens{60, "40", 1}}) {
    scene.fFieldOfView = c.fov;
    frame->SyncViewCombos();
    EXPECT_STREQ(frame->spinCaption, c.caption) << c.fov;
    EXPECT_EQ(SendMessage(frame->spinList, LB_GETCURSEL, 0, 0), c.item) << c.fov;
  }
  int savedFull = g_fullRender;
  // Full rendering must be on for the caption to follow the level; the saved value goes back at
  // the end because the flag is global.
  g_fullRender = 1;
  struct Quality {
    int level, text, item;
  };
  for (Quality c : {Quality{0, 5352, 2}, Quality{1, 5354, 1}, Quality{2, 5355, 0}}) {
    scene.iAntiAlias = c.level;
    frame->SyncViewCombos();
    EXPECT_STREQ(frame->antiAliasCaption, GetResString(c.text)) << c.level;
    EXPECT_EQ(SendMessage(frame->antiAliasList, LB_GETCURSEL, 0, 0), c.item) << c.level;
  }
  // Quick preview: the draft caption, the selection stays.
  g_fullRender = 0;
  scene.iAntiAlias = 2;
  frame->SyncViewCombos();
  EXPECT_STREQ(frame->antiAliasCaption, GetResString(5352));
  // Item 0 is what level 2 selected in the loop's last round, so the quick preview changed the
  // caption alone.
  EXPECT_EQ(SendMessage(frame->antiAliasList, LB_GETCURSEL, 0, 0), 0);
  g_fullRender = savedFull;
}

TEST_F(PopupLists, SelectZoomItemAnswersThePreviousItem) {
  // The list starts on item 1, "100%", and that is the answer here; the next call answers the 3
  // set by this one.
  EXPECT_EQ(frame->SelectZoomItem(3), 1);
  EXPECT_STREQ(frame->zoomCaption, " 50%");
  EXPECT_EQ(frame->SelectZoomItem(0), 3);
  EXPECT_STREQ(frame->zoomCaption, GetResString(5363));
}

TEST_F(PopupLists, ListsPassScrollingToTheFrame) {
  HWND list = frame->sizeList;
  WNDPROC proc = reinterpret_cast<WNDPROC>(GetWindowLongPtr(list, GWLP_WNDPROC));
  EXPECT_EQ(proc, &PopupListProc);
  // The quality list keeps another window procedure, unlike the size list.
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtr(frame->antiAliasList, GWLP_WNDPROC)) == &PopupListProc, false);
}

}  // namespace
