// The composer page's five edits: typing, committing into their ranges, and the spin pairs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/controls.h"
#include "publish/composer_page.h"
#include "shell/shell_globals.h"

namespace {

using P = CComposerPage;

struct EditLayout {
  int placeRow;
  int limit;     // characters
  bool decimal;  // seconds with a point, else digits only
};
// By edit id - 1.
const EditLayout kEditLayouts[P::kEdits] = {
    {P::kDisLen, 3, false}, {P::kCpSF, 3, false}, {P::kCpEF, 3, false}, {P::kCDelay, 4, true}, {P::kTDelay, 3, true},
};

struct SpinRule {
  int row;
  P::Edit edit;
  int direction;  // 1 up, 2 down
  int command;    // what the held spin reports on release
};
const SpinRule kSpins[] = {
    {P::kCpSF1, P::kStartEdit, 1, kComposerStart},           {P::kCpSF2, P::kStartEdit, 2, kComposerStart},
    {P::kCpEF1, P::kEndEdit, 1, kComposerEnd},               {P::kCpEF2, P::kEndEdit, 2, kComposerEnd},
    {P::kDisLen1, P::kDissolveEdit, 1, kComposerDissolveLen}, {P::kDisLen2, P::kDissolveEdit, 2, kComposerDissolveLen},
    {P::kCDelay1, P::kClipDelayEdit, 1, kComposerClipDelay},  {P::kCDelay2, P::kClipDelayEdit, 2, kComposerClipDelay},
    {P::kTDelay1, P::kTransDelayEdit, 1, kComposerTransDelay}, {P::kTDelay2, P::kTransDelayEdit, 2, kComposerTransDelay},
};

// Null for a row that is not a spin; the mouse handlers and SpinRowCommand use this as their test.
const SpinRule* SpinOf(int row) {
  for (const SpinRule& spin : kSpins)
    if (spin.row == row) return &spin;
  return nullptr;
}

// What the shared window procedure needs to know about each edit: the procedure it replaced, to
// pass messages on to, and the edit's 1-based id, which is also the commit command sent to the
// page.
struct SubclassedEdit {
  HWND edit = nullptr;
  WNDPROC base = nullptr;
  int id = 0;
};
SubclassedEdit g_subclassed[P::kEdits];

SubclassedEdit* Find(HWND edit) {
  for (SubclassedEdit& entry : g_subclassed)
    if (entry.edit == edit) return &entry;
  return nullptr;
}

// Seconds as typed become a plain number: no leading zeros, "0" when empty, "0" before a
// leading point, at most `limit` characters.
void NormaliseSeconds(HWND edit, int limit) {
  char text[16] = {};
  GetWindowText(edit, text, sizeof text);
  std::string value = text;
  // With only zeros, or no text, find_first_not_of gives npos; the min turns that into erasing the
  // whole string. "007.25" becomes "7.25" and "000" becomes "0".
  value.erase(0, std::min(value.find_first_not_of('0'), value.size()));
  if (value.empty()) value = "0";
  if (value[0] == '.') value.insert(0, "0");
  // EM_LIMITTEXT holds back typing but not SetWindowText, and the added zero can make the text too
  // long: with a limit of 4, ".125" becomes "0.125" and is cut to "0.12".
  value.resize(std::min(value.size(), static_cast<size_t>(limit)));
  SetWindowText(edit, value.c_str());
}

LRESULT CALLBACK ComposerEditProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam) {
  SubclassedEdit* entry = Find(edit);
  if (!entry) return DefWindowProc(edit, msg, wParam, lParam);
  const WNDPROC base = entry->base;
  const int id = entry->id;
  const EditLayout& layout = kEditLayouts[id - 1];
  HWND page = GetParent(edit);
  switch (msg) {
    case WM_CONTEXTMENU: return 0;
    // Asks for all keys, so that Enter and Tab reach WM_CHAR below instead of being used up by the
    // dialog.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | CallWindowProc(base, edit, msg, wParam, lParam);
    case WM_KILLFOCUS: {
      const LRESULT result = CallWindowProc(base, edit, msg, wParam, lParam);
      // Posted rather than sent, so the commit runs after the focus change is complete. An id from
      // 1 to 5 with a zero lParam is what BeforeProc takes for a commit.
      PostMessage(page, WM_COMMAND, static_cast<WPARAM>(id), 0);
      return result;
    }
    case WM_CHAR: {
      const char c = static_cast<char>(wParam);
      if (c == '\r') {
        if (layout.decimal) NormaliseSeconds(edit, layout.limit);
        PostMessage(page, WM_COMMAND, static_cast<WPARAM>(id), 0);
        // Losing the focus posts the same commit a second time, so committing an unchanged text
        // has to give the same value again.
        SetFocus(page);
        return 0;
      }
      if (c == '\t') {
        if (id == P::kEndEdit + 1)
          if (HWND next = GetNextDlgTabItem(page, edit, FALSE)) SetFocus(next);
        return 0;
      }
      const bool digit = c >= '0' && c <= '9';
      // Control characters are dropped as well, among them the one Ctrl+V produces; backspace is
      // let through.
      if (!digit && c != '\b' && !(layout.decimal && c == '.')) return 0;
      break;
    }
    default: break;
  }
  return CallWindowProc(base, edit, msg, wParam, lParam);
}

}  // namespace

void CComposerPage::CreateEdits() {
  for (int e = 0; e < kEdits; ++e) {
    const EditLayout& layout = kEditLayouts[e];
    RECT r{};
    GetChildRect(Id(layout.placeRow), &r);
    HWND box = CreateWindowEx(0, "EDIT", "0", WS_CHILD | WS_VISIBLE | WS_TABSTOP, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, panelWindow_, nullptr, instance_, nullptr);
    boxes_[e] = box;
    if (!box) continue;
    SendMessage(box, WM_SETFONT, reinterpret_cast<WPARAM>(g_hUiFont), TRUE);
    SendMessage(box, EM_LIMITTEXT, static_cast<WPARAM>(layout.limit), 0);
    g_subclassed[e].edit = box;
    g_subclassed[e].id = e + 1;
    g_subclassed[e].base =
        reinterpret_cast<WNDPROC>(SetWindowLongPtr(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ComposerEditProc)));
  }
}

void CComposerPage::ShowDelay(Edit which, int value) {
  char text[16] = "0";
  // Values are hundredths of a second: 125 shows as "1.25" for a clip, and 130 as "1.3" for a
  // transition, which has one decimal.
  if (value != 0) std::snprintf(text, sizeof text, which == kClipDelayEdit ? "%.2f" : "%.1f", value * 0.01);
  SetWindowText(boxes_[which], text);
}

int CComposerPage::SpinRowCommand(int row) const {
  const SpinRule* spin = SpinOf(row);
  return spin ? spin->command : 0;
}

// Reads seconds from the edit, stores hundredths and sends them. A transition delay of "0.05"
// gives 5, is raised to the minimum 10, shown as "0.1" and sent as 10.
void CComposerPage::CommitDelay(Edit which, int command) {
  char text[16] = {};
  GetWindowText(boxes_[which], text, sizeof text);
  RangedValue& range = values_[which];
  // Rounded because 0.29 * 100.0 falls just below 29 and would be cut to 28. Text that is not a
  // number reads as 0.
  const long typed = std::lround(std::atof(text) * 100.0);
  const int value = static_cast<int>(std::clamp<long>(typed, range.min, range.max));
  range.value = value;
  if (value != typed || value == 0) ShowDelay(which, value);
  Send(command, value);
}

void CComposerPage::OnEditCommit(int id) {
  if (id < 1 || id > kEdits) return;
  const Edit which = static_cast<Edit>(id - 1);
  if (which == kClipDelayEdit) return CommitDelay(which, kComposerClipDelay);
  if (which == kTransDelayEdit) return CommitDelay(which, kComposerTransDelay);
  char text[16] = {};
  GetWindowText(boxes_[which], text, sizeof text);
  int value = std::atoi(text);
  ClampEditValue(&value, &values_[which], boxes_[which]);
  if (which == kDissolveEdit) {
    Send(kComposerDissolveLen, value);
  } else if (which == kStartEdit) {
    RangedValue& end = values_[kEndEdit];
    // The end may not come before the start. With the end at 5, a new start of 8 lifts the end to
    // 8 and sends it first, so the stored range does not run backwards in between.
    end.min = value;
    if (value > end.value) {
      end.value = value;
      Send(kComposerEnd, value);
      ShowEditValue(boxes_[kEndEdit], value);
    }
    // Sends the local value, because the answer to kComposerEnd goes through SetClipInfo and may
    // already have put the old start back into values_.
    Send(kComposerStart, value);
  } else {
    Send(kComposerEnd, value);
  }
  ComputeTotal();
  RefreshTimeline();
}

void CComposerPage::StepSpin(int row) {
  const SpinRule* spin = SpinOf(row);
  if (!spin) return;
  // The dissolve spins count only while the dissolve button is on; a cut has no length to change.
  if (spin->edit == kDissolveEdit) {
    int on = 0;
    GetChildButtonState(Id(kDiss), &on);
    if (!on) return;
  }
  HWND box = boxes_[spin->edit];
  StepEditValue(&box, &values_[spin->edit], spin->direction);
  if (spin->edit == kClipDelayEdit || spin->edit == kTransDelayEdit) ShowDelay(spin->edit, values_[spin->edit].value);
  // Goes through the same commit as typing, which reads the edit's text back, so the new value has
  // to be shown before this.
  SendMessage(panelWindow_, WM_COMMAND, static_cast<WPARAM>(spin->edit + 1), 0);
}

int CComposerPage::ChildMouseDown(int index, const char*, short, short, short) {
  const int row = ChildIndex(index);
  if (SpinOf(row)) {
    spinIndex_ = row;
    spinActive_ = true;
  }
  return 1;
}

int CComposerPage::ChildMouseUp(int index, const char*, short, short, short) {
  // The value is reported only when the button comes up over the spin it went down on. spinIndex_
  // is set for spin rows alone, so SpinOf finds a rule here.
  if (spinActive_ && ChildIndex(index) == spinIndex_) {
    const SpinRule* spin = SpinOf(spinIndex_);
    Send(spin->command, values_[spin->edit].value);
  }
  spinActive_ = false;
  spinIndex_ = -1;
  return 1;
}

unsigned long CComposerPage::BeforeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND) {
    if (lParam == 0 && wParam >= 1 && wParam <= kEdits) {
      OnEditCommit(static_cast<int>(wParam));
      return 0;
    }
    // clipList_ is tested first because a list not yet created would equal the zero lParam of the
    // page's own messages.
    const bool fromList = clipList_ && reinterpret_cast<HWND>(lParam) == clipList_ && HIWORD(wParam) == LBN_SELCHANGE;
    if (fromList || (lParam == 0 && wParam == 0x10000)) {
      OnSelect();
      return 0;
    }
  }
  if (msg == WM_DESTROY) {
    ReleasePreview();
    return 0;
  }
  return CPagePanel::BeforeProc(hwnd, msg, wParam, lParam);
}
