// Scroll values of scroll bars and sliders and where their thumbs lie.
#include "child_control.h"

int ChildControl::ApplyScrollValue(CContent* c, int index, int value, bool notify) {
  CCntLink& child = c->children[index];
  if (value > child.max) value = child.max;
  if (value < child.min) value = child.min;
  if (value == child.value) return 0;
  child.value = value;
  long long range = static_cast<long long>(child.max) - child.min;
  if (range <= 0) return 0;
  ScrollGeometry g = ScrollGeometry::Of(child);
  long long offset = (static_cast<long long>(value) - child.min) * (g.track - g.thumb - 1) + range - 1;
  int pos = static_cast<int>(offset / range);
  int x = g.horizontal ? child.hitX + pos : child.imgX;
  int y = g.horizontal ? child.imgY : child.hitY + pos;
  constexpr UINT kMoveOnly = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
  if (child.imgWnd) {
    SetWindowPos(child.imgWnd, nullptr, x, y, 0, 0, kMoveOnly);
    Repaint(child.imgWnd);
  }
  if (child.name[0] == CNT_KIND_SLIDER) SetWindowPos(child.hitWnd, nullptr, x, y, 0, 0, kMoveOnly);
  RaiseWindow(child.hitWnd);
  if (notify) c->ChildScroll(index, child.name, child.value);
  return 1;
}

int ChildControl::ScrollValueFromPixel(CContent* c, int index, int pixel) {
  const CCntLink& child = c->children[index];
  ScrollGeometry g = ScrollGeometry::Of(child);
  if (pixel < 0) pixel = 0;
  if (pixel >= g.track) pixel = g.track - 1;
  long long k = g.track - g.thumb - 1;
  long long range = static_cast<long long>(child.max) - child.min;
  long long value = k > 0 && range > 0 ? child.min + (range * pixel + k - 1) / k : pixel;
  if (value > child.max) value = child.max;
  return ApplyScrollValue(c, index, static_cast<int>(value), true);
}
