// The hosts of the popup pages: one table, one procedure pattern.
#include "popup_hosts.h"

#include "platform/dialogs.h"
#include "platform/files.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"
#include "skinframe/content_error.h"

namespace {

struct HostState {
  CPopupPage* page = nullptr;
  HFONT font = nullptr;
};

HostState g_states[kPopupHostCount];

void SetFontEverywhere(HWND dialog, HFONT font) {
  SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    SendMessage(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void DropPage(HostState& state) {
  if (!state.page) return;
  state.page->Close();
  delete state.page;
  state.page = nullptr;
}

INT_PTR Init(const PopupHost& host, HostState& state, HWND dialog) {
  state.font = CreateLocaleDialogFont(dialog);
  if (state.font) SetFontEverywhere(dialog, state.font);
  SetCurrentDirectory(g_appFolder);
  ShowWindow(GetDlgItem(dialog, IDOK), SW_HIDE);
  ShowWindow(GetDlgItem(dialog, IDCANCEL), SW_HIDE);
  DropPage(state);
  state.page = host.make();
  if (!state.page) {
    // A host that has no page for the studio's state ends at once, as a cancel.
    EndDialog(dialog, 0);
    return FALSE;
  }
  try {
    if (!state.page->CreatePage(dialog, 0, 0, host.folder, host.skin)) throw CContentError(CNTERR_WINDOW);
  } catch (const CContentError& error) {
    // A missing or damaged skin ends this popup alone; the studio goes on.
    DebugTrace("%s: skin %s\\%s cannot be loaded (%d)", host.name, host.folder, host.skin, error.Code());
    DropPage(state);
    EndDialog(dialog, 0);
    return FALSE;
  }
  if (host.setUpBeforeCentring) host.setUpBeforeCentring(dialog, state.page);
  HWND main = g_pMainFrame ? g_pMainFrame->GetHWND() : GetParent(dialog);
  HWND pageWindow = state.page->GetHWND();
  CenterWindowOver(&main, &pageWindow, &dialog);
  state.page->ShowContent(SW_SHOWNORMAL);
  if (host.setUpAfterShowing) host.setUpAfterShowing(dialog, state.page);
  // Escape must reach the dialog manager whichever page is shown.
  HWND focus = GetFocus();
  if (!focus || (focus != dialog && !IsChild(dialog, focus))) SetFocus(dialog);
  return host.initResult;
}

}  // namespace

INT_PTR RunPopupHost(PopupHostKind kind, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  const PopupHost& host = kPopupHosts[kind];
  HostState& state = g_states[kind];
  switch (message) {
    case WM_INITDIALOG: return Init(host, state, dialog);
    case WM_COMMAND: {
      // A page that could not be made answers nothing: a scripted or late OK stays a cancel.
      if (!state.page) {
        EndDialog(dialog, 0);
        return 0;
      }
      if (host.command && host.command(dialog, state.page, wParam, lParam)) return 0;
      if (wParam == IDCANCEL) EndDialog(dialog, 0);
      else if (wParam == IDOK && host.ending == PopupEnding::kOkOrCancel) EndDialog(dialog, 1);
      return 0;
    }
    case WM_DESTROY:
      if (state.font) DeleteObject(state.font);
      state.font = nullptr;
      DropPage(state);
      return 0;
    default: return 0;
  }
}

CPopupPage* CurrentPopupPage(PopupHostKind kind) { return g_states[kind].page; }
