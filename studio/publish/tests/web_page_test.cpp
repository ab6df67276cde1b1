// The web page on its real skin: the button state table, image limits, thumbnails, the
// delay box and Preview of the written page.
#include "publish/web_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "imaging/image.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/testing.h"
#include "scene/scene_globals.h"
#include "shell/shell_globals.h"
#include "testsupport/headless_session.h"
#include "testsupport/recording_opener.h"
#include "testsupport/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The window procedure is a plain function without access to the fixture, so the page and the next
// path reach it through these globals.
CWebPage* g_page = nullptr;
std::string g_nextImage;

// Stands in for the web dialog: Add takes the next prepared image.
LRESULT CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The whole of wParam is compared, since this command number does not fit into the low word that
  // ordinary control ids use.
  if (msg == WM_COMMAND && static_cast<unsigned>(wParam) == 0x10000580u && g_page) {
    g_page->SetListReady(g_page->AddImage(g_nextImage.c_str(), "png") ? TRUE : TRUE);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

class WebPageTest : public testing::Test {
 protected:
  void SetUp() override {
    testsupport::UseHeadlessSession();
    char old[4096] = {};
    GetCurrentDirectory(sizeof old, old);
    old_ = old;
    oldApp_ = g_appFolder;
    SetCurrentDirectory(LUMORA_APP_DIR);
    // A window class can be registered under one name only once per process, so the static keeps
    // the result for the later tests.
    static bool registered = [] {
      WNDCLASS wc = {};
      wc.lpfnWndProc = DialogProc;
      wc.lpszClassName = "WebDialogStandIn";
      return RegisterClass(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    dialog_ = CreateWindowEx(0, "WebDialogStandIn", "", WS_POPUP | WS_VISIBLE, 0, 0, 540, 340, nullptr, nullptr,
                             nullptr, nullptr);
    // g_page is set before Create, so a command sent during creation already finds its page.
    page_ = g_page = new CWebPage;
    ASSERT_TRUE(page_->Create(dialog_, 0, 0, "CntData", "Web.cnt"));
    page_->ShowContent(SW_SHOW);
    fs::create_directories(dir_ / "System/WebTemp");
    std::snprintf(g_appFolder, sizeof g_appFolder, "%s", dir_.str().c_str());
    SetCurrentDirectory(dir_.str().c_str());
    PlatformClearDialogLog();
  }
  void TearDown() override {
    page_->Close();
    delete page_;
    // Cleared before the dialog is destroyed, because DialogProc still receives messages while its
    // window goes down and must not reach the deleted page.
    g_page = nullptr;
    DestroyWindow(dialog_);
    SetCurrentDirectory(old_.c_str());
    std::snprintf(g_appFolder, sizeof g_appFolder, "%s", oldApp_.c_str());
  }
  std::string Picture(const std::string& name, int w, int h) {
    // Four bytes per pixel, all of the same value. Widening before the multiplication keeps the
    // product out of int arithmetic.
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4, 200);
    imaging::Image* image = imaging::CreateImage(w, h, "BGRA", pixels.data());
    const std::string path = (dir_ / name).string();
    EXPECT_TRUE(imaging::WriteImage(image, path.c_str()));
    imaging::DestroyImage(image);
    return path;
  }
  // Takes the same way as a user: the click makes the page send its command to the dialog, and
  // DialogProc answers with AddImage for this path. The tests read the result straight after the
  // call.
  void Add(const std::string& path) {
    g_nextImage = path;
    page_->ChildClick(page_->Id(CWebPage::kAdd), "");
  }
  bool Enabled(int row) { return IsWindowEnabled(page_->GetChildResponseHWND(page_->Id(row))) != FALSE; }

  testsupport::TempDir dir_;
  std::string old_, oldApp_;
  HWND dialog_ = nullptr;
  CWebPage* page_ = nullptr;
};

TEST_F(WebPageTest, SwapOnMouseOverTakesTwoImagesAndPreviewsOnlyWithTwo) {
  for (int row = 0; row < CWebPage::kRows; ++row) EXPECT_GE(page_->Id(row), 0) << page_->RowName(row);
  EXPECT_EQ(page_->stateByte(), 0x20);
  page_->ChooseEffect(1);
  // Choosing the effect alone changes the byte from 0x20 to 0xa0. The first image gives 0xa8 and
  // the second 0x9e, where Preview becomes available.
  EXPECT_EQ(page_->stateByte(), 0xa0);
  Add(Picture("a.png", 10, 10));
  EXPECT_EQ(page_->stateByte(), 0xa8);
  EXPECT_FALSE(Enabled(CWebPage::kPreview)) << "one image cannot be swapped";
  Add(Picture("b.png", 10, 10));
  EXPECT_EQ(page_->stateByte(), 0x9e);
  EXPECT_TRUE(Enabled(CWebPage::kPreview));
  EXPECT_EQ(PlatformGetDialogLogCount(), 0u);
  Add(Picture("c.png", 10, 10));
  EXPECT_EQ(PlatformGetDialogLogCount(), 1u) << "a third image is refused with a message";
  // The message alone would not show that the list was left as it was, so the rows are counted
  // too.
  EXPECT_EQ(SendMessage(page_->imageList(), LB_GETCOUNT, 0, 0), 2);
}

TEST_F(WebPageTest, ASlideshowOfOneCanBePreviewedOnlyAfterARemoval) {
  page_->ChooseEffect(4);
  Add(Picture("a.png", 10, 10));
  EXPECT_EQ(page_->stateByte(), 0x68);
  EXPECT_FALSE(Enabled(CWebPage::kPreview));
  Add(Picture("b.png", 10, 10));
  // Two images less one leaves one, the same count as at 0x68 above. Only the removal makes the
  // difference and gives 0x6e.
  page_->ChildClick(page_->Id(CWebPage::kRemove), "");
  EXPECT_EQ(page_->stateByte(), 0x6e);
  EXPECT_TRUE(Enabled(CWebPage::kPreview));
}

TEST_F(WebPageTest, ThumbnailsKeepSmallPicturesAndFitLargeOnesIn63) {
  struct Case {
    int w, h, shownW, shownH;
  };
  // The longer side is brought to 63 and the other is rounded down: 200x100 gives 100 * 63 / 200 =
  // 31.5, so 31, and 50x300 gives 10.5, so 10. A picture of 40x20 already fits and is not
  // enlarged.
  for (const Case& c : {Case{40, 20, 40, 20}, Case{200, 100, 63, 31}, Case{50, 300, 10, 63}}) {
    page_->ChooseEffect(0);
    Add(Picture("p" + std::to_string(c.w) + ".png", c.w, c.h));
    EXPECT_EQ(page_->thumbnailSize().cx, c.shownW) << c.w << "x" << c.h;
    EXPECT_EQ(page_->thumbnailSize().cy, c.shownH) << c.w << "x" << c.h;
  }
}

TEST_F(WebPageTest, TheDelayBoxTakesDigitsAndAtLeastATenth) {
  HWND edit = page_->delayEdit();
  // The box is enabled by hand because no effect has been chosen in this test.
  EnableWindow(edit, TRUE);
  SetFocus(edit);
  // The a and the x are dropped while the digits and the point stay, which leaves 0.05.
  for (char c : std::string("a0.x05")) SendMessage(edit, WM_CHAR, static_cast<unsigned char>(c), 0);
  char text[16] = {};
  GetWindowText(edit, text, sizeof text);
  EXPECT_STREQ(text, "0.05") << "letters cannot be typed";
  // The lower limit is applied on Enter and not during typing; otherwise 0.05 could not have stood
  // in the box above.
  SendMessage(edit, WM_CHAR, '\r', 0);
  GetWindowText(edit, text, sizeof text);
  EXPECT_STREQ(text, "0.1");
}

TEST_F(WebPageTest, PreviewWritesThePageShowsItsHtmlAndOpensIt) {
  page_->ChooseEffect(0);
  for (const char* name : {"a.png", "b.png", "c.png"}) Add(Picture(name, 12, 12));
  // The recorder has to be in place before the click, since Preview opens the page at once.
  testsupport::RecordingOpener opener(dir_);
  page_->ChildClick(page_->Id(CWebPage::kPreview), "");
  const auto calls = opener.Calls(1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(fs::path(calls[0].back()), dir_ / "System/WebTemp/script.htm");
  for (const char* name : {"a.png", "b.png", "c.png"}) EXPECT_TRUE(fs::exists(dir_ / "System/WebTemp" / name));
  const int length = GetWindowTextLength(page_->htmlEdit());
  // GetWindowTextLength leaves out the closing zero, so both the buffer and the size passed to
  // GetWindowText need one more.
  std::string html(static_cast<size_t>(length) + 1, '\0');
  GetWindowText(page_->htmlEdit(), html.data(), length + 1);
  EXPECT_NE(html.find("c.png"), std::string::npos) << "the HTML edit shows the written page";
  if (const char* shots = std::getenv("LUMORA_SHOTS")) {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    PlatformWriteWindowPng(page_->GetHWND(), TRUE, (std::string(shots) + "/web-page.png").c_str());
  }
}

}  // namespace
