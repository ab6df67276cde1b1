// Popups driven as the user drives them: each idle moment of a modal loop runs the next step
// (a click in a page child, keys, typed text or a look), whichever window owns the dialog.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/controls.h"
#include "platform/testing.h"
#include "shell/popup_pages.h"
#include "support/studio_window.h"

using PopupStep = std::function<void(HWND)>;

class Popups : public StudioWindow {
 protected:
  using Step = PopupStep;

  void SetUp() override {
    StudioWindow::SetUp();
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "PopupOwner";
    RegisterClass(&wc);
    owner_ = CreateWindowEx(0, "PopupOwner", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    WatchIdle(owner_);
    WatchIdle(frame->GetHWND());
  }
  void TearDown() override {
    Steps().clear();
    if (frame) UnwatchIdle(frame->GetHWND());
    DestroyWindow(owner_);
    StudioWindow::TearDown();
  }
  // Runs the dialog of the template with the steps; the owner is a window of its own.
  INT_PTR Run(int templateId, DLGPROC host, std::vector<PopupStep> steps) {
    Steps() = std::move(steps);
    INT_PTR result = DialogBoxParam(GetResModule(), MAKEINTRESOURCE(templateId), owner_, host, 0);
    EXPECT_TRUE(Steps().empty()) << Steps().size() << " steps not run";
    return result;
  }
  // The steps of the next popup the studio opens itself (its owner is the main window).
  static void Then(std::vector<PopupStep> steps) { Steps() = std::move(steps); }
  static void DriveMainWindow(std::vector<PopupStep> steps) { Then(std::move(steps)); }
  static bool AllStepsRun() { return Steps().empty(); }

  // A click in the middle of a page child, as the user makes it.
  static PopupStep Click(PopupHostKind kind, const char* child) {
    return [kind, child](HWND) {
      CPopupPage* page = CurrentPopupPage(kind);
      ASSERT_NE(page, nullptr);
      RECT r{};
      GetWindowRect(page->GetChildResponseHWND(page->GetChildByName(child)), &r);
      PlatformInjectClick((r.left + r.right) / 2, (r.top + r.bottom) / 2, 1);
    };
  }
  static PopupStep Key(UINT vk) {
    return [vk](HWND) {
      PlatformInjectKey(vk, TRUE);
      PlatformInjectKey(vk, FALSE);
    };
  }
  static PopupStep Type(const char* text) {
    return [text](HWND) { PlatformInjectChars(text); };
  }

  static bool Enabled(PopupHostKind kind, const char* child) {
    CPopupPage* page = CurrentPopupPage(kind);
    return page && IsWindowEnabled(page->GetChildResponseHWND(page->GetChildByName(child))) != 0;
  }

  HWND owner_ = nullptr;

 private:
  static std::vector<PopupStep>& Steps() {
    static std::vector<PopupStep> steps;
    return steps;
  }
  static constexpr char kOldProc[] = "LumoraIdleOldProc";
  static LRESULT CALLBACK IdleProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto old = reinterpret_cast<WNDPROC>(GetProp(hwnd, kOldProc));
    // Only a popup page's dialog takes steps; a message box it opens closes on its own.
    if (msg == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && !Steps().empty() &&
        IsPopupDialog(reinterpret_cast<HWND>(lParam))) {
      auto step = Steps().front();
      Steps().erase(Steps().begin());
      step(reinterpret_cast<HWND>(lParam));
      // A step that only looks must not let the idle loop take the dialog for unanswered.
      if (!Steps().empty()) PostMessage(hwnd, WM_NULL, 0, 0);
    }
    return CallWindowProc(old, hwnd, msg, wParam, lParam);
  }
  static bool IsPopupDialog(HWND dialog) {
    for (int kind = 0; kind < kPopupHostCount; ++kind) {
      CPopupPage* page = CurrentPopupPage(static_cast<PopupHostKind>(kind));
      if (page && page->dialog() == dialog) return true;
    }
    return false;
  }
  static void WatchIdle(HWND window) {
    if (!window || GetProp(window, kOldProc)) return;
    SetProp(window, kOldProc, reinterpret_cast<HANDLE>(GetWindowLongPtr(window, GWLP_WNDPROC)));
    SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(IdleProc));
  }
  static void UnwatchIdle(HWND window) {
    if (!IsWindow(window) || !GetProp(window, kOldProc)) return;
    SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetProp(window, kOldProc)));
    RemoveProp(window, kOldProc);
  }
};
