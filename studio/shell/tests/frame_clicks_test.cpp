// The main window's tabs and buttons on the real window: which step is current and what each
// click changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "effects/ad_effect.h"
#include "gallery/user_library.h"
#include "panels/page_objects.h"
#include "platform/clipboard.h"
#include "platform/system.h"
#include "platform/testing.h"
#include "scene/export_choices.h"
#include "scene/open_file.h"
#include "scene/playback.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "scene/undo_history.h"
#include "shell/page_state.h"
#include "shell/settings.h"
#include "support/debug_capture.h"
#include "support/studio_window.h"

namespace {

// Gives the tests the real frame and a way to click a step tab. It also clears the globals that
// tests write, since those outlive the window a test ran on.
class FrameClicks : public StudioWindow {
 protected:
  void SetUp() override {
    // The base set-up has to come first, because the next line already uses `frame`.
    StudioWindow::SetUp();
    frame->EnableEditButtons(1);
  }
  void TearDown() override {
    g_playing = 0;
    g_pausedPlayback = 0;
    for (int& shows : g_pageShowsDesc) shows = 0;
    m_oImageDesc.oOutputDesc.iTransparencyMode = 0;
    StudioWindow::TearDown();
  }
  // Presses the tab of `page` and runs its click, as a mouse click does.
  void Tab(int page) {
    // ChildClick is called directly here, with no mouse message before it to press the button, so
    // the tab's pressed state is set by hand first.
    frame->SetChildButtonState(frame->TabOf(page), 1);
    frame->ChildClick(frame->TabOf(page), "");
  }
  // Compares whole lines; a line that merely contains the text does not count.
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines)
      if (l == line) return true;
    return false;
  }
};

COpAdvancePanel* OperationOf(int page) {
  // Indexed by page number, so `page` must lie in 0 to 8. Pages 0 and 3 give null, and callers
  // must dereference the result only for the other pages.
  COpAdvancePanel* const panels[9] = {nullptr,     g_pOpProject,   g_pOpObject,     nullptr,  g_pOpMaterial,
                                      g_pOpEffect, g_pOpAnimation, g_pOpBackground, g_pOpLight};
  return panels[page];
}

TEST_F(FrameClicks, EveryStepTabMakesItsStepCurrent) {
  // Page 1 comes last so that it too is entered from another step. Pages 11 and 12 run dialogs and
  // return, so they appear only among the tabs that must stay released.
  for (int page : {2, 3, 4, 5, 6, 7, 8, 9, 10, 1}) {
    Tab(page);
    EXPECT_EQ(frame->currentPage, page);
    EXPECT_TRUE(IsPressedId(frame->TabOf(page))) << page;
    for (int other = 1; other <= 12; ++other)
      if (other != page) EXPECT_FALSE(IsPressedId(frame->TabOf(other))) << page << " " << other;
  }
}

// The Object step's position, turn and size fields show the scene's values after an open, an
// Undo and a Redo.
TEST_F(FrameClicks, TheObjectFieldsFollowTheSceneThroughUndoAndRedo) {
  ASSERT_EQ(OpenFileByKind(OPEN_MODEL, ".\\", "scenes\\torus.scx"), 1);
  Tab(2);
  ASSERT_NE(g_pAdObject, nullptr);
  // Reads the text of the edit control itself, so a field that was not refreshed fails even when
  // the scene holds the right value.
  auto shown = [](int slot) {
    char text[16] = "";
    GetWindowText(g_pAdObject->Edit(slot), text, sizeof text);
    return std::string(text);
  };
  AnmDesc& a = m_oImageDesc.oAnmDesc;
  const AnmDesc opened = a;
  // The scene is changed directly, behind the panel's back, and then recorded. The fields can
  // therefore show the new numbers only if Redo refreshes them.
  a.fPosition[0] = 40, a.fPosition[1] = -12, a.fRotation[2] = 90, a.fScale[0] = 2;
  RecordUndoState(nullptr);
  struct Row {
    int slot;
    std::string opened, moved;
  };
  // Slots run through position, rotation and scale, three apiece: fRotation[2] is slot 3 + 2 = 5
  // and fScale[0] is slot 6. Scale is shown in percent, so 1 reads "100" and 2 reads "200".
  const Row rows[] = {{0, "0", "40"}, {1, "0", "-12"}, {5, "0", "90"}, {6, "100", "200"}};
  // The "100" expected for slot 6 holds only if the model opens at scale 1, so this is checked
  // before the rows are.
  ASSERT_EQ(opened.fScale[0], 1.0f);
  ASSERT_EQ(UndoButton(), 1);
  for (const Row& row : rows) EXPECT_EQ(shown(row.slot), row.opened) << "after Undo, slot " << row.slot;
  ASSERT_EQ(RedoButton(), 1);
  for (const Row& row : rows) EXPECT_EQ(shown(row.slot), row.moved) << "after Redo, slot " << row.slot;
}

TEST_F(FrameClicks, AMouseClickOnATabOrAButtonActs) {
  auto clickOn = [&](int child) {
    RECT r = {};
    frame->GetChildRect(child, &r);
    // Takes the middle of the child in client coordinates, then converts it to screen coordinates
    // for the injected click.
    POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(frame->GetHWND(), &p);
    PlatformInjectClick(p.x, p.y, 1);
    // The injected click is handled while messages are pumped; without this the expectations would
    // run before the frame had reacted.
    PumpMessages();
  };
  clickOn(frame->TabOf(7));
  EXPECT_EQ(frame->currentPage, 7);
  EXPECT_TRUE(IsPressedId(frame->TabOf(7)));
  clickOn(frame->Child(FC_SPINBUT));
  EXPECT_TRUE(IsWindowVisible(frame->spinList));
}

TEST_F(FrameClicks, FirstVisitsBindTheirGalleryOnce) {
  for (int page = 2; page <= 8; ++page) EXPECT_EQ(frame->galleryLoaded[page], 0) << page;
  EXPECT_EQ(g_pGalleries[4], nullptr);
  for (int page = 2; page <= 8; ++page) {
    Tab(page);
    EXPECT_EQ(frame->galleryLoaded[page], 1) << page;
  }
  // Pages 3 to 6 read their galleries on the first visit; a second visit keeps the object.
  for (int page : {3, 4, 5, 6}) EXPECT_NE(g_pGalleries[page], nullptr) << page;
  CGallery* material = g_pGalleries[4];
  // Page 4 has to be left and entered again, since a click on the tab that is already current does
  // not re-enter its step.
  Tab(1);
  Tab(4);
  EXPECT_EQ(g_pGalleries[4], material);
}

TEST_F(FrameClicks, TheCurrentTabOnlyClosesTheDropDowns) {
  Tab(2);
  frame->ClickOwn(FC_ZOOMBUT);
  ASSERT_TRUE(IsWindowVisible(frame->zoomList));
  // Entering the step again would set its Advance panel to what the frame marks.
  const int shown = OperationOf(2)->advanceOpen;
  const int marked = frame->advanceOpen[2];
  // The mark is set to the opposite of the panel's real state. If the second click re-entered the
  // step, the panel would flip and the last comparison would fail.
  frame->advanceOpen[2] = !shown;
  Tab(2);
  EXPECT_FALSE(IsWindowVisible(frame->zoomList));
  EXPECT_EQ(frame->currentPage, 2);
  EXPECT_EQ(OperationOf(2)->advanceOpen, shown);
  frame->advanceOpen[2] = marked;
}

TEST_F(FrameClicks, AnOpenAdvancePanelIsOpenedByItsCommandAndMirrored) {
  for (int page : {2, 4, 6, 8}) {
    // The mark takes effect when a step is entered, so page 1 is made current before the mark
    // changes.
    Tab(1);
    frame->advanceOpen[page] = 1;
    Tab(page);
    ASSERT_NE(OperationOf(page), nullptr);
    EXPECT_EQ(OperationOf(page)->advanceOpen, 1) << page;
    // A page may have no separate Advance window; for such a page the panel's own flag is the
    // whole check.
    if (frame->advanceWindow[page]) EXPECT_TRUE(IsWindowVisible(frame->advanceWindow[page])) << page;
  }
  // The reverse direction: leaving page 2, clearing its mark and entering again must close the
  // panel that the loop opened.
  Tab(1);
  frame->advanceOpen[2] = 0;
  Tab(2);
  EXPECT_EQ(OperationOf(2)->advanceOpen, 0);
  EXPECT_FALSE(IsWindowVisible(frame->advanceWindow[2]));
}

TEST_F(FrameClicks, OnlyTheCurrentStepsOperationPanelIsShown) {
  for (int page : {2, 4, 5, 6, 7, 8, 9, 10, 1}) {
    Tab(page);
    for (int other = 1; other <= 10; ++other) {
      CContent* panel = OperationPanel(other);
      // Some pages have no operation panel, and those are skipped.
      if (!panel) continue;
      // IsWindowVisible returns an integer that is merely nonzero for true, so it is turned into a
      // bool before being compared with one.
      EXPECT_EQ(IsWindowVisible(panel->GetHWND()) != 0, other == page) << page << " " << other;
    }
  }
}

TEST_F(FrameClicks, LeavingThePickingModes) {
  struct Case {
    int mode;
    int target;
    int modeAfter;
    int transparencyAfter;
    bool surPressed;
  };
  // Mode 11 becomes 1 with FC_SUR pressed and transparency untouched, even on page 10. Mode 9
  // becomes 0 and clears transparency on pages 2 and 9, but survives a move to page 10. Mode 3 is
  // not a picking mode and passes through unchanged.
  for (Case c : {Case{11, 2, 1, 1, true}, Case{9, 2, 0, 0, false}, Case{9, 10, 9, 1, false},
                 Case{11, 10, 1, 1, true}, Case{9, 9, 0, 0, false}, Case{3, 4, 3, 1, false}}) {
    // Page 1 is entered before the mode is set, because that click could itself alter the mode,
    // the transparency or FC_SUR. The state set below is then changed by the target tab alone.
    Tab(1);
    frame->Press(FC_SUR, 0);
    frame->mouseMode = c.mode;
    m_oImageDesc.oOutputDesc.iTransparencyMode = 1;
    Tab(c.target);
    EXPECT_EQ(frame->mouseMode, c.modeAfter) << c.mode << " -> " << c.target;
    EXPECT_EQ(m_oImageDesc.oOutputDesc.iTransparencyMode, c.transparencyAfter) << c.mode << " -> " << c.target;
    EXPECT_EQ(frame->IsPressed(FC_SUR), c.surPressed) << c.mode << " -> " << c.target;
  }
  // The light step picks lights.
  Tab(8);
  EXPECT_EQ(frame->mouseMode, 11);
}

TEST_F(FrameClicks, StepTabsCallInOrder) {
  Tab(1);
  {
    // Set after page 1 is current, so that entering page 10 is what clears it.
    m_oImageDesc.oOutputDesc.iExportPageFlag = 1;
    Tab(10);
    EXPECT_EQ(m_oImageDesc.oOutputDesc.iExportPageFlag, 0);  // the export page was synced
  }
  {
    // Entering page 9 must keep the inner tab that was chosen earlier and show the panel.
    g_pOpImageProc->currentTab = 3;
    Tab(9);
    EXPECT_EQ(g_pOpImageProc->currentTab, 3);
    EXPECT_TRUE(IsWindowVisible(g_pOpImageProc->GetHWND()));
  }
  {
    // Asks page 5 to show the scene's own style on entry. The selection starts at 0, so the 1
    // expected below can come only from the search.
    g_pageShowsDesc[5] = 1;
    frame->selectedEntry[5] = 0;
    // The scene's style is the first Effect item: the style search selects it without a message.
    PlatformPushDialogAnswer(nullptr, IDOK);
    Tab(5);
    // The queued answer is still there, which proves that no message box appeared. It is then
    // cleared so that it cannot answer a later dialog.
    EXPECT_EQ(PlatformPendingDialogAnswerCount(), 1u);
    PlatformClearDialogAnswers();
    ASSERT_NE(g_pAdEffect, nullptr);
    EXPECT_EQ(g_pAdEffect->ShownPanel(), 1);
    EXPECT_EQ(frame->selectedEntry[5], 1);
    // The current style is stored in the selected item's slot.
    EXPECT_EQ(std::memcmp(&g_styleTable[1], &g_currentStyle, sizeof g_currentStyle), 0);
  }
}

TEST_F(FrameClicks, WebAndComposerTabsRunTheirDialogsAndComeBack) {
  // Page 4 is the step both dialogs must return to.
  Tab(4);
  struct Case {
    int page;
    const char* dialog;
  };
  for (Case c : {Case{11, "web dialog closed"}, Case{12, "composer dialog closed"}}) {
    // Starts as if playback were running and not yet paused, so the 1 checked after the dialog
    // shows that the tab paused it.
    g_playing = 1;
    g_pausedPlayback = 0;
    DebugCapture debug;
    Tab(c.page);
    EXPECT_TRUE(Has(debug.Lines(), c.dialog));
    // Closed unanswered (not by its Close command), neither dialog presses Play again.
    EXPECT_EQ(g_pausedPlayback, 1);
    EXPECT_EQ(frame->currentPage, 4);
    EXPECT_TRUE(IsPressedId(frame->TabOf(4)));
    EXPECT_FALSE(IsPressedId(frame->TabOf(c.page)));
  }
}

TEST_F(FrameClicks, ScrollBarsStepByFiveInsideTheirRange) {
  int bar = frame->Child(FC_VSCROLL);
  frame->SetChildScrollRange(bar, 0, 40, 1);
  struct Case {
    int last, value, stored;
  };
  // A value above the last one steps up from the value: 11 after 10 gives 16. An equal or lower
  // value steps down: 11 after 11 gives 6. Results are held to 0..40, so 38 + 5 gives 40 and 3 - 5
  // gives 0.
  for (Case c : {Case{10, 11, 16}, Case{11, 11, 6}, Case{0, 38, 40}, Case{4, 3, 0}, Case{40, 40, 35}}) {
    frame->lastScrollY = c.last;
    frame->SetChildScrollValue(bar, c.value);
    frame->ClickOwn(FC_VSCROLL);
    // Starts at -1, outside the range, so a read that fills in nothing cannot pass.
    int value = -1;
    frame->GetChildScrollValue(bar, &value);
    EXPECT_EQ(frame->scrollY, c.stored) << c.last << " " << c.value;
    EXPECT_EQ(frame->lastScrollY, c.stored);
    EXPECT_EQ(value, c.stored);
  }
}

TEST_F(FrameClicks, CropToggleAndViewModes) {
  struct Case {
    int mode, after;
  };
  // Releasing the crop button ends modes 7 and 9 and leaves 3 and 5 alone.
  for (Case c : {Case{7, 0}, Case{3, 3}, Case{9, 0}, Case{5, 5}}) {
    frame->mouseMode = c.mode;
    frame->Press(FC_CROP, 0);
    frame->ClickOwn(FC_CROP);
    EXPECT_EQ(frame->mouseMode, c.after) << c.mode;
  }
  // Puts a colour pick and two other pressed buttons in the way, to show that the dolly click ends
  // them all.
  g_colorPickAction = 2;
  frame->Press(FC_DRAG, 1);
  frame->cropBandShown = 0;
  frame->Press(FC_CROP, 1);
  frame->Press(FC_DOLLY, 1);
  frame->ClickOwn(FC_DOLLY);
  EXPECT_EQ(frame->mouseMode, 4);
  EXPECT_FALSE(frame->IsPressed(FC_DRAG));
  EXPECT_FALSE(frame->IsPressed(FC_CROP));
  EXPECT_EQ(g_colorPickAction, 0);
  // No Press comes before this click: the handler itself must press FC_DRAG again.
  frame->ClickOwn(FC_DRAG);
  EXPECT_EQ(frame->mouseMode, 5);
  EXPECT_TRUE(frame->IsPressed(FC_DRAG));
}

TEST_F(FrameClicks, HomeEndsAColourPickAndResetsTheScrollBars) {
  frame->scrollX = frame->scrollY = 30;
  g_colorPickAction = 3;
  frame->ClickOwn(FC_HOME);
  EXPECT_EQ(frame->scrollX, 0);
  EXPECT_EQ(frame->scrollY, 0);
  EXPECT_EQ(g_colorPickAction, 0);
  int value = -1;
  // The bar is read as well as the frame's fields, since the two are stored separately.
  frame->GetChildScrollValue(frame->Child(FC_HSCROLL), &value);
  EXPECT_EQ(value, 0);
}

TEST_F(FrameClicks, AClickOnTheViewDropsABandThatWasOnlyClicked) {
  frame->cropBand = {10, 10, 50, 40};
  frame->cropBandShown = 1;
  frame->cropStart = {20, 20};
  // Release and start differ by 5 in x, which counts as a drag, so the band stays. With both at
  // (20, 20) it was a plain click, and the band is hidden and emptied.
  frame->cropRelease = {25, 20};
  frame->ClickOwn(FC_DISPLAY);
  EXPECT_EQ(frame->cropBandShown, 1);
  frame->cropRelease = {20, 20};
  frame->ClickOwn(FC_DISPLAY);
  EXPECT_EQ(frame->cropBandShown, 0);
  EXPECT_EQ(frame->cropBand.right, 0);
}

TEST_F(FrameClicks, FullRenderTogglePicksTheQualityItem) {
  m_oImageDesc.oSceneDesc.iAntiAlias = 1;
  frame->Press(FC_APPLYALL, 1);
  frame->ClickOwn(FC_APPLYALL);
  EXPECT_EQ(SendMessage(frame->antiAliasList, LB_GETCURSEL, 0, 0), 1);
  EXPECT_STREQ(frame->antiAliasCaption, GetResString(5077));
  frame->Press(FC_APPLYALL, 0);
  frame->ClickOwn(FC_APPLYALL);
  EXPECT_EQ(SendMessage(frame->antiAliasList, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(g_fullRender, 0);
  // Ends with the toggle pressed, as it was for the first click, because g_fullRender is global
  // and would otherwise stay 0 for later tests.
  frame->Press(FC_APPLYALL, 1);
  frame->ClickOwn(FC_APPLYALL);
}

TEST_F(FrameClicks, NewProjectAskedAndCancelledChangesNothing) {
  Tab(2);
  PlatformPushDialogAnswer(nullptr, IDCANCEL);
  DebugCapture debug;
  frame->ClickOwn(FC_NPROJ);
  EXPECT_EQ(frame->currentPage, 2);
  PlatformPushDialogAnswer(nullptr, IDOK);
  // A nonzero mode, so that the reset to 0 can be seen.
  frame->mouseMode = 3;
  frame->ClickOwn(FC_NPROJ);
  EXPECT_EQ(frame->currentPage, 1);
  EXPECT_EQ(frame->mouseMode, 0);
  EXPECT_EQ(frame->sceneLoaded, 0);
  EXPECT_EQ(SendMessage(frame->sizeList, LB_GETCURSEL, 0, 0), 4);
}

TEST_F(FrameClicks, ExitAsksFirstAndClosesTheStudioOnOk) {
  PlatformPushDialogAnswer(GetResString(5260), IDCANCEL);
  EXPECT_EQ(frame->ChildClick(frame->Child(FC_EXIT), ""), 0);
  EXPECT_EQ(frame->shutDown, 0);
  EXPECT_NE(g_pOpProject, nullptr);
  PlatformPushDialogAnswer(GetResString(5260), IDOK);
  // Answers are tied to a message text, and this second one is used only if the scene counts as
  // changed.
  PlatformPushDialogAnswer(GetResString(5158), IDNO);  // when the scene changed: close unsaved
  EXPECT_EQ(frame->ChildClick(frame->Child(FC_EXIT), ""), 1);
  EXPECT_EQ(frame->shutDown, 1);
  // The panel pointer going null shows that closing took the panels down, beyond setting the flag.
  EXPECT_EQ(g_pOpProject, nullptr);
}

TEST_F(FrameClicks, SaveOffersTheStillImageKindsAndKeepsTheChosenOne) {
  const std::string shots = app->str() + "/shots";
  CreateDirectory(shots.c_str(), nullptr);
  g_imageFileType = 1;
  // The dialog is answered with a type by its place in the list: BMP, GIF, JPG.
  struct Case {
    DWORD type;
    const char* name;
  };
  // Type 3 is stored as 3 and type 2 as 2; the answer with type 0 then leaves the 2 in place.
  for (const Case& c : {Case{3, "shot.jpg"}, Case{2, "shot.gif"}, Case{0, "again.gif"}}) {
    const std::string path = shots + "/" + c.name;
    PlatformDialogAnswer answer{PLATFORM_DIALOG_SAVEFILE, GetResString(5342), IDOK, path.c_str(), c.type};
    PlatformPushDialogAnswerEx(&answer);
    frame->ClickOwn(FC_SAVE);
    EXPECT_EQ(PlatformPendingDialogAnswerCount(), 0u) << c.name;
    // An answer without a type keeps the one the dialog opened on: the last chosen.
    EXPECT_EQ(g_imageFileType, c.type ? static_cast<int>(c.type) : 2) << c.name;
  }
}

TEST_F(FrameClicks, SaveShowsItsDialogAndACancelKeepsTheType) {
  g_imageFileType = 3;
  PlatformClearDialogLog();
  // The cancelled answer carries type 1, so a type that stays 3 proves that a cancel discards what
  // the dialog returned.
  PlatformDialogAnswer cancel{PLATFORM_DIALOG_SAVEFILE, nullptr, IDCANCEL, nullptr, 1};
  PlatformPushDialogAnswerEx(&cancel);
  frame->ClickOwn(FC_SAVE);
  EXPECT_EQ(g_imageFileType, 3);
  ASSERT_EQ(PlatformGetDialogLogCount(), 1u);
  PlatformDialogRecord shown{};
  ASSERT_TRUE(PlatformGetDialogLogEntry(0, &shown));
  EXPECT_EQ(shown.kind, PLATFORM_DIALOG_SAVEFILE);
  EXPECT_STREQ(shown.caption, GetResString(5342));
  EXPECT_TRUE(shown.scripted);
  EXPECT_FALSE(shown.result);
}

// "Copy" of a canvas filled with a known pattern: pixel (x, y) = (x, y, x ^ y).
class CopyPictureTest : public FrameClicks {
 protected:
  void SetUp() override {
    FrameClicks::SetUp();
    // Taken before any change below, so that TearDown can put the whole scene description back.
    saved = m_oImageDesc.oSceneDesc;
    SceneDesc& s = m_oImageDesc.oSceneDesc;
    // With a side of 256, each coordinate fits exactly in one byte, so every pixel identifies its
    // own place on the canvas.
    s.iWidth = s.iHeight = kSide;
    s.iOffsetX = 16;
    s.iOffsetY = 8;
    s.iRenderWidth = 200;
    s.iRenderHeight = 100;
    pixels.resize(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        uint8_t* p = &pixels[(y * kSide + x) * 4];
        p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = static_cast<uint8_t>(x ^ y), p[3] = 255;
      }
    s.pOutBuffer.handle = 0;  // the engine keeps its own buffer; saved restores the handle
    s.pOutBuffer.set(pixels.data(), pixels.size());
    g_renderValid = 1;
    g_customSizeMode = 0;
    // Copying does nothing while the frame has no display bitmap. A 4 x 4 one is enough, because
    // the copied size comes from the scene's fields.
    if (!frame->displayDib) {
      madeDib = true;
      frame->displayDib = CreateBitmap(4, 4, 1, 32, nullptr);
    }
    frame->zoom = 1.0f;
    // An empty band means the whole content rectangle is copied.
    frame->cropBand = {0, 0, 0, 0};
  }
  void TearDown() override {
    // The test's buffer is released before the saved description is put back; the assignment would
    // overwrite the handle needed to release it.
    m_oImageDesc.oSceneDesc.pOutBuffer.reset();
    m_oImageDesc.oSceneDesc = saved;
    if (madeDib) {
      DeleteObject(frame->displayDib);
      frame->displayDib = nullptr;
    }
    FrameClicks::TearDown();
  }
  // The clipboard's DIB: header and rows.
  bool ReadClipboard(BITMAPINFOHEADER* header, std::vector<uint8_t>* rows) {
    if (!OpenClipboard(nullptr)) return false;
    HANDLE data = GetClipboardData(CF_DIB);
    bool ok = false;
    if (data) {
      auto* bytes = static_cast<const uint8_t*>(GlobalLock(data));
      std::memcpy(header, bytes, sizeof *header);
      size_t size = GlobalSize(data);
      // A 24-bit DIB has no palette, so the rows start right after the 40-byte header.
      rows->assign(bytes + 40, bytes + size);
      GlobalUnlock(data);
      ok = true;
    }
    CloseClipboard();
    return ok;
  }
  // Run before each copy, so that a picture left by an earlier test cannot be mistaken for the
  // result.
  void EmptyIt() {
    OpenClipboard(nullptr);
    EmptyClipboard();
    CloseClipboard();
  }
  // Checks the DIB against the pattern from canvas point (left, top).
  void ExpectPattern(const BITMAPINFOHEADER& h, const std::vector<uint8_t>& rows, int left, int top) {
    // Rows are padded to a multiple of 4 bytes. For width 5, (120 + 31) / 32 is 4, times 4 gives
    // 16 bytes; for width 200 it gives 600.
    int stride = 4 * ((24 * h.biWidth + 31) / 32);
    ASSERT_EQ(rows.size(), static_cast<size_t>(stride) * h.biHeight);
    for (int y = 0; y < h.biHeight; y += 7)
      for (int x = 0; x < h.biWidth; x += 5) {
        // The rows are stored bottom-up: picture row 0 is the last one in memory, at index
        // biHeight - 1.
        const uint8_t* p = &rows[static_cast<size_t>(h.biHeight - 1 - y) * stride + 3 * x];
        int cx = left + x, cy = top + y;
        ASSERT_EQ(p[0], cx & 0xFF) << x << "," << y;
        ASSERT_EQ(p[1], cy & 0xFF) << x << "," << y;
        ASSERT_EQ(p[2], (cx ^ cy) & 0xFF) << x << "," << y;
      }
  }
  static constexpr int kSide = 256;
  SceneDesc saved;
  std::vector<uint8_t> pixels;
  // Set only when SetUp made the bitmap, so TearDown does not delete one that the frame owns.
  bool madeDib = false;
};

TEST_F(CopyPictureTest, CopiesTheContentBottomUp) {
  EmptyIt();
  EXPECT_EQ(frame->ChildClick(frame->Child(FC_COPY), ""), 1);
  BITMAPINFOHEADER h = {};
  std::vector<uint8_t> rows;
  ASSERT_TRUE(ReadClipboard(&h, &rows));
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biWidth, 200);
  EXPECT_EQ(h.biHeight, 100);
  EXPECT_EQ(h.biBitCount, 24);
  EXPECT_EQ(h.biPlanes, 1);
  ExpectPattern(h, rows, 16, 8);
}

TEST_F(CopyPictureTest, ACropBandAtHalfZoomCopiesItsImagePixels) {
  frame->zoom = 0.5f;
  // The band is 40 x 30 on screen; at zoom 0.5 that covers 80 x 60 image pixels.
  frame->cropBand = {100, 100, 140, 130};
  RECT expected = {};
  GetScaledCropRect(&expected, &frame->cropBand, 0.5f);
  EmptyIt();
  frame->ChildClick(frame->Child(FC_COPY), "");
  BITMAPINFOHEADER h = {};
  std::vector<uint8_t> rows;
  ASSERT_TRUE(ReadClipboard(&h, &rows));
  EXPECT_EQ(h.biWidth, 80);
  EXPECT_EQ(h.biHeight, 60);
  // The origin is held at 0, because a scaled rectangle could start outside the canvas, where
  // there are no pixels.
  ExpectPattern(h, rows, std::max<int>(expected.left, 0), std::max<int>(expected.top, 0));
}

TEST_F(CopyPictureTest, AFivePixelRowTakesSixteenBytes) {
  m_oImageDesc.oSceneDesc.iRenderWidth = 5;
  m_oImageDesc.oSceneDesc.iRenderHeight = 3;
  EmptyIt();
  frame->ChildClick(frame->Child(FC_COPY), "");
  BITMAPINFOHEADER h = {};
  std::vector<uint8_t> rows;
  ASSERT_TRUE(ReadClipboard(&h, &rows));
  EXPECT_EQ(h.biWidth, 5);
  // Five pixels take 15 bytes, padded to 16, for three rows.
  EXPECT_EQ(rows.size(), 16u * 3);
  ExpectPattern(h, rows, 16, 8);
}

TEST_F(CopyPictureTest, ContentBeyondTheCanvasIsCutAndNothingCopiesNothing) {
  SceneDesc& s = m_oImageDesc.oSceneDesc;
  // The canvas ends at 256, so 256 - 230 leaves 26 columns and 256 - 240 leaves 16 rows of the 100
  // x 100 asked for.
  s.iOffsetX = 230;
  s.iOffsetY = 240;
  s.iRenderWidth = 100;
  s.iRenderHeight = 100;
  EmptyIt();
  frame->ChildClick(frame->Child(FC_COPY), "");
  BITMAPINFOHEADER h = {};
  std::vector<uint8_t> rows;
  ASSERT_TRUE(ReadClipboard(&h, &rows));
  EXPECT_EQ(h.biWidth, 26);
  EXPECT_EQ(h.biHeight, 16);
  ExpectPattern(h, rows, 230, 240);
  // The left edge now lies beyond the canvas, so nothing remains: the click returns 0 and the
  // clipboard stays empty.
  s.iOffsetX = 300;
  EmptyIt();
  EXPECT_EQ(frame->ChildClick(frame->Child(FC_COPY), ""), 0);
  EXPECT_FALSE(ReadClipboard(&h, &rows));
}

TEST_F(CopyPictureTest, BeforeAnythingWasShownNothingIsCopied) {
  HBITMAP dib = frame->displayDib;
  frame->displayDib = nullptr;
  EmptyIt();
  // Returns 1 although nothing is copied, unlike content that lies outside the canvas, which
  // returns 0.
  EXPECT_EQ(frame->ChildClick(frame->Child(FC_COPY), ""), 1);
  BITMAPINFOHEADER h = {};
  std::vector<uint8_t> rows;
  EXPECT_FALSE(ReadClipboard(&h, &rows));
  // Put back so that TearDown or the frame can still free it.
  frame->displayDib = dib;
}

}  // namespace
