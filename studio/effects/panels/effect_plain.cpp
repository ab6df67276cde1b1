// The clay and wire styles' panel: their skin, no values.
#include "effects/style_panel.h"

HWND CEffectPlain::CreatePanel(HWND parent, int x, int y, const char* folder, const char* skin) {
  owner_ = GetParent(parent);
  return Create(parent, x, y, WS_CHILD, folder, skin, folder, ".bmp", CNT_REGION_NONE);
}

int CEffectPlain::Click() { return DefaultPanelClick(); }
