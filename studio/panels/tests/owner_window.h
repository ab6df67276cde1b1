// A stand-in for the main window: it records the commands the player bar sends it.
#pragma once

#include <utility>
#include <vector>

#include "platform/windowing.h"

namespace bar_test {

using Command = std::pair<int, int>;  // id, value

// The function-local static gives every includer the same list. Nothing in this header empties it,
// so a test clears it before it compares.
inline std::vector<Command>& Commands() {
  static std::vector<Command> commands;
  return commands;
}

// Keeps the order of arrival and drops the values.
inline std::vector<int> CommandIds() {
  std::vector<int> ids;
  for (const Command& c : Commands()) ids.push_back(c.first);
  return ids;
}

// Stores the whole wParam as the id, without splitting off a notification code.
inline LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND) {
    Commands().emplace_back(static_cast<int>(wParam), static_cast<int>(lParam));
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The static flag registers the class once per process, since a second registration under the same
// name fails. Returns null on failure; the caller destroys the window.
inline HWND MakeOwner() {
  static bool registered = [] {
    WNDCLASS wc = {};
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "PlayerBarOwner";
    return RegisterClass(&wc) != 0;
  }();
  if (!registered) return nullptr;
  return CreateWindowEx(0, "PlayerBarOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 80, nullptr, nullptr, nullptr,
                        nullptr);
}

}  // namespace bar_test
