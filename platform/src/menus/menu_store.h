// Menus as the layer keeps them: items in order, popups by handle.
#pragma once

#include <string>
#include <vector>

#include "platform/menus.h"

namespace platform::menus {

struct MenuItem {
  UINT flags = 0;  // MF_ state and kind bits
  UINT_PTR id = 0;
  std::string text;
  HMENU popup = nullptr;
};

// A copy of the menu's items; FALSE for unknown handles.
bool ItemsOf(HMENU menu, std::vector<MenuItem>& items);

}  // namespace platform::menus
