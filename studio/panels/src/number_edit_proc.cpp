// The shared window procedure of the numeric edit boxes and the commit of a typed number.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "number_edit_registry.h"
#include "platform/controls.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

namespace {

constexpr WPARAM kEnter = 13;
constexpr WPARAM kBackspace = 8;

// A missing main frame does not count as shutting down.
bool ShuttingDown() { return g_pMainFrame && g_pMainFrame->shutDown; }

// A box whose node is gone (the registry was freed) still needs a window procedure.
LRESULT PlainEdit(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WNDCLASS edit{};
  // Asking with a null instance finds the system's own EDIT class.
  if (!GetClassInfo(nullptr, "EDIT", &edit) || !edit.lpfnWndProc) return DefWindowProc(hwnd, msg, wParam, lParam);
  return CallWindowProc(edit.lpfnWndProc, hwnd, msg, wParam, lParam);
}

// The old procedure may be a special handle instead of a plain function address, so it must be
// called through CallWindowProc.
LRESULT CallOld(const NumberEditNode* node, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return CallWindowProc(node->oldProc, hwnd, msg, wParam, lParam);
}

// Sends the typed number to the panel and shows the value it accepted.
void Commit(const NumberEditNode* node, HWND hwnd) {
  // The extra character leaves room for the terminator.
  char text[kNumberEditReadChars + 1] = {};
  GetWindowText(hwnd, text, sizeof text);
  NormalizeTypedNumber(text);
  int value = std::atoi(text);
  // SendMessage waits for the parent, and its return value is the number shown afterwards, so the
  // parent has to return the accepted value from this command. An empty box sends 0.
  LRESULT accepted = SendMessage(GetParent(hwnd), WM_COMMAND, static_cast<WPARAM>(node->commandId), value);
  char shown[16];
  std::snprintf(shown, sizeof shown, "%d", static_cast<int>(accepted));
  SetWindowText(hwnd, shown);
}

}  // namespace

// Works in place and never lengthens the text: "-007" becomes "-7" and "-00" becomes "0". Zeros
// without a minus stay, since atoi ignores them.
void NormalizeTypedNumber(char* text) {
  if (std::strcmp(text, "-0") == 0) std::strcpy(text, "0");
  if (text[0] == '-') {
    size_t first = 1;
    while (text[first] == '0') ++first;
    if (text[first] == '\0') std::strcpy(text, "0");
    else std::memmove(text + 1, text + first, std::strlen(text + first) + 1);
  }
  // Starts after the first character so a leading minus survives; a later one cuts the text,
  // turning "12-3" into "12". Testing text[0] first avoids reading past an empty string.
  for (size_t i = 1; text[0] && text[i]; ++i) {
    if (text[i] == '-') {
      text[i] = '\0';
      break;
    }
  }
  // The cut can leave a lone minus, as with "--5".
  if (std::strcmp(text, "-") == 0) std::strcpy(text, "0");
}

// "0050" becomes "50", while "000" and an empty box become "0". Text with a leading minus is left
// alone.
int StripLeadingZeros(HWND edit) {
  char text[kNumberEditReadChars + 1] = {};
  GetWindowText(edit, text, sizeof text);
  if (text[0] == '-') return 1;
  const char* rest = text + std::strspn(text, "0");
  SetWindowText(edit, *rest ? rest : "0");
  return 1;
}

HWND CreateNumberEdit(int x, int y, int width, int height, HWND parent, HINSTANCE instance, BOOL signedValues) {
  // ES_NUMBER would refuse the minus sign, so signed boxes go without it.
  DWORD style = kNumberEditStyle | (signedValues ? 0 : ES_NUMBER);
  HWND edit = CreateWindowEx(0, "EDIT", "", style, x, y, width, height, parent, nullptr, instance, nullptr);
  if (edit) SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(g_hUiFont), TRUE);
  return edit;
}

// Messages pass through in order: a box without a node gets plain edit behaviour, destruction
// removes the node, and shutdown skips the special handling so no value is committed to a panel
// being torn down.
LRESULT CALLBACK NumberEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  NumberEditNode* node = FindNumberEdit(hwnd);
  if (!node) return PlainEdit(hwnd, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    // ForgetNumberEdit deletes the node, so the old procedure is saved first for the final call.
    WNDPROC old = node->oldProc;
    ForgetNumberEdit(node);
    return CallWindowProc(old, hwnd, msg, wParam, lParam);
  }
  if (ShuttingDown()) return CallOld(node, hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_KEYDOWN:
      if (wParam != VK_TAB) return CallOld(node, hwnd, msg, wParam, lParam);
      // Tab moves forward only; if the next stop is disabled, the focus stays.
      if (HWND next = GetNextDlgTabItem(GetParent(hwnd), hwnd, FALSE); next && IsWindowEnabled(next)) SetFocus(next);
      return 1;
    case WM_CONTEXTMENU:
      // Swallowed so that the edit's own right-click menu does not open.
      return 1;
    case WM_CHAR:
      if (wParam == kEnter) {
        Commit(node, hwnd);
        SetFocus(nullptr);
        return 1;
      }
      // Other characters are dropped, including control characters such as the 22 that Ctrl+V
      // produces.
      if (wParam == kBackspace || wParam == '-' || (wParam >= '0' && wParam <= '9'))
        return CallOld(node, hwnd, msg, wParam, lParam);
      return 1;
    case WM_KILLFOCUS:
      // Leaving the box commits its number just as Enter does.
      Commit(node, hwnd);
      // The panel may have destroyed the box while it handled the value.
      if (!(node = FindNumberEdit(hwnd))) return 0;
      return CallOld(node, hwnd, msg, wParam, lParam);
    default:
      return CallOld(node, hwnd, msg, wParam, lParam);
  }
}
