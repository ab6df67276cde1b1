/*
 * Puts a flat vertical scroll bar on a list box, with positions 0 to max, and hides it when there
 * is nothing to scroll; FALSE means the flat scroll bar could not be initialised.
 */
#include "panels/flat_scroll.h"

#include "platform/controls.h"

BOOL InitFlatScrollBar(HWND* list, int max) {
  if (!InitializeFlatSB(*list)) return FALSE;
  FlatSB_SetScrollProp(*list, WSB_PROP_CYVSCROLL, 12, TRUE);
  FlatSB_SetScrollProp(*list, WSB_PROP_CXVSCROLL, 12, TRUE);
  FlatSB_EnableScrollBar(*list, SB_HORZ, ESB_DISABLE_BOTH);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMax = max;
  // A page of 1 lets the position reach max itself.
  info.nPage = 1;
  FlatSB_SetScrollInfo(*list, SB_VERT, &info, TRUE);
  FlatSB_SetScrollProp(*list, WSB_PROP_CYVTHUMB, 12, TRUE);
  FlatSB_SetScrollProp(*list, WSB_PROP_VSTYLE, FSB_ENCARTA_MODE, TRUE);
  FlatSB_ShowScrollBar(*list, SB_VERT, max > 0);
  return TRUE;
}
