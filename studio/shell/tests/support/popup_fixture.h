// Popups run modally, driven with injected clicks and keys: each idle moment of the modal
// loop runs the next step. The owner is a test window, or the main window for popups the
// studio opens itself.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/controls.h"
#include "platform/testing.h"
#include "shell/popup_pages.h"
#include "support/studio_window.h"

class Popups : public StudioWindow {
 protected:
  using Step = std::function<void(HWND)>;

  void SetUp() override {
    StudioWindow::SetUp();
    WNDCLASS wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "PopupOwner";
    RegisterClass(&wc);
    owner_ = CreateWindowEx(0, "PopupOwner", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    Steps().clear();
    if (mainProc_ && frame) SetWindowLongPtr(frame->GetHWND(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(mainProc_));
    mainProc_ = nullptr;
    DestroyWindow(owner_);
    StudioWindow::TearDown();
  }
  INT_PTR Run(int templateId, DLGPROC host, std::vector<Step> steps) {
    Steps() = std::move(steps);
    INT_PTR result = DialogBoxParam(GetResModule(), MAKEINTRESOURCE(templateId), owner_, host, 0);
    EXPECT_TRUE(Steps().empty()) << Steps().size() << " steps not run";
    return result;
  }
  // The steps for the next popup the studio opens over its main window.
  void DriveMainWindow(std::vector<Step> steps) {
    Steps() = std::move(steps);
    if (!mainProc_)
      mainProc_ = reinterpret_cast<WNDPROC>(
          SetWindowLongPtr(frame->GetHWND(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MainProc)));
  }
  // A click in the middle of a page child, as the user makes it.
  static Step Click(PopupHostKind kind, const char* child) {
    return [kind, child](HWND) {
      CPopupPage* page = CurrentPopupPage(kind);
      ASSERT_NE(page, nullptr);
      RECT r{};
      GetWindowRect(page->GetChildResponseHWND(page->GetChildByName(child)), &r);
      PlatformInjectClick((r.left + r.right) / 2, (r.top + r.bottom) / 2, 1);
    };
  }
  static Step Key(UINT vk) {
    return [vk](HWND) {
      PlatformInjectKey(vk, TRUE);
      PlatformInjectKey(vk, FALSE);
    };
  }
  static Step Type(const char* text) {
    return [text](HWND) { PlatformInjectChars(text); };
  }
  static bool Enabled(PopupHostKind kind, const char* child) {
    CPopupPage* page = CurrentPopupPage(kind);
    return page && IsWindowEnabled(page->GetChildResponseHWND(page->GetChildByName(child))) != 0;
  }

  HWND owner_ = nullptr;

 private:
  static std::vector<Step>& Steps() {
    static std::vector<Step> steps;
    return steps;
  }
  static bool RunStep(HWND owner, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_ENTERIDLE || wParam != MSGF_DIALOGBOX || Steps().empty()) return false;
    Step step = Steps().front();
    Steps().erase(Steps().begin());
    step(reinterpret_cast<HWND>(lParam));
    // A step that only looks must not let the idle loop take the dialog for unanswered.
    if (!Steps().empty()) PostMessage(owner, WM_NULL, 0, 0);
    return true;
  }
  static LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    RunStep(hwnd, msg, wParam, lParam);
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  static LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (RunStep(hwnd, msg, wParam, lParam)) return 0;
    return CallWindowProc(mainProc_, hwnd, msg, wParam, lParam);
  }

  static inline WNDPROC mainProc_ = nullptr;
};
