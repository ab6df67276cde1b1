// The colour chooser: the common colour dialog with a hook that sets the locale font and
// places the dialog, and custom colours that live as long as the studio.
#include "panels/color_picker.h"

#include "platform/dialogs.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

namespace {

COLORREF g_customColors[16];
HFONT g_dialogFont = nullptr;

constexpr COLORREF kWhite = 0xFFFFFF;

}  // namespace

COLORREF* CustomColors() { return g_customColors; }

// Opens with white selected, whatever colour the caller has now. Returns -1 on cancel or failure,
// which no real choice can equal: white is 0x00FFFFFF and -1 is 0xFFFFFFFF.
COLORREF PickColor(HWND owner) {
  CHOOSECOLOR cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = owner;
  cc.rgbResult = kWhite;
  cc.lpCustColors = g_customColors;
  cc.Flags = CC_RGBINIT | CC_ENABLEHOOK | CC_ANYCOLOR;
  cc.lpfnHook = &ColorDialogHook;
  return ChooseColor(&cc) ? cc.rgbResult : static_cast<COLORREF>(-1);
}

UINT_PTR CALLBACK ColorDialogHook(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    // Kept in a global because the controls use the font until the dialog closes. WM_DESTROY
    // deletes it, so one dialog at a time is assumed.
    g_dialogFont = CreateLocaleDialogFont(dialog);
    if (g_dialogFont) {
      SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(g_dialogFont), FALSE);
      // Setting the font on the dialog does not reach its controls, so each child gets its own
      // message.
      for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessage(child, WM_SETFONT, reinterpret_cast<WPARAM>(g_dialogFont), FALSE);
    }
    RECT main{}, own{};
    if (g_pMainFrame) GetWindowRect(g_pMainFrame->GetHWND(), &main);
    GetWindowRect(dialog, &own);
    MoveWindow(dialog, (main.right - main.left) / 2, (main.bottom - main.top) / 2, own.right - own.left,
               own.bottom - own.top, TRUE);
    return 1;
  }
  if (message == WM_DESTROY && g_dialogFont) {
    DeleteObject(g_dialogFont);
    g_dialogFont = nullptr;
  }
  return 0;
}

// Rewrites the caller's rectangle to start at the origin, so {100, 40, 130, 60} becomes {0, 0, 30,
// 20}. Pass a copy if the position is still needed.
int FillColorSwatch(HDC* dc, RECT* rect, COLORREF* colour) {
  *rect = RECT{0, 0, rect->right - rect->left, rect->bottom - rect->top};
  HBRUSH brush = CreateSolidBrush(*colour);
  FillRect(*dc, rect, brush);
  DeleteObject(brush);
  return 1;
}
