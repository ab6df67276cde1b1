// The behaviour of one child control: hover, press, release and leave, scroll values, the
// sheet cell its picture shows, and sequence timers. Works on the object's private state.
#pragma once

#include "skinframe/content.h"

#define CNT_SEQ_TIMER 1

class ChildControl {
 public:
  static CCntLink* Children(CContent* c) { return c->children; }
  // The child behind a hit or picture window; false when its tag or object is gone.
  static bool FromWindow(HWND wnd, CContent*& owner, int& index);

  static void ChildEnter(HWND hit, WPARAM keys, LPARAM pos, bool notify);
  static void ChildPress(HWND hit, WPARAM keys, LPARAM pos, bool notify);
  static void ChildRelease(HWND hit, WPARAM keys, LPARAM pos, bool notify);
  static void ChildLeave(HWND hit, WPARAM keys, LPARAM pos, bool notify);
  static int ApplyScrollValue(CContent* c, int index, int value, bool notify);
  static int ScrollValueFromPixel(CContent* c, int index, int pixel);
  // The first linked picture of the child's chain that shows its on and pressed looks; -1 none.
  static int FindStateImage(CContent* c, int index);
  static void CALLBACK SeqTimerProc(HWND wnd, UINT msg, UINT_PTR id, DWORD time);
  static void StartSeqTimer(CContent* c, int index);
  static void PaintPicture(HWND wnd);

  // Shows the child's own picture over its hit window and repaints it.
  static void ShowOwnPicture(CCntLink& child);
  // Repaints the state image, showing it first while any state bit is set.
  static void RefreshStateImage(CContent* c, int index);
};

// Track length L, thumb length T along a scroll child's orientation.
struct ScrollGeometry {
  bool horizontal;
  int track;
  int thumb;
  static ScrollGeometry Of(const CCntLink& child) {
    bool horizontal = child.hitW > child.hitH;
    return {horizontal, horizontal ? child.hitW : child.hitH, horizontal ? child.imgW : child.imgH};
  }
};

inline void Repaint(HWND wnd) {
  if (wnd) InvalidateRect(wnd, nullptr, FALSE);
}

inline void RaiseWindow(HWND wnd) {
  if (wnd) SetWindowPos(wnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Shows a picture and keeps the hit window it lies on above it, so the hit window keeps
// receiving the mouse.
inline void ShowPicture(HWND picture, HWND hit) {
  if (!picture) return;
  ShowWindow(picture, SW_SHOW);
  RaiseWindow(hit);
}
