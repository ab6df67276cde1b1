// A top-level window standing in for the main window: it records every WM_COMMAND it gets.
#pragma once

#include <vector>

#include "platform/windowing.h"

// Keeps both parameters at full width. The equality operator lets tests compare whole command
// lists.
struct Command {
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Command& other) const { return wParam == other.wParam && lParam == other.lParam; }
};

// The window stores this object's address, so the object must stay in place for as long as the
// window lives.
class RecordingWindow {
 public:
  RecordingWindow();
  ~RecordingWindow();
  HWND hwnd() const { return hwnd_; }
  std::vector<Command> commands;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  HWND hwnd_ = nullptr;
};

inline RecordingWindow::RecordingWindow() {
  // Runs once per process, so later objects reuse the registered class.
  static bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = &RecordingWindow::Proc;
    wc.lpszClassName = "PanelsRecordingMain";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    return RegisterClass(&wc) != 0;
  }();
  (void)registered;
  hwnd_ = CreateWindowEx(0, "PanelsRecordingMain", "main", WS_POPUP | WS_VISIBLE, 40, 30, 460, 260, nullptr,
                         nullptr, nullptr, nullptr);
  // Messages sent during CreateWindowEx arrive before this pointer is set; Proc gives them to
  // DefWindowProc.
  SetWindowLongPtr(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

inline RecordingWindow::~RecordingWindow() {
  // Cleared first, so that messages sent during the destruction no longer reach the object.
  SetWindowLongPtr(hwnd_, GWLP_USERDATA, 0);
  DestroyWindow(hwnd_);
}

// Static because a window procedure has no object argument; the object comes from the window's
// user data, which may be null.
inline LRESULT CALLBACK RecordingWindow::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<RecordingWindow*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (msg == WM_COMMAND && self) {
    self->commands.push_back({wParam, lParam});
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}
