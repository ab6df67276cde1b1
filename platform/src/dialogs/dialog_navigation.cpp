// Tab and group order among a dialog's controls: the z-order of its direct children,
// skipping hidden and disabled ones.
#include <vector>

#include "platform/controls.h"

namespace {

std::vector<HWND> Children(HWND dialog) {
  std::vector<HWND> out;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) out.push_back(child);
  return out;
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
// The control's own style decides: a dialog still hidden during WM_INITDIALOG has a tab order.
bool Usable(HWND hwnd) { return (StyleOf(hwnd) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }

int IndexOf(const std::vector<HWND>& all, HWND hwnd) {
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i] == hwnd) return static_cast<int>(i);
  return -1;
}

}  // namespace

extern "C" HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> all = Children(dialog);
  if (all.empty()) return nullptr;
  int n = static_cast<int>(all.size());
  int start = control ? IndexOf(all, control) : (previous ? 0 : n - 1);
  if (start < 0) start = previous ? 0 : n - 1;
  for (int k = 1; k <= n; ++k) {
    HWND candidate = all[static_cast<size_t>(((start + (previous ? -k : k)) % n + n) % n)];
    if (Usable(candidate) && (StyleOf(candidate) & WS_TABSTOP)) return candidate;
  }
  return control;
}

// A group runs from a control with WS_GROUP up to the next one with WS_GROUP.
extern "C" HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> all = Children(dialog);
  int at = IndexOf(all, control);
  if (at < 0) return nullptr;
  int first = at;
  while (first > 0 && !(StyleOf(all[static_cast<size_t>(first)]) & WS_GROUP)) --first;
  int last = at;
  while (last + 1 < static_cast<int>(all.size()) && !(StyleOf(all[static_cast<size_t>(last + 1)]) & WS_GROUP)) ++last;
  int size = last - first + 1;
  for (int k = 1; k <= size; ++k) {
    int offset = ((at - first + (previous ? -k : k)) % size + size) % size;
    HWND candidate = all[static_cast<size_t>(first + offset)];
    if (Usable(candidate)) return candidate;
  }
  return control;
}
