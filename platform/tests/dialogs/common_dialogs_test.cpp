#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/gdi_text.h"
#include "platform/testing.h"
#include "testsupport/temp_dir.h"

namespace {

const bool kHeadless = [] {
  setenv("LUMORA_DISPLAY", "headless", 1);
  return true;
}();

constexpr char kFilter[] = "Images (*.png;*.bmp)\0*.png;*.bmp\0All files\0*.*\0";

std::string Cwd() {
  char dir[1024] = "";
  GetCurrentDirectory(sizeof dir, dir);
  return dir;
}

std::vector<PlatformDialogRecord> LogEntries() {
  std::vector<PlatformDialogRecord> out(PlatformGetDialogLogCount());
  for (UINT i = 0; i < out.size(); ++i) PlatformGetDialogLogEntry(i, &out[i]);
  return out;
}

std::string& TestFolder() {
  static std::string folder = Cwd();
  return folder;
}

void Push(int kind, const char* caption, int result, const char* text, DWORD value = 0) {
  PlatformDialogAnswer answer{kind, caption, result, text, value};
  PlatformPushDialogAnswerEx(&answer);
}

class CommonDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)kHeadless;
    saved_ = Cwd();
    TestFolder();
    PlatformClearDialogAnswers();
    PlatformClearDialogLog();
    for (const char* name : {"a.png", "b.bmp", "notes.txt"}) std::ofstream(dir_.path() / name) << "x";
    std::filesystem::create_directory(dir_.path() / "sub");
    folder_ = dir_.path().string();
  }
  void TearDown() override {
    SetCurrentDirectory(saved_.c_str());
    PlatformClearDialogAnswers();
    PlatformClearDialogLog();
  }
  OPENFILENAME Ofn(DWORD flags) {
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = kFilter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file_;
    ofn.nMaxFile = sizeof file_;
    ofn.lpstrFileTitle = title_;
    ofn.nMaxFileTitle = sizeof title_;
    ofn.lpstrInitialDir = folder_.c_str();
    ofn.lpstrTitle = "Choose Image";
    ofn.Flags = flags;
    file_[0] = '\0';
    return ofn;
  }
  testsupport::TempDir dir_;
  std::string folder_, saved_;
  char file_[512] = "";
  char title_[64] = "";
};

TEST_F(CommonDialogs, OpenTakesTheScriptedNameAndMovesTheCurrentDirectory) {
  Push(PLATFORM_DIALOG_OPENFILE, "Choose Image", IDOK, "b.bmp", 2);
  OPENFILENAME ofn = Ofn(OFN_EXPLORER | OFN_FILEMUSTEXIST);
  ASSERT_TRUE(GetOpenFileName(&ofn));
  std::string expected = std::filesystem::canonical(dir_.path() / "b.bmp").string();
  EXPECT_EQ(std::string(file_), expected);
  EXPECT_STREQ(file_ + ofn.nFileOffset, "b.bmp");
  EXPECT_STREQ(file_ + ofn.nFileExtension, "bmp");
  EXPECT_STREQ(title_, "b.bmp");
  EXPECT_EQ(ofn.nFilterIndex, 2u);
  EXPECT_EQ(std::filesystem::canonical(Cwd()), std::filesystem::canonical(dir_.path()));
  auto log = LogEntries();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0].scripted);
  EXPECT_EQ(log[0].kind, PLATFORM_DIALOG_OPENFILE);
}

TEST_F(CommonDialogs, MissingFilesAndUnansweredDialogsCancel) {
  Push(PLATFORM_DIALOG_OPENFILE, nullptr, IDOK, "nope.png");
  OPENFILENAME ofn = Ofn(OFN_EXPLORER | OFN_FILEMUSTEXIST);
  EXPECT_FALSE(GetOpenFileName(&ofn));
  auto log = LogEntries();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].kind, PLATFORM_DIALOG_MESSAGEBOX);  // the warning the dialog showed
  EXPECT_NE(std::string(log[0].text).find("File not found"), std::string::npos);
  EXPECT_EQ(log[1].result, FALSE);
  EXPECT_EQ(Cwd(), saved_);  // cancelling leaves the current directory alone

  PlatformClearDialogLog();
  EXPECT_FALSE(GetOpenFileName(&ofn));
  ASSERT_EQ(PlatformGetDialogLogCount(), 1u);
  EXPECT_FALSE(LogEntries()[0].scripted);
  OPENFILENAME bad{};
  EXPECT_FALSE(GetOpenFileName(&bad));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
}

TEST_F(CommonDialogs, SaveAsksBeforeReplacingAndAddsTheDefaultExtension) {
  OPENFILENAME ofn = Ofn(OFN_EXPLORER | OFN_OVERWRITEPROMPT);
  ofn.lpstrDefExt = "png";
  Push(PLATFORM_DIALOG_SAVEFILE, nullptr, IDOK, "a");
  Push(PLATFORM_DIALOG_MESSAGEBOX, "Choose Image", IDNO, nullptr);
  EXPECT_FALSE(GetSaveFileName(&ofn));  // not replaced: the dialog stays until it is given up
  Push(PLATFORM_DIALOG_SAVEFILE, nullptr, IDOK, "a");
  Push(PLATFORM_DIALOG_MESSAGEBOX, "Choose Image", IDYES, nullptr);
  ASSERT_TRUE(GetSaveFileName(&ofn));
  EXPECT_STREQ(file_ + ofn.nFileOffset, "a.png");
  Push(PLATFORM_DIALOG_SAVEFILE, nullptr, IDOK, "new.bmp");
  ASSERT_TRUE(GetSaveFileName(&ofn));  // a new file needs no question
  EXPECT_STREQ(file_ + ofn.nFileOffset, "new.bmp");
  char tiny[4];
  ofn.lpstrFile = tiny;
  ofn.nMaxFile = sizeof tiny;
  Push(PLATFORM_DIALOG_SAVEFILE, nullptr, IDOK, "new.bmp");
  EXPECT_FALSE(GetSaveFileName(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
}

// The explorer hook: measures the parent, hears selection changes and asks for the path.
struct HookLog {
  bool initialised = false;
  bool parentHasList = false, parentHasTypeLabel = false;
  std::vector<std::string> paths, names;
};
HookLog& Hooked() {
  static HookLog log;
  return log;
}

UINT_PTR CALLBACK PreviewHook(HWND hook, UINT msg, WPARAM, LPARAM lParam) {
  HWND parent = GetParent(hook);
  if (msg == WM_INITDIALOG) {
    Hooked().initialised = reinterpret_cast<LPOPENFILENAME>(lParam)->lCustData == 77;
    Hooked().parentHasList = GetDlgItem(parent, lst1) != nullptr;
    Hooked().parentHasTypeLabel = GetDlgItem(parent, stc2) != nullptr;
    SetWindowPos(hook, nullptr, 0, 0, 300, 140, SWP_NOMOVE | SWP_NOZORDER);
  }
  if (msg == WM_NOTIFY && reinterpret_cast<LPNMHDR>(lParam)->code == CDN_SELCHANGE) {
    char path[256] = "", name[128] = "";
    if (SendMessage(parent, CDM_GETFILEPATH, sizeof path, reinterpret_cast<LPARAM>(path)) > 0 && *path) {
      SendMessage(parent, CDM_GETSPEC, sizeof name, reinterpret_cast<LPARAM>(name));
      Hooked().paths.push_back(path);
      Hooked().names.push_back(name);
    }
  }
  return 0;
}

std::vector<std::function<void(HWND)>>& OwnerSteps() {
  static std::vector<std::function<void(HWND)>> steps;
  return steps;
}

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && !OwnerSteps().empty()) {
    auto step = OwnerSteps().front();
    OwnerSteps().erase(OwnerSteps().begin());
    step(reinterpret_cast<HWND>(lParam));
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void Tap(UINT vk) {
  PlatformInjectKey(vk, TRUE);
  PlatformInjectKey(vk, FALSE);
}

TEST_F(CommonDialogs, ExplorerHookFollowsTheSelection) {
  WNDCLASS wc{};
  wc.lpfnWndProc = OwnerProc;
  wc.lpszClassName = "FileOwner";
  RegisterClass(&wc);
  HWND owner = CreateWindowEx(0, "FileOwner", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                              nullptr, nullptr, nullptr);
  Hooked() = {};
  OwnerSteps() = {
      [](HWND dialog) {
        SetFocus(GetDlgItem(dialog, lst1));
        Tap(VK_END);  // the last entry: b.bmp
      },
      [](HWND dialog) {
        UpdateWindow(dialog);
        // The dialog has moved the current directory: the picture goes beside the test program.
        std::filesystem::path artefacts = std::filesystem::path(TestFolder()) / "artefacts";
        std::filesystem::create_directories(artefacts);
        EXPECT_TRUE(PlatformWriteWindowPng(dialog, TRUE, (artefacts / "open_dialog.png").c_str()));
        Tap(VK_RETURN);
      },
  };
  OPENFILENAME ofn = Ofn(OFN_EXPLORER | OFN_ENABLEHOOK | OFN_FILEMUSTEXIST);
  ofn.hwndOwner = owner;
  ofn.lpfnHook = PreviewHook;
  ofn.lCustData = 77;
  ASSERT_TRUE(GetOpenFileName(&ofn));
  EXPECT_TRUE(Hooked().initialised);
  EXPECT_TRUE(Hooked().parentHasList);
  EXPECT_TRUE(Hooked().parentHasTypeLabel);
  ASSERT_EQ(Hooked().names.size(), 1u);
  EXPECT_EQ(Hooked().names[0], "b.bmp");
  EXPECT_EQ(std::filesystem::canonical(Hooked().paths[0]), std::filesystem::canonical(dir_.path() / "b.bmp"));
  EXPECT_STREQ(file_ + ofn.nFileOffset, "b.bmp");
  DestroyWindow(owner);
}

UINT_PTR CALLBACK ColourHook(HWND dialog, UINT msg, WPARAM, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    SetWindowPos(dialog, nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return reinterpret_cast<LPCHOOSECOLOR>(lParam)->lCustData;
  }
  return 0;
}

TEST_F(CommonDialogs, ColourDialogReturnsTheScriptedColourAndKeepsCustomColours) {
  COLORREF custom[16] = {};
  custom[3] = RGB(1, 2, 3);
  CHOOSECOLOR cc{sizeof cc, nullptr, nullptr, RGB(255, 255, 255), custom, CC_RGBINIT | CC_ENABLEHOOK | CC_ANYCOLOR, 1,
                 ColourHook, nullptr};
  Push(PLATFORM_DIALOG_COLOR, nullptr, IDOK, nullptr, RGB(12, 34, 56));
  ASSERT_TRUE(ChooseColor(&cc));
  EXPECT_EQ(cc.rgbResult, RGB(12, 34, 56));
  EXPECT_EQ(custom[3], RGB(1, 2, 3));
  cc.rgbResult = RGB(9, 9, 9);
  EXPECT_FALSE(ChooseColor(&cc));  // unanswered
  EXPECT_EQ(cc.rgbResult, RGB(9, 9, 9));
  Push(PLATFORM_DIALOG_COLOR, nullptr, IDCANCEL, nullptr, RGB(1, 1, 1));
  EXPECT_FALSE(ChooseColor(&cc));
}

UINT_PTR CALLBACK FontHook(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  static int inits = 0;
  if (msg == WM_INITDIALOG) ++inits;
  if (msg == WM_COMMAND && HIWORD(wParam) == 2) PostMessage(dialog, WM_COMMAND, IDOK, 0);  // double click: OK
  return 0;
}

TEST_F(CommonDialogs, FontDialogFillsTheLogFontFromTheScript) {
  LOGFONTA lf{};
  lf.lfHeight = -16;
  std::strcpy(lf.lfFaceName, "DejaVu Sans");
  CHOOSEFONT cf{};
  cf.lStructSize = sizeof cf;
  cf.lpLogFont = &lf;
  cf.Flags = CF_SCREENFONTS | CF_TTONLY | CF_INITTOLOGFONTSTRUCT | CF_ENABLEHOOK;
  cf.lpfnHook = FontHook;
  Push(PLATFORM_DIALOG_FONT, nullptr, IDOK, "Liberation Serif", 24);
  ASSERT_TRUE(ChooseFont(&cf));
  EXPECT_STREQ(lf.lfFaceName, "Liberation Serif");
  EXPECT_EQ(cf.iPointSize, 240);
  EXPECT_EQ(lf.lfHeight, -32);
  EXPECT_EQ(cf.nFontType & REGULAR_FONTTYPE, REGULAR_FONTTYPE);
  // An answer naming a face that is not installed cancels and leaves the font as it was.
  Push(PLATFORM_DIALOG_FONT, nullptr, IDOK, "No Such Face", 0);
  EXPECT_FALSE(ChooseFont(&cf));
  EXPECT_STREQ(lf.lfFaceName, "Liberation Serif");
  cf.Flags |= CF_ENABLETEMPLATE;
  cf.lpTemplateName = MAKEINTRESOURCE(1543);
  EXPECT_FALSE(ChooseFont(&cf));  // no such template in this program
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_FINDRESFAILURE));
}

}  // namespace
