#include "dialog_window.h"

#include <algorithm>
#include <cstring>

#include "dialogs/dialog_record.h"
#include "platform/gdi_text.h"
#include "platform/testing.h"

namespace platform::dialogs {
namespace {

constexpr int kStateOffset = DLGWINDOWEXTRA;
constexpr char kClassName[] = "#32770";

struct CreationParams {
  DLGPROC proc;
};

// Messages whose DLGPROC answer is the result itself rather than DWLP_MSGRESULT.
bool DirectResult(UINT msg) {
  return (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) || msg == WM_INITDIALOG || msg == WM_VKEYTOITEM ||
         msg == WM_CHARTOITEM || msg == WM_COMPAREITEM;
}

LRESULT CALLBACK DialogWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCT*>(lParam);
    auto* params = static_cast<CreationParams*>(create->lpCreateParams);
    SetWindowLongPtr(hwnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(params ? params->proc : nullptr));
    SetWindowLongPtr(hwnd, kStateOffset, reinterpret_cast<LONG_PTR>(new DialogState));
  }
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(hwnd, DWLP_DLGPROC));
  if (proc && msg != WM_NCCREATE && msg != WM_NCDESTROY) {
    SetWindowLongPtr(hwnd, DWLP_MSGRESULT, 0);
    INT_PTR handled = proc(hwnd, msg, wParam, lParam);
    if (DirectResult(msg) && (handled || msg == WM_INITDIALOG)) return handled;
    if (handled) return GetWindowLongPtr(hwnd, DWLP_MSGRESULT);
  }
  return DefDlgProc(hwnd, msg, wParam, lParam);
}

const bool kRegistered = [] {
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
  wc.lpfnWndProc = DialogWndProc;
  wc.cbWndExtra = DLGWINDOWEXTRA + static_cast<int>(sizeof(void*));
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_3DFACE + 1));
  wc.lpszClassName = kClassName;
  return RegisterClass(&wc) != 0;
}();

void MeasureBaseUnits(HFONT font, DialogState& state) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICA tm{};
  GetTextMetrics(dc, &tm);
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE size{};
  GetTextExtentPoint32(dc, kAlphabet, 52, &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  if (size.cx > 0) state.baseX = (size.cx / 26 + 1) / 2;
  if (tm.tmHeight > 0) state.baseY = tm.tmHeight;
}

RECT ToPixels(const DialogState& s, int x, int y, int cx, int cy) {
  return RECT{x * s.baseX / 4, y * s.baseY / 8, (x + cx) * s.baseX / 4, (y + cy) * s.baseY / 8};
}

bool CreateControls(HWND dialog, HINSTANCE instance, const DIALOG_TEMPLATE& tpl, const DialogState& state) {
  for (DWORD i = 0; i < tpl.controlCount; ++i) {
    const DIALOG_TEMPLATE_CONTROL& c = tpl.controls[i];
    RECT r = ToPixels(state, c.x, c.y, c.cx, c.cy);
    HWND control = CreateWindowEx(c.exStyle, c.className, c.text ? c.text : "", c.style | WS_CHILD, r.left, r.top,
                                  r.right - r.left, r.bottom - r.top, dialog,
                                  reinterpret_cast<HMENU>(static_cast<uintptr_t>(c.id)), instance, nullptr);
    if (!control) return false;
    // Template order is tab order: each control goes below the ones made before it.
    SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
  }
  return true;
}

POINT Placement(const DIALOG_TEMPLATE& tpl, HWND owner, const DialogState& state, SIZE size) {
  if (tpl.style & WS_CHILD) {  // a dialog inside another: at its place in the parent's client area
    RECT r = ToPixels(state, tpl.x, tpl.y, 0, 0);
    return POINT{r.left, r.top};
  }
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (owner && IsWindow(owner)) GetWindowRect(owner, &area);
  if ((tpl.style & DS_CENTER) || !owner)
    return POINT{area.left + (area.right - area.left - size.cx) / 2, area.top + (area.bottom - area.top - size.cy) / 2};
  POINT origin{0, 0};
  ClientToScreen(owner, &origin);
  RECT r = ToPixels(state, tpl.x, tpl.y, 0, 0);
  return POINT{origin.x + r.left, origin.y + r.top};
}


}  // namespace

DialogState* StateOf(HWND dialog) {
  char name[16] = "";
  if (!GetClassName(dialog, name, sizeof name) || std::strcmp(name, kClassName) != 0) return nullptr;
  return reinterpret_cast<DialogState*>(GetWindowLongPtr(dialog, kStateOffset));
}

void FocusControl(HWND control) {
  if (!control) return;
  SetFocus(control);
  // Edits take focus with their whole text selected, as dialog navigation does on Windows.
  if (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, -1);
}

namespace {

// The default focus a dialog asks for from WM_INITDIALOG, found again because the procedure may
// have made or reordered children: the first tab stop, else the first usable child (a panel made
// in WM_INITDIALOG), else the dialog itself, so that its keys (Esc, Enter) never stay with the
// window the dialog came from.
void FocusFirst(HWND dialog, DWORD style) {
  HWND focus = GetNextDlgTabItem(dialog, nullptr, FALSE);
  for (HWND child = GetWindow(dialog, GW_CHILD); !focus && child; child = GetWindow(child, GW_HWNDNEXT)) {
    const DWORD childStyle = static_cast<DWORD>(GetWindowLong(child, GWL_STYLE));
    if ((childStyle & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE) focus = child;
  }
  if (focus) FocusControl(focus);
  else if (!(style & WS_CHILD)) SetFocus(dialog);
}

}  // namespace

HWND CreateFromTemplate(HINSTANCE instance, const DIALOG_TEMPLATE& tpl, HWND owner, DLGPROC proc, LPARAM param) {
  (void)kRegistered;
  DialogState probe;
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  bool ownsFont = false;
  if (tpl.fontName && *tpl.fontName) {
    int points = tpl.pointSize ? tpl.pointSize : 8;
    if (HFONT made = CreateFont(-(points * 96 + 36) / 72, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                tpl.fontName)) {
      font = made;
      ownsFont = true;
    }
  }
  MeasureBaseUnits(font, probe);
  RECT client = ToPixels(probe, 0, 0, tpl.cx, tpl.cy);
  DWORD style = tpl.style & ~WS_VISIBLE;
  if (!(style & WS_CHILD)) style |= WS_POPUP;
  RECT frame = client;
  AdjustWindowRectEx(&frame, style, FALSE, tpl.exStyle);
  SIZE size{frame.right - frame.left, frame.bottom - frame.top};
  POINT at = Placement(tpl, owner, probe, size);
  CreationParams params{proc};
  HWND dialog = CreateWindowEx(tpl.exStyle | ((tpl.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0), kClassName,
                               tpl.caption ? tpl.caption : "", style, at.x, at.y, size.cx, size.cy, owner, nullptr,
                               instance, &params);
  DialogState* state = dialog ? StateOf(dialog) : nullptr;
  if (!state) {
    if (ownsFont) DeleteObject(font);
    return nullptr;
  }
  state->font = font;
  state->ownsFont = ownsFont;
  state->baseX = probe.baseX;
  state->baseY = probe.baseY;
  if (!CreateControls(dialog, instance, tpl, *state)) {
    DestroyWindow(dialog);
    return nullptr;
  }
  SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  if (SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && IsWindow(dialog))
    FocusFirst(dialog, style);
  if (!IsWindow(dialog)) return nullptr;
  if (tpl.style & WS_VISIBLE) ShowWindow(dialog, SW_SHOW);
  return dialog;
}

void PressButton(HWND dialog, int id) {
  PostMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

INT_PTR RunModal(HWND dialog, HWND owner, int kind) {
  DialogState* state = StateOf(dialog);
  if (!state) return -1;
  state->modal = true;
  // The box owns the owner's top-level window, and that is what must wait for it.
  HWND waiting = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  bool ownerWasEnabled = waiting && IsWindowEnabled(waiting);
  if (ownerWasEnabled) EnableWindow(waiting, FALSE);
  if (!state->ended) {
    ShowWindow(dialog, SW_SHOW);
    UpdateWindow(dialog);
  }
  bool headless = PlatformDialogsHeadless();
  while (!state->ended) {
    MSG msg;
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (owner) SendMessage(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dialog));
      if (state->ended || PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) continue;
      if (headless) {  // nobody can answer: close it as the user dismissing it would, and say so
        if (kind) {
          char caption[256] = "";
          GetWindowText(dialog, caption, sizeof caption);
          PlatformDialogRecord record{};
          record.kind = kind;
          record.result = IDCANCEL;
          SetDialogRecordTexts(record, caption, "closed unanswered");
          PlatformLogDialog(&record);
        }
        EndDialog(dialog, IDCANCEL);
        break;
      }
      WaitMessage();
      continue;
    }
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      EndDialog(dialog, IDCANCEL);
      break;
    }
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  INT_PTR result = state->result;
  if (ownerWasEnabled) EnableWindow(waiting, TRUE);
  DestroyWindow(dialog);
  if (waiting && IsWindow(waiting)) SetActiveWindow(waiting);
  return result;
}

}  // namespace platform::dialogs
