// Tooltips: a small popup that shows a tool's text once the mouse has rested on the tool for
// the initial delay, and hides after the auto-pop delay or on a click.
#pragma once

#include <vector>

#include "control_base.h"

namespace platform::controls {

class Tooltip : public Control {
 public:
  Tooltip(HWND hwnd, const CREATESTRUCT*) : Control(hwnd) {}
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  struct Tool {
    UINT flags;
    HWND hwnd;
    UINT_PTR id;
    RECT rect;
    std::string text;
  };
  int FindTool(const TOOLINFO* info) const;
  int ToolAt(const MSG& msg) const;
  void Relay(const MSG* msg);
  void Show();
  void Pop();
  LRESULT AddTool(const TOOLINFO* info);
  LRESULT ToolMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  void Paint();
  SIZE TipSize(HDC dc) const;

  std::vector<Tool> tools_;
  bool active_ = true;
  int current_ = -1;  // tool under the mouse
  bool shown_ = false;
  POINT cursor_{0, 0};
  int maxWidth_ = -1;
  int initial_ = 500, autopop_ = 5000, reshow_ = 100;
};

}  // namespace platform::controls
