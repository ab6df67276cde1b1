// The popup pages: each opened modally by its host, driven with injected clicks and keys.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gallery/gallery.h"
#include "scene/render_preview.h"
#include "gallery/user_library.h"
#include "platform/controls.h"
#include "platform/testing.h"
#include "shell/popup_pages.h"
#include "support/debug_capture.h"
#include "support/popup_fixture.h"

namespace {

// Drives modal dialogs from inside: Run opens a dialog with its procedure and carries out the
// queued steps, such as clicks, keys and typed text, while the dialog is up, then hands back its
// result. CurrentPopupPage gives access to the page while it lives and answers null once it is
// closed. ViewPopup paints a canvas whose colours encode their own coordinates, so that a pixel
// read from the view tells which canvas pixel landed there. CategoryPopups works on the groups of
// gallery 4.
TEST_F(Popups, MaterialApplyReportsTheLastChoice) {
  struct Case {
    std::vector<const char*> clicks;
    INT_PTR result;
    int choice;
  };
  const Case cases[] = {
      {{"ok"}, 1, 1},
      {{"@1apply3", "@1apply2", "ok"}, 1, 2},
      {{"@1apply3", "cancel"}, 0, 3},
  };
  for (const Case& c : cases) {
    // 7 is none of the expected choices, so the test sees that the page writes the value itself.
    // Plain OK gives 1, and Cancel still leaves the clicked 3 behind although its result is 0.
    g_materialApplyChoice = 7;
    std::vector<std::function<void(HWND)>> steps;
    for (const char* child : c.clicks) steps.push_back(Click(kHostMaterialApply, child));
    EXPECT_EQ(Run(108, MaterialApplyDialogProc, steps), c.result) << c.clicks.back();
    EXPECT_EQ(g_materialApplyChoice, c.choice) << c.clicks.back();
    EXPECT_EQ(CurrentPopupPage(kHostMaterialApply), nullptr);
  }
}

TEST_F(Popups, TheDialogTakesThePageSizeCentredOverTheMainWindow) {
  RECT dialogRect{}, pageRect{}, main{};
  // The rectangles are read inside a step, because the dialog and its page are gone when Run
  // returns.
  Run(108, MaterialApplyDialogProc, {[&](HWND dialog) {
        GetWindowRect(dialog, &dialogRect);
        GetWindowRect(CurrentPopupPage(kHostMaterialApply)->GetHWND(), &pageRect);
      },
                                      Key(VK_ESCAPE)});
  GetWindowRect(frame->GetHWND(), &main);
  EXPECT_EQ(dialogRect.right - dialogRect.left, pageRect.right - pageRect.left);
  EXPECT_EQ(dialogRect.bottom - dialogRect.top, pageRect.bottom - pageRect.top);
  // One pixel of tolerance covers the halves lost in the integer divisions.
  EXPECT_NEAR((dialogRect.left + dialogRect.right) / 2, (main.left + main.right) / 2, 1);
  EXPECT_NEAR((dialogRect.top + dialogRect.bottom) / 2, (main.top + main.bottom) / 2, 1);
}

TEST_F(Popups, EscapeEndsEveryPopupWithZeroAndEnterDoesNotCloseTheView) {
  EXPECT_EQ(Run(108, MaterialApplyDialogProc, {Key(VK_ESCAPE)}), 0);
  // The step between the two keys proves that the view survived Enter; Esc then ends it.
  EXPECT_EQ(Run(104, ViewDialogProc, {Key(VK_RETURN), [](HWND dialog) { EXPECT_TRUE(IsWindowVisible(dialog)); },
                                      Key(VK_ESCAPE)}),
            0);
  EXPECT_EQ(Run(104, ViewDialogProc, {Click(kHostView, "#Display")}), 0);
}

TEST_F(Popups, AMissingSkinEndsThePopupWithZeroAndALine) {
  // Renaming the skin takes it away for this one run; it is renamed back below so that later
  // popups find it.
  std::filesystem::rename(app->path() / "CntData" / "mat_pop2.cnt", app->path() / "CntData" / "mat_pop2.off");
  DebugCapture debug;
  // No steps are queued, since no page comes up that could take them.
  EXPECT_EQ(Run(108, MaterialApplyDialogProc, {}), 0);
  EXPECT_EQ(debug.LinesStarting("MaterialApplyDialogProc: skin").size(), 1u);
  std::filesystem::rename(app->path() / "CntData" / "mat_pop2.off", app->path() / "CntData" / "mat_pop2.cnt");
}

// The view page over a known canvas: pixel (x, y) is B = x, G = y, R = 77.
class ViewPopup : public Popups {
 protected:
  void SetUp() override {
    Popups::SetUp();
    saved_ = m_oImageDesc.oSceneDesc;
    SceneDesc& s = m_oImageDesc.oSceneDesc;
    // Canvas, content and offsets describe one full 256 x 256 picture, so buffer and content
    // coordinates are the same.
    s.iWidth = s.iHeight = s.iRenderWidth = s.iRenderHeight = 256;
    s.iOffsetX = s.iOffsetY = 0;
    std::snprintf(s.szModelPath, sizeof s.szModelPath, ".\\scenes\\shown.scx");
    uint8_t* pixels = s.pOutBuffer.get();
    ASSERT_NE(pixels, nullptr);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        // Four bytes for each pixel in rows of 256, in the order blue, green, red, alpha.
        uint8_t* p = pixels + (y * 256 + x) * 4;
        p[0] = static_cast<uint8_t>(x);
        p[1] = static_cast<uint8_t>(y);
        p[2] = 77;
        p[3] = 255;
      }
    g_renderValid = 1;
    g_customSizeMode = 0;
    frame->zoom = 1.0f;
    ASSERT_EQ(frame->ShowImage(&m_oImageDesc, 0, 32), 1);  // the main view shows the canvas
  }
  void TearDown() override {
    // The picture is taken off the main view before the saved scene comes back, and the crop band
    // is cleared so that it cannot narrow a later view.
    frame->ShowImage(nullptr, 0, 32);
    m_oImageDesc.oSceneDesc = saved_;
    frame->cropBand = {};
    Popups::TearDown();
  }
  // The colours at the given points of #Display, read from the dialog opened modeless (the
  // modal loop never idles while the main view repaints its picture).
  std::vector<COLORREF> ShownAt(const std::vector<POINT>& points) {
    std::vector<COLORREF> colours;
    HWND dialog = CreateDialogParam(GetResModule(), MAKEINTRESOURCE(104), frame->GetHWND(), ViewDialogProc, 0);
    EXPECT_NE(dialog, nullptr);
    if (!dialog) return colours;
    ShowWindow(dialog, SW_SHOW);
    CPopupPage* page = CurrentPopupPage(kHostView);
    HWND picture = page->GetChildImageHWND(page->GetChildByName("#Display"));
    InvalidateRect(picture, nullptr, TRUE);
    // Paints at once, without waiting for the message loop, so that the pixels read next are those
    // of the picture.
    UpdateWindow(picture);
    for (POINT p : points) colours.push_back(PlatformGetWindowPixel(picture, p.x, p.y));
    DestroyWindow(dialog);
    EXPECT_EQ(CurrentPopupPage(kHostView), nullptr);
    return colours;
  }
  SceneDesc saved_{};
};

TEST_F(ViewPopup, ACropBandShowsExactlyItsPixelsCentred) {
  // A band of 100 x 50 starts at (350, 275) and ends at (449, 324), which centres it in an area of
  // 800 x 600: (800 - 100) / 2 = 350 and (600 - 50) / 2 = 275.
  frame->cropBand = {0, 0, 100, 50};
  std::vector<COLORREF> shown = ShownAt({{350, 275}, {449, 324}, {349, 275}, {450, 324}});
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0], RGB(77, 0, 0));
  // Canvas pixel (99, 49), the last one inside the band, since right and bottom are exclusive.
  EXPECT_EQ(shown[1], RGB(77, 49, 99));
  EXPECT_NE(shown[2], RGB(77, 0, 255));  // nothing of the canvas left of the band
  // This is the colour that canvas pixel (100, 49) would have if the copy ran one column too far.
  EXPECT_NE(shown[3], RGB(77, 49, 100));
}

TEST_F(ViewPopup, WithoutABandTheWholeContentShowsAtOneToOne) {
  // The 256 x 256 content is centred in the same area: (800 - 256) / 2 = 272 and (600 - 256) / 2 =
  // 172. The second point is its last pixel, 255 further on both ways.
  std::vector<COLORREF> shown = ShownAt({{272, 172}, {527, 427}});
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], RGB(77, 0, 0));
  EXPECT_EQ(shown[1], RGB(77, 255, 255));
}

TEST_F(ViewPopup, ACanvasBeyondTheOutputBufferIsNotCopied) {
  m_oImageDesc.oSceneDesc.iWidth = m_oImageDesc.oSceneDesc.iHeight = 2048;  // 16 MB > the buffer
  // The point where the content's first pixel showed in the test before; its colour must not turn
  // up now.
  std::vector<COLORREF> shown = ShownAt({{272, 172}});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0], RGB(77, 0, 0));
}

// Opens gallery 4 as the frame's current page and keeps its group count, so that tests can tell an
// added group from those that were there. GroupName reads a group by number, counted from 1.
class CategoryPopups : public Popups {
 protected:
  void SetUp() override {
    Popups::SetUp();
    frame->currentPage = 4;
    // The gallery pointer is read after loading, and the asserts stop the test before a null
    // gallery is used.
    frame->LoadGallery(4);
    gallery_ = g_pGalleries[4];
    ASSERT_NE(gallery_, nullptr);
    ASSERT_TRUE(gallery_->GetGroupCount(&groups_));
  }
  std::string GroupName(int group, std::string* description = nullptr, int* kind = nullptr) {
    char name[256] = "", desc[256] = "";
    int entries = 0, k = 0;
    gallery_->GetGroup(group, name, desc, &entries, &k);
    if (description) *description = desc;
    if (kind) *kind = k;
    return name;
  }
  CGallery* gallery_ = nullptr;
  int groups_ = 0;
};

TEST_F(CategoryPopups, NewCategoryNeedsANameAndBecomesTheLastUserGroup) {
  bool greyed = false, enabled = false, greyedAgain = false;
  // The OK button is looked up anew for each check through the page that is open at that moment.
  auto okEnabled = [](HWND) {
    CPopupPage* page = CurrentPopupPage(kHostNewCategory);
    return IsWindowEnabled(page->GetChildResponseHWND(page->GetChildByName("ok"))) != 0;
  };
  // One run walks through the button's states: grey at first, enabled after one character, grey
  // again when it is deleted.
  EXPECT_EQ(Run(108, NewCategoryDialogProc,
                {[&](HWND d) { greyed = !okEnabled(d); }, Type("x"), [&](HWND d) { enabled = okEnabled(d); },
                 Key(VK_BACK), [&](HWND d) { greyedAgain = !okEnabled(d); }, Key(VK_RETURN)}),
            0);  // Enter with no name cancels
  EXPECT_TRUE(greyed);
  EXPECT_TRUE(enabled);
  EXPECT_TRUE(greyedAgain);
  int count = 0;
  gallery_->GetGroupCount(&count);
  EXPECT_EQ(count, groups_);
  // Of the 21 characters typed the first 15 remain, which is "Mine " and ten digits.
  EXPECT_EQ(Run(108, NewCategoryDialogProc, {Type("Mine 0123456789ABCDEF"), Key(VK_RETURN)}), 1);
  gallery_->GetGroupCount(&count);
  ASSERT_EQ(count, groups_ + 1);
  int kind = 0;
  // Groups count from 1, so the new total is also the number of the last group.
  EXPECT_EQ(GroupName(count, nullptr, &kind), "Mine 0123456789");  // 15 characters at most
  EXPECT_EQ(kind, 1);
}

TEST_F(CategoryPopups, RenameKeepsTheDescriptionAndAnEmptyNameKeepsTheOldOne) {
  std::string description;
  const std::string before = GroupName(1, &description);
  EXPECT_EQ(RenameGroup(gallery_, 1, ""), 0);
  EXPECT_EQ(GroupName(1), before);
  EXPECT_EQ(RenameGroup(gallery_, 1, "After"), 1);
  std::string after;
  EXPECT_EQ(GroupName(1, &after), "After");
  EXPECT_EQ(after, description);
  // A group number past the end is refused with 0, like the empty name.
  EXPECT_EQ(RenameGroup(gallery_, groups_ + 5, "Nowhere"), 0);
}

TEST_F(CategoryPopups, RenamePageEndsOnceOnEnterOrOkAndCancelEndsWithZero) {
  DebugCapture debug;
  EXPECT_EQ(Run(108, RenameDialogProc, {Type("After"), Key(VK_RETURN)}), 1);
  EXPECT_EQ(Run(108, RenameDialogProc, {Type("After"), Click(kHostRename, "ok")}), 1);
  EXPECT_EQ(Run(108, RenameDialogProc, {Type("Other"), Click(kHostRename, "cancel")}), 0);
  std::string typed;
  // Reads the text from the focused edit field while the page is open; 18 characters were typed.
  EXPECT_EQ(Run(108, RenameDialogProc, {Type("0123456789ABCDEFGH"), [&](HWND) {
                  char text[64] = "";
                  GetWindowText(GetFocus(), text, sizeof text);
                  typed = text;
                },
                                        Key(VK_ESCAPE)}),
            0);
  EXPECT_EQ(typed, "0123456789ABCDE");  // 15 characters at most
}

}  // namespace
