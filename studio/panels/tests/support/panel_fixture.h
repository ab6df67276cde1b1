// Panels on a recording main window, headless, on the test clock, with a main frame object
// (no window) behind g_pMainFrame for the drop-downs and the scene flags.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/dialogs.h"
#include "platform/testing.h"
#include "support/debug_capture.h"
#include "support/frame_fixture.h"
#include "support/recording_window.h"

inline const std::string kCntData = std::string(LUMORA_APP_DIR) + "/CntData";

class PanelFixture : public FrameFixture {
 protected:
  PanelFixture() {
    PlatformUseTestClock(TRUE);
    main = std::make_unique<RecordingWindow>();
  }
  ~PanelFixture() override {
    main.reset();
    PlatformUseTestClock(FALSE);
  }

  // Creates the panel's window on the recording main window and shows it.
  template <class Panel>
  HWND Open(Panel& panel, const char* skin, const std::string& folder = kCntData) {
    HWND window = panel.CreatePanel(main->hwnd(), 10, 10, folder.c_str(), skin);
    panel.ShowContent(SW_SHOW);
    Pump();
    return window;
  }

  static void Pump() {
    MSG msg;
    for (int bound = 0; bound < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++bound) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  // Lets the clock run `ticks` periods of the spin timer, one timer message each.
  static void Ticks(int ticks) {
    for (int i = 0; i < ticks; ++i) {
      PlatformAdvanceTestClock(100);
      Pump();
    }
  }

  // The centre of a child in screen coordinates.
  static POINT CentreOf(CContent& panel, int child) {
    RECT r{};
    panel.GetChildRect(child, &r);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(panel.GetHWND(), &p);
    return p;
  }
  // Mouse press on a child, `ticks` timer periods, release: as a user does it.
  static void Hold(CContent& panel, int child, int ticks) {
    POINT p = CentreOf(panel, child);
    // Far from the last click, so that no press counts as a double click.
    PlatformAdvanceTestClock(2000);
    PlatformInjectMouseMove(p.x, p.y);
    PlatformInjectMouseButton(1, TRUE);
    Pump();
    Ticks(ticks);
    PlatformInjectMouseButton(1, FALSE);
    Pump();
  }
  static void ClickOn(CContent& panel, int child) { Hold(panel, child, 0); }

  std::unique_ptr<RecordingWindow> main;
};
