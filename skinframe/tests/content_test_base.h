// A content subclass that exposes its children and records the operations it receives.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "skin_fixture.h"
#include "skinframe/content.h"

namespace skin_test {

class TestContent : public CContent {
 public:
  const CCntLink& Child(int i) const { return children[i]; }
  HRGN Region() const { return region; }
  std::vector<std::string> log;
  UINT paintOverride = 0;
  int destroyAtChild = -1;

  int AdditionalDrawing() override { return Note("AdditionalDrawing"); }
  unsigned long BeforeProc(HWND wnd, UINT msg, WPARAM, LPARAM) override {
    if (IsInput(msg)) Note("BeforeProc " + std::to_string(msg));
    if (msg != paintOverride || msg == 0) return 0;
    // Taking the paint over means painting (here: nothing) and validating.
    ValidateRect(wnd, nullptr);
    return 1;
  }
  int Click() override { return Note("Click"); }
  int MouseDown(short b, short x, short y) override { return Note(Args("MouseDown", b, x, y)); }
  int MouseUp(short b, short x, short y) override { return Note(Args("MouseUp", b, x, y)); }
  int MouseMove(short, short x, short y) override { return Note(Args("MouseMove", 0, x, y)); }
  int ContentLoadCallBack(int index, const char* name) override {
    if (index == destroyAtChild) DestroyWindow(GetHWND());
    return Note("Load " + std::to_string(index) + " " + name);
  }

 private:
  static bool IsInput(UINT msg) { return msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST; }
  static std::string Args(const char* op, int a, int x, int y) {
    return std::string(op) + " " + std::to_string(a) + " " + std::to_string(x) + "," + std::to_string(y);
  }
  int Note(const std::string& entry) {
    log.push_back(entry);
    return 1;
  }
};

class ContentTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("LUMORA_DISPLAY", "headless", 0); }
  void SetUp() override { PlatformClearDialogLog(); }
  // Loads the skin written into the folder; the error code, or -1 when it loaded.
  int LoadCode(TestContent& content, DWORD regionMode = CNT_REGION_NONE, const char* ext = ".bmp") {
    try {
      content.Create(nullptr, 10, 10, WS_POPUP, dir_.str().c_str(), "Test.cnt", dir_.str().c_str(), ext,
                     regionMode);
    } catch (const CContentError& error) {
      return error.m_code;
    }
    return -1;
  }

  testsupport::TempDir dir_;
};

}  // namespace skin_test
