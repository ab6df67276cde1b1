// A gallery browser in this process, headless, on the real skin, over a private copy of the
// program folder, with a recording parent window in place of the main window.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gallery/gallery.h"
#include "gallery/gallery_browser.h"
#include "gallery/user_library.h"
#include "imaging/image.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/testing.h"
#include "platform/windowing.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"
#include "testsupport/app_copy.h"
#include "support/app_path.h"
#include "testsupport/headless_session.h"

// One entry of a test gallery: a group's kind and its entries' files; thumbnails are made.
struct TestEntry {
  std::string desc;
  std::string file;
  std::string icon;
};
struct TestGroup {
  std::string name;
  int kind;
  std::vector<TestEntry> entries;
};

class BrowserTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    testsupport::UseHeadlessSession();
    app = new testsupport::AppCopy();
    SetCurrentDirectory(app->str().c_str());
    std::snprintf(g_appFolder, sizeof g_appFolder, "%s", app->str().c_str());
    g_resLibrary.Load((app->str() + "/Q7LStudioRes.so").c_str());
    WNDCLASS wc{};
    wc.lpfnWndProc = &BrowserTest::RecordProc;
    wc.lpszClassName = "BrowserTestParent";
    RegisterClass(&wc);
  }
  static void TearDownTestSuite() {
    delete app;
    app = nullptr;
  }
  void SetUp() override {
    PlatformClearDialogAnswers();
    commands().clear();
    parent = CreateWindowEx(0, "BrowserTestParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr,
                            nullptr, nullptr);
  }
  void TearDown() override {
    if (browser) {
      browser->Close();
      delete browser;
    }
    for (CGallery*& gallery : g_pGalleries) {
      delete gallery;
      gallery = nullptr;
    }
    DestroyWindow(parent);
    Pump();
  }

  static LRESULT CALLBACK RecordProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND && (wParam & 0x10000000)) commands().push_back({static_cast<int>(wParam), lParam});
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  struct Command {
    int id;
    LPARAM value;
  };
  static std::vector<Command>& commands() {
    static std::vector<Command> list;
    return list;
  }

  static void Pump() {
    MSG msg;
    for (int bound = 0; bound < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++bound) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }

  // A one-colour thumbnail (frames of colours in turn) of the given size.
  static void WriteThumbnail(const std::string& relative, int width, int height, std::vector<DWORD> colours) {
    std::filesystem::path path = AppPath(app->path(), relative);
    std::filesystem::create_directories(path.parent_path());
    imaging::Image* list = nullptr;
    for (DWORD colour : colours) {
      std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
      for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = colour & 0xFF;
        pixels[i + 1] = (colour >> 8) & 0xFF;
        pixels[i + 2] = (colour >> 16) & 0xFF;
        pixels[i + 3] = 0xFF;
      }
      imaging::Image* frame = imaging::CreateImage(width, height, "BGRA", pixels.data());
      imaging::SetDelay(frame, 10);
      if (list) imaging::AppendFrame(list, frame);
      else list = frame;
    }
    ASSERT_TRUE(imaging::WriteImage(list, path.string().c_str())) << imaging::LastError();
    imaging::DestroyImages(list);
  }
  static void WriteFile(const std::string& relative, const std::string& content) {
    std::filesystem::path path = AppPath(app->path(), relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  static bool Exists(const std::string& relative) {
    return std::filesystem::exists(AppPath(app->path(), relative));
  }

  // Writes the page's gallery file with its entries' files and thumbnails and reads it.
  static CGallery* MakeGallery(int page, const std::vector<TestGroup>& groups, bool thumbnails = true) {
    std::string cfg = std::string("System\\") + "Page" + std::to_string(page) + ".cfg";
    auto* gallery = new CGallery;
    gallery->SetInfo("test", "");
    int colour = 0x203040;
    for (const TestGroup& group : groups) {
      int kind = group.kind;
      gallery->AddGroup(group.name.c_str(), "", kind);
      int number = 0;
      gallery->GetGroupCount(&number);
      for (const TestEntry& entry : group.entries) {
        gallery->AddEntry(number, entry.desc.c_str(), entry.file.c_str(), entry.icon.c_str(), "test");
        if (entry.file.find("..") == std::string::npos && entry.file.find(':') == std::string::npos &&
            entry.file[0] != '\\')
          WriteFile(entry.file, "item " + entry.desc);
        if (thumbnails && entry.icon.find("..") == std::string::npos) WriteThumbnail(entry.icon, 50, 50, {DWORD(colour)});
        colour += 0x000811;
      }
    }
    std::string path = app->str() + "\\" + cfg;
    gallery->Write(path.c_str());
    delete g_pGalleries[page];
    g_pGalleries[page] = new CGallery;
    g_pGalleries[page]->Read(path.c_str());
    delete gallery;
    return g_pGalleries[page];
  }
  // n entries of a group with files "<folder>\<prefix>k.scx" and icons "system\<folder>\<prefix>k.gif".
  static std::vector<TestEntry> Entries(int n, const std::string& prefix, const std::string& folder = "scenes") {
    std::vector<TestEntry> entries;
    for (int k = 1; k <= n; ++k) {
      std::string name = prefix + std::to_string(k);
      entries.push_back({name, folder + "\\" + name + ".scx", "system\\" + folder + "\\" + name + ".gif"});
    }
    return entries;
  }

  // Makes and binds the browser of a page as the main frame does.
  void Bind(int page, BOOL makeList = 1, BOOL makeMenu = 1) {
    browser = new CGalleryBrowser;
    ASSERT_NE(browser->Create(parent, 0, 0, "CntData", "Gallery.cnt"), nullptr);
    browser->Init(0);
    browser->LoadGallery(page, "Title", 0, makeList, makeMenu);
    browser->ShowContent(SW_SHOW);
    Pump();
  }
  // The category list's choice of a row, as a click in the list sends it.
  void ChooseGroup(int row) {
    HWND list = browser->GetGroupList();
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    SendMessage(browser->GetHWND(), WM_COMMAND, MAKEWPARAM(10, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  }
  void Menu(int id) { SendMessage(browser->GetHWND(), WM_COMMAND, static_cast<WPARAM>(id), 0); }
  bool Enabled(HMENU menu, int id) { return !(GetMenuState(menu, static_cast<UINT>(id), MF_BYCOMMAND) & MF_GRAYED); }
  bool ChildEnabled(int index) { return IsWindowEnabled(browser->GetChildResponseHWND(index)) != 0; }
  std::vector<Command> Sent(int id) {
    std::vector<Command> sent;
    for (const Command& c : commands())
      if (c.id == id) sent.push_back(c);
    return sent;
  }

  static testsupport::AppCopy* app;
  HWND parent = nullptr;
  CGalleryBrowser* browser = nullptr;
};

inline testsupport::AppCopy* BrowserTest::app = nullptr;
