// The state, geometry and drawing a scroll bar has, whether it is a SCROLLBAR control or a
// window's own bar.
#pragma once

#include "platform/controls.h"

namespace platform::controls {

struct ScrollBarState {
  int min = 0, max = 100;
  UINT page = 0;
  int pos = 0;
  int trackPos = 0;
  bool enabled = true;
  bool flat = false;

  int MaxPos() const { return max - (page > 0 ? static_cast<int>(page) - 1 : 0); }
  // Applies the SIF_ fields of `info`; returns the new position.
  int Apply(const SCROLLINFO& info);
  void Fill(SCROLLINFO& info) const;
  // Range, page and position: what a redraw of the bar would show differently.
  bool SameValues(const ScrollBarState& o) const {
    return min == o.min && max == o.max && page == o.page && pos == o.pos;
  }
};

enum class ScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct ScrollGeometry {
  int length = 0;  // along the bar
  int arrow = 0;
  int thumbStart = 0, thumbEnd = 0;
};

ScrollGeometry Measure(const ScrollBarState& bar, int length, int thickness);
ScrollPart PartAt(const ScrollGeometry& g, int along);
// The SB_ code a press on `part` sends.
int CodeOf(ScrollPart part);
// Position a thumb dragged so that it starts at `thumbStart` stands for.
int PosForThumb(const ScrollBarState& bar, const ScrollGeometry& g, int thumbStart);
// A raised button face (arrows, thumbs, push buttons).
void DrawRaisedFace(HDC dc, RECT r);
void DrawScrollBar(HDC dc, const RECT& rect, bool vertical, const ScrollBarState& bar);

// A window's own bars (SB_HORZ, SB_VERT); NULL for unknown windows.
ScrollBarState* WindowBar(HWND hwnd, int bar);
// The rectangle of a window's own bar in window coordinates; empty when the style lacks it.
RECT WindowBarRect(HWND hwnd, int bar);
// Draws the window's own bars (call after the frame is drawn).
void PaintWindowScrollBars(HWND hwnd);
// A press on a window's own bar at a screen point: sends WM_VSCROLL/WM_HSCROLL to the window.
bool ClickWindowScrollBar(HWND hwnd, POINT screen);

}  // namespace platform::controls
