// Controls under a headless display: a parent window that records what its controls tell
// it, and input helpers in client coordinates.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/clipboard.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/gdi_text.h"
#include "platform/system.h"
#include "platform/testing.h"

namespace controls_test {

struct Note {
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  HWND Child(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id, DWORD exStyle = 0);
  // Notifications the parent got: WM_COMMAND codes from control `id`.
  std::vector<UINT> Codes(int id) const;
  std::vector<Note> Notes(UINT msg) const;
  static int Pump();
  static void Click(HWND hwnd, int x, int y);
  static void Key(UINT vk);
  static void Type(const char* text);

  HWND parent_ = nullptr;

 public:
  static std::vector<Note>& Log();
  // Answers the parent gives to owner-draw and keyboard questions.
  static std::function<LRESULT(UINT, WPARAM, LPARAM)>& Answer();
};

}  // namespace controls_test
