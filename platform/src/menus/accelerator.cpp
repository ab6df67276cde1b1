// TranslateAccelerator: key messages matched against a table by key and modifiers.
#include <vector>

#include "platform/menus.h"

namespace {

bool Down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

bool Matches(const ACCEL& a, const MSG& msg) {
  bool virtualKey = (a.fVirt & FVIRTKEY) != 0;
  bool keyMessage = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  bool charMessage = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
  if (virtualKey ? !keyMessage : !charMessage) return false;
  if (a.key != static_cast<WORD>(msg.wParam)) return false;
  bool alt = msg.message == WM_SYSKEYDOWN || msg.message == WM_SYSCHAR || Down(VK_MENU);
  if (alt != ((a.fVirt & FALT) != 0)) return false;
  if (!virtualKey) return true;  // a character already carries its shift and control state
  return Down(VK_CONTROL) == ((a.fVirt & FCONTROL) != 0) && Down(VK_SHIFT) == ((a.fVirt & FSHIFT) != 0);
}

}  // namespace

extern "C" int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg) {
  if (!hwnd || !table || !msg) return 0;
  int count = CopyAcceleratorTable(table, nullptr, 0);
  if (count <= 0) return 0;
  std::vector<ACCEL> accels(static_cast<size_t>(count));
  CopyAcceleratorTable(table, accels.data(), count);
  for (const ACCEL& a : accels)
    if (Matches(a, *msg)) {
      SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
      return 1;
    }
  return 0;
}
