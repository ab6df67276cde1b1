#include "scroll_bar_control.h"

namespace platform::controls {

ScrollGeometry ScrollBarControl::Geometry() const {
  RECT r;
  GetClientRect(hwnd_, &r);
  return Vertical() ? controls::Measure(bar_, r.bottom, r.right) : controls::Measure(bar_, r.right, r.bottom);
}

void ScrollBarControl::Report(int code, int pos) const {
  HWND target = NotifyTarget();
  if (target)
    SendMessage(target, Vertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(hwnd_));
}

void ScrollBarControl::Press(LPARAM lParam) {
  if (!bar_.enabled) return;
  ScrollGeometry g = Geometry();
  ScrollPart part = PartAt(g, Along(lParam));
  if (part == ScrollPart::None) return;
  SetCapture(hwnd_);
  if (part == ScrollPart::Thumb) {
    dragging_ = true;
    grabOffset_ = Along(lParam) - g.thumbStart;
    bar_.trackPos = bar_.pos;
    return;
  }
  Report(CodeOf(part), 0);
}

void ScrollBarControl::Drag(LPARAM lParam) {
  int pos = PosForThumb(bar_, Geometry(), Along(lParam) - grabOffset_);
  if (pos == bar_.trackPos) return;
  bar_.trackPos = pos;
  Report(SB_THUMBTRACK, pos);
}

void ScrollBarControl::Release() {
  if (GetCapture() != hwnd_) return;
  ReleaseCapture();
  if (dragging_) Report(SB_THUMBPOSITION, bar_.trackPos);
  dragging_ = false;
  Report(SB_ENDSCROLL, 0);
}

LRESULT ScrollBarControl::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case SBM_SETSCROLLINFO: {
      const ScrollBarState before = bar_;
      int pos = bar_.Apply(*reinterpret_cast<const SCROLLINFO*>(lParam));
      if (wParam && !bar_.SameValues(before)) Redraw();
      return pos;
    }
    case SBM_GETSCROLLINFO: bar_.Fill(*reinterpret_cast<SCROLLINFO*>(lParam)); return TRUE;
    case SBM_SETPOS: {
      int old = bar_.pos;
      SCROLLINFO info{sizeof(info), SIF_POS, 0, 0, 0, static_cast<int>(wParam), 0};
      bar_.Apply(info);
      if (lParam && bar_.pos != old) Redraw();
      return old;
    }
    case SBM_GETPOS: return bar_.pos;
    case SBM_SETRANGE: {
      SCROLLINFO info{sizeof(info), SIF_RANGE, static_cast<int>(wParam), static_cast<int>(lParam), 0, 0, 0};
      bar_.Apply(info);
      return bar_.pos;
    }
    case SBM_GETRANGE:
      if (wParam) *reinterpret_cast<LPINT>(wParam) = bar_.min;
      if (lParam) *reinterpret_cast<LPINT>(lParam) = bar_.max;
      return 0;
    case WM_ENABLE: bar_.enabled = wParam != 0; Redraw(); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: Press(lParam); return 0;
    case WM_MOUSEMOVE: if (dragging_) Drag(lParam); return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: Release(); return 0;
    case WM_PAINT: {
      PaintScope paint(hwnd_, Font());
      if (paint.dc()) DrawScrollBar(paint.dc(), paint.client(), Vertical(), bar_);
      return 0;
    }
    default: return Control::Handle(msg, wParam, lParam);
  }
}

}  // namespace platform::controls
