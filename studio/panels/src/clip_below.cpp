/*
 * Sets WS_CLIPSIBLINGS on each sibling lower in the z-order whose rectangle overlaps the given
 * window, so that their painting leaves its area alone.
 */
#include "panels/clip_below.h"

#include "platform/windowing.h"

void ClipSiblingsBelow(HWND window) {
  RECT mine{};
  if (!window || !GetWindowRect(window, &mine)) return;
  for (HWND sibling = GetWindow(window, GW_HWNDNEXT); sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
    RECT theirs{}, both{};
    if (!GetWindowRect(sibling, &theirs) || !IntersectRect(&both, &mine, &theirs)) continue;
    SetWindowLongPtr(sibling, GWL_STYLE, GetWindowLongPtr(sibling, GWL_STYLE) | WS_CLIPSIBLINGS);
  }
}
