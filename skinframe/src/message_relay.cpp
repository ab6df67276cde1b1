#include "message_relay.h"

#include "platform/controls.h"

namespace skinframe {

void RelayToTooltip(HWND tooltip, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!tooltip) return;
  MSG relayed{};
  relayed.hwnd = hwnd;
  relayed.message = msg;
  relayed.wParam = wParam;
  relayed.lParam = lParam;
  SendMessage(tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

}  // namespace skinframe
