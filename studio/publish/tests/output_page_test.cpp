// The GIF output page on its real skin: what it tells the main window, and what Export
// writes into the web project.
#include "publish/output_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "owner_window.h"
#include "platform/files.h"
#include "platform/testing.h"
#include "publish/web_project_file.h"
#include "scene/scene_globals.h"
#include "support/engine_double.h"
#include "testsupport/headless_session.h"
#include "testsupport/temp_dir.h"

namespace {

using bar_test::CommandIds;
using bar_test::Commands;

namespace fs = std::filesystem;

// Hosts the page in a popup that the main window owns. Commands() gathers what the page sends, so
// a test clears it just before the action it measures.
class OutputPageTest : public testing::Test {
 protected:
  void SetUp() override {
    testsupport::UseHeadlessSession();
    GetCurrentDirectory(sizeof saved_, saved_);
    SetCurrentDirectory(LUMORA_APP_DIR);
    main_ = bar_test::MakeOwner();
    ASSERT_TRUE(main_);
    dialog_ = CreateWindowEx(0, "PlayerBarOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, main_, nullptr, nullptr, nullptr);
    // Cleared here so that initial_ holds what Create and ShowContent send and nothing from an
    // earlier test.
    Commands().clear();
    page_ = new COutputPage;
    ASSERT_TRUE(page_->Create(dialog_));
    page_->ShowContent(SW_SHOW);
    initial_ = Commands();
    // The folder changes only after the page is up: creation runs with the application folder as
    // current, and relative paths used later land in the temporary folder.
    SetCurrentDirectory(dir_.str().c_str());
  }
  void TearDown() override {
    // Teardown runs from the inside out: the page, then the dialog it sits in, then the main
    // window that owns the dialog.
    page_->Close();
    delete page_;
    DestroyWindow(dialog_);
    DestroyWindow(main_);
    // The web project is global, so its chunks and mode would otherwise reach the next test.
    g_webProject.Clear();
    g_webProject.SetMode(false);
    SetCurrentDirectory(saved_);
  }
  void Click(int row) { page_->ChildClick(page_->Id(row), ""); }
  // Leaves exactly one of the three range buttons down before the click, so the handler finds the
  // group as a real press would leave it.
  void Press(int row) {
    for (int r : {COutputPage::kRange1, COutputPage::kRange2, COutputPage::kRange3})
      page_->SetChildButtonState(page_->Id(r), r == row);
    Click(row);
  }

  testsupport::TempDir dir_;
  char saved_[4096] = {};
  HWND main_ = nullptr, dialog_ = nullptr;
  COutputPage* page_ = nullptr;
  std::vector<bar_test::Command> initial_;
};

TEST_F(OutputPageTest, StartsWith256ColoursAndAllFramesToldToTheMainWindow) {
  EXPECT_EQ(initial_, (std::vector<bar_test::Command>{{0x10000557, 0}, {0x10000558, 0}}));
  EXPECT_STREQ(page_->colorText(), "256");
  EXPECT_STREQ(page_->sizeText(), "0");
  for (int row = 0; row < COutputPage::kRows; ++row) EXPECT_GE(page_->Id(row), 0) << page_->RowName(row);
  EXPECT_FALSE(IsWindowEnabled(page_->Edit(0)));
  EXPECT_FALSE(IsWindowEnabled(page_->Edit(1)));
  // Runs only when LUMORA_SHOTS names a folder. Queued messages are dispatched first so that
  // pending painting is in the picture.
  if (const char* shots = std::getenv("LUMORA_SHOTS")) {
    UpdateWindow(page_->GetHWND());
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    PlatformWriteWindowPng(page_->GetHWND(), TRUE, (std::string(shots) + "/output-page.png").c_str());
  }
}

TEST_F(OutputPageTest, TheFrameChoicesSendTheirCommands) {
  // The second argument is the value and the third its maximum: the range becomes 1 to 12, and
  // those two values return in the commands below.
  page_->SetParameter(0x10000467, 1, 12, 1, 1);
  page_->SetParameter(0x10000468, 12, 12, 1, 1);
  Commands().clear();
  Press(COutputPage::kRange3);
  // The comparison includes the order: both limits go out before 0x1000055a.
  EXPECT_EQ(Commands(), (std::vector<bar_test::Command>{{0x1000055b, 1}, {0x1000055c, 12}, {0x1000055a, 0}}));
  EXPECT_TRUE(IsWindowEnabled(page_->Edit(0)));
  Commands().clear();
  Press(COutputPage::kRange2);
  EXPECT_EQ(CommandIds(), std::vector<int>{0x10000559});
  EXPECT_FALSE(IsWindowEnabled(page_->Edit(1)));
  Commands().clear();
  // ChildClick does not set the button itself here, so the state is set first; the command then
  // carries that 1.
  page_->SetChildButtonState(page_->Id(COutputPage::kLoop), 1);
  Click(COutputPage::kLoop);
  EXPECT_EQ(Commands(), (std::vector<bar_test::Command>{{0x1000057b, 1}}));
}

TEST_F(OutputPageTest, ASpinAtTheMaximumChangesNothing) {
  // Value and maximum are both 5, so the first spin click must leave 5 and the second must lower
  // it to 4.
  page_->SetParameter(0x10000467, 5, 5, 1, 1);
  Press(COutputPage::kRange3);
  Commands().clear();
  Click(COutputPage::kRange3a1);
  EXPECT_EQ(page_->Range(0).value, 5);
  Click(COutputPage::kRange3a2);
  EXPECT_EQ(page_->Range(0).value, 4);
}

TEST_F(OutputPageTest, AColourChoiceShowsItsCountAndClearsTheSize) {
  // A size other than zero is needed first, or the "0" expected below would prove nothing.
  page_->SetEstimateText("12.34");
  HWND list = page_->colorList().list();
  Click(COutputPage::kColor1);
  EXPECT_TRUE(page_->colorList().IsOpen());
  Commands().clear();
  // LB_SETCURSEL sends no notification to the parent, so the test sends LBN_SELCHANGE itself.
  SendMessage(list, LB_SETCURSEL, 3, 0);
  SendMessage(page_->GetHWND(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  EXPECT_STREQ(page_->colorText(), " 64");
  EXPECT_STREQ(page_->sizeText(), "0");
  // The command carries the list index 3, not the count 64, just as the initial 256 is told as
  // index 0.
  EXPECT_EQ(Commands(), (std::vector<bar_test::Command>{{0x10000557, 3}}));
  EXPECT_FALSE(page_->colorList().IsOpen());
}

TEST_F(OutputPageTest, ExportWithoutAWebProjectWritesNoStrayGif) {
  engine_double::Calls().clear();
  Click(COutputPage::kExport);
  EXPECT_EQ(m_oImageDesc.oOutputDesc.iOutputKind, 3);
  // O.gif is what an empty project name followed by the export ending would give.
  EXPECT_FALSE(fs::exists(dir_ / "O.gif"));
  EXPECT_TRUE(engine_double::Calls().empty()) << "nothing is rendered for no project";
}

TEST_F(OutputPageTest, ExportNamesTheGifBesideTheWebProjectAndFillsTheChunks) {
  g_webProject.SetMode(true);
  g_webProject.Clear();
  VpaGifChunk gif = {};
  CWebProjectFile::InitGifChunk(&gif);
  std::snprintf(gif.picturePath, sizeof gif.picturePath, "WebProject\\logo#3.gif");
  g_webProject.AddChunk(&gif);
  VpaOptionChunk options = {};
  g_webProject.AddChunk(CWebProjectFile::InitOptionChunk(&options));
  g_webProject.UpdateHeader();
  g_webProject.SetName("C:\\x\\WebProject\\logo#3.vpa");
  // 0x11 holds two flags, 0x01 and 0x10. They are split between the optimise and loop fields
  // below, and loop keeps the value 0x10 instead of becoming 1.
  m_oImageDesc.oOutputDesc.iGifOptions = 0x11;
  m_oImageDesc.oOutputDesc.iGifColors = 64;

  Click(COutputPage::kExport);

  VpaGifChunk read = {};
  // GetChunk finds a chunk by its tag, so the receiving record must be initialised before the
  // call.
  CWebProjectFile::InitGifChunk(&read);
  ASSERT_EQ(g_webProject.GetChunk(&read), 1);
  // The stem logo#3 gains an O before the extension, and the path starts at WebProject although
  // the project name began with C:\x.
  EXPECT_STREQ(read.gifPath, "WebProject\\logo#3O.gif");
  EXPECT_STREQ(read.picturePath, "WebProject\\logo#3.gif");
  VpaOptionChunk readOptions = {};
  CWebProjectFile::InitOptionChunk(&readOptions);
  ASSERT_EQ(g_webProject.GetChunk(&readOptions), 1);
  EXPECT_EQ(readOptions.optimise, 1);
  EXPECT_EQ(readOptions.loop, 0x10);
  EXPECT_EQ(readOptions.colorCount, 64);
}

}  // namespace
