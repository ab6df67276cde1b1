// The dialog calls: creating dialogs from templates, ending them, keyboard navigation and the
// item helpers.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dialog_window.h"
#include "dialogs/dialog_record.h"
#include "platform/gdi_text.h"
#include "platform/testing.h"

using namespace platform::dialogs;

namespace {

bool Wants(HWND control, WPARAM vk, const MSG* msg, LRESULT flags) {
  return (SendMessage(control, WM_GETDLGCODE, vk, reinterpret_cast<LPARAM>(msg)) & flags) != 0;
}

// The control of `dialog` that holds `hwnd` (itself or an ancestor).
HWND ControlOf(HWND dialog, HWND hwnd) {
  while (hwnd && GetParent(hwnd) != dialog) hwnd = GetParent(hwnd);
  return hwnd;
}

int DefaultButton(HWND dialog, HWND focus) {
  if (focus && (SendMessage(focus, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) return GetDlgCtrlID(focus);
  if (focus && (SendMessage(focus, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON)) return GetDlgCtrlID(focus);
  LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
  return HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
}

void Press(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  if (button && !IsWindowEnabled(button)) return;
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// Tab, Enter, Esc and arrows that the focused control does not want.
bool DialogKey(HWND dialog, const MSG* msg) {
  HWND control = ControlOf(dialog, msg->hwnd);
  WPARAM vk = msg->wParam;
  if (control && Wants(control, vk, msg, DLGC_WANTALLKEYS)) return false;
  switch (vk) {
    case VK_TAB:
      if (control && Wants(control, vk, msg, DLGC_WANTTAB)) return false;
      FocusControl(GetNextDlgTabItem(dialog, control, (GetKeyState(VK_SHIFT) & 0x8000) != 0));
      return true;
    case VK_RETURN: Press(dialog, DefaultButton(dialog, control)); return true;
    case VK_ESCAPE: Press(dialog, IDCANCEL); return true;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
      if (!control || Wants(control, vk, msg, DLGC_WANTARROWS)) return false;
      HWND next = GetNextDlgGroupItem(dialog, control, vk == VK_LEFT || vk == VK_UP);
      if (!next || next == control) return true;
      SetFocus(next);
      if (SendMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) SendMessage(next, BM_CLICK, 0, 0);
      return true;
    }
    default: return false;
  }
}

const DIALOG_TEMPLATE* Template(HINSTANCE instance, LPCSTR name) {
  const DIALOG_TEMPLATE* tpl = LoadDialogTemplate(instance, name);
  if (!tpl) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return tpl;
}

// A headless run answers a template dialog from the script by pressing the answer's button.
void ApplyScript(HWND dialog) {
  char caption[256] = "";
  GetWindowText(dialog, caption, sizeof caption);
  int result = 0;
  BOOL mismatch = FALSE;
  if (PlatformTakeDialogAnswer(PLATFORM_DIALOG_TEMPLATE, caption, &result, nullptr, 0, nullptr, &mismatch)) {
    PlatformDialogRecord record{};
    record.kind = PLATFORM_DIALOG_TEMPLATE;
    record.result = result;
    record.scripted = TRUE;
    platform::SetDialogRecordTexts(record, caption, "");
    PlatformLogDialog(&record);
    PressButton(dialog, result);
  }
}

}  // namespace

extern "C" {

BOOL PlatformDialogsHeadless(void) {
  const char* name = PlatformDisplayName();
  return !name || std::strcmp(name, "headless") == 0;
}

LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  DialogState* state = StateOf(dialog);
  switch (msg) {
    case WM_CLOSE: Press(dialog, IDCANCEL); return 0;
    case WM_SETFONT:
      if (state) state->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT: return state ? reinterpret_cast<LRESULT>(state->font) : 0;
    case DM_GETDEFID: return state ? MAKELONG(state->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
      if (state) state->defId = static_cast<WORD>(wParam);
      return TRUE;
    case WM_NEXTDLGCTL:
      FocusControl(LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                       : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0));
      return 0;
    case WM_ACTIVATE:
      if (state && LOWORD(wParam) == WA_INACTIVE) state->lastFocus = GetFocus();
      else if (state && state->lastFocus && IsWindow(state->lastFocus)) SetFocus(state->lastFocus);
      return 0;
    case WM_NCDESTROY:
      if (state) {
        if (state->ownsFont) DeleteObject(state->font);
        delete state;
        SetWindowLongPtr(dialog, DLGWINDOWEXTRA, 0);
      }
      return DefWindowProc(dialog, msg, wParam, lParam);
    default: return DefWindowProc(dialog, msg, wParam, lParam);
  }
}

HWND CreateDialogIndirectParam(HINSTANCE instance, const DIALOG_TEMPLATE* tpl, HWND owner, DLGPROC proc,
                               LPARAM initParam) {
  if (!tpl) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateFromTemplate(instance, *tpl, owner, proc, initParam);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM initParam) {
  const DIALOG_TEMPLATE* tpl = Template(instance, name);
  return tpl ? CreateFromTemplate(instance, *tpl, owner, proc, initParam) : nullptr;
}

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const DIALOG_TEMPLATE* tpl, HWND owner, DLGPROC proc,
                               LPARAM initParam) {
  if (!tpl) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  DIALOG_TEMPLATE hidden = *tpl;
  hidden.style &= ~WS_VISIBLE;  // shown by the modal loop once initialised
  HWND dialog = CreateFromTemplate(instance, hidden, owner, proc, initParam);
  if (!dialog) return -1;
  if (PlatformDialogsHeadless()) ApplyScript(dialog);
  return RunModal(dialog, owner, PLATFORM_DIALOG_TEMPLATE);
}

INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM initParam) {
  const DIALOG_TEMPLATE* tpl = Template(instance, name);
  return tpl ? DialogBoxIndirectParam(instance, tpl, owner, proc, initParam) : -1;
}

INT_PTR DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc) {
  return DialogBoxParam(instance, name, owner, proc, 0);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogState* state = StateOf(dialog);
  if (!state) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  state->ended = true;
  state->result = result;
  if (state->modal) ShowWindow(dialog, SW_HIDE);
  return TRUE;
}

BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
  if (!msg || !dialog || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))) return FALSE;
  if (msg->message == WM_KEYDOWN && DialogKey(dialog, msg)) return TRUE;
  if (msg->message == WM_CHAR && (msg->wParam == '\t' || msg->wParam == '\r' || msg->wParam == 0x1B)) {
    HWND control = ControlOf(dialog, msg->hwnd);
    if (!control || !Wants(control, msg->wParam, msg, DLGC_WANTALLKEYS | DLGC_WANTCHARS)) return TRUE;
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SendMessage(item, msg, wParam, lParam) : 0;
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR text, int maxCount) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) {
    if (text && maxCount > 0) *text = '\0';
    return 0;
  }
  return static_cast<UINT>(GetWindowText(item, text, maxCount));
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SetWindowText(item, text) : FALSE;
}

// Leading and trailing blanks are allowed; anything else that is not a number fails.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated) *translated = FALSE;
  char text[64] = "";
  if (!GetDlgItemText(dialog, id, text, sizeof text)) return 0;
  char* end = nullptr;
  const char* start = text;
  while (*start == ' ') ++start;
  if (!isSigned && *start == '-') return 0;
  errno = 0;
  long long value = std::strtoll(start, &end, 10);
  if (end == start) return 0;
  while (*end == ' ') ++end;
  if (*end || errno == ERANGE) return 0;
  if (isSigned ? (value < INT32_MIN || value > INT32_MAX) : (value < 0 || value > UINT32_MAX)) return 0;
  if (translated) *translated = TRUE;
  return static_cast<UINT>(value);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  char text[32];
  if (isSigned) std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  else std::snprintf(text, sizeof text, "%u", value);
  return SetDlgItemText(dialog, id, text);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return FALSE;
  SendMessage(item, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  return item ? static_cast<UINT>(SendMessage(item, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  for (int id = firstId; id <= lastId; ++id) CheckDlgButton(dialog, id, id == checkId ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  DialogState* state = StateOf(dialog);
  if (!state || !rect) return FALSE;
  rect->left = rect->left * state->baseX / 4;
  rect->right = rect->right * state->baseX / 4;
  rect->top = rect->top * state->baseY / 8;
  rect->bottom = rect->bottom * state->baseY / 8;
  return TRUE;
}

LONG GetDialogBaseUnits(void) {
  DialogState probe;
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICA tm{};
  GetTextMetrics(dc, &tm);
  SIZE size{};
  GetTextExtentPoint32(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return MAKELONG((size.cx / 26 + 1) / 2, tm.tmHeight);
}

}  // extern "C"
