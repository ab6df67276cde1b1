// Hover, press, release and leave of a child control. With notify the routines run for real
// mouse input: they watch the hit window for the mouse leaving it and call the virtual
// operations; without notify (the simulations of the child API) only the looks change.
#include "child_control.h"
#include "child_window_tag.h"

namespace {

constexpr int kMoving = CNT_STATE_HOVER | CNT_STATE_PRESSED | CNT_STATE_DRAGGING;

bool IsScrollKind(char kind) { return kind == CNT_KIND_SCROLL || kind == CNT_KIND_SLIDER; }
// Kinds that keep following the mouse outside their hit window.
bool FollowsOutside(char kind) { return IsScrollKind(kind) || kind == CNT_KIND_RADIO; }

short PosX(LPARAM pos) { return static_cast<short>(pos & 0xFFFF); }
short PosY(LPARAM pos) { return static_cast<short>((pos >> 16) & 0xFFFF); }

// While a window holds the capture the child is under the mouse only when the cursor is over
// its hit window and no other window covers that point; without capture mouse messages only
// arrive while it is.
bool UnderMouse(HWND hit) {
  if (!GetCapture()) return true;
  POINT cursor{};
  GetCursorPos(&cursor);
  POINT local = cursor;
  ScreenToClient(hit, &local);
  RECT client{};
  GetClientRect(hit, &client);
  return PtInRect(&client, local) && WindowFromPoint(cursor) == hit;
}

int Clamp(int v, int low, int high) { return v < low ? low : (v > high ? high : v); }

// The thumb's start along the track, from where its picture lies now.
int ThumbStart(const CCntLink& child, const ScrollGeometry& g) {
  if (!child.imgWnd) return g.horizontal ? child.imgX - child.hitX : child.imgY - child.hitY;
  RECT rect{};
  GetWindowRect(child.imgWnd, &rect);
  POINT corner{rect.left, rect.top};
  ScreenToClient(GetParent(child.imgWnd), &corner);
  return g.horizontal ? corner.x - child.hitX : corner.y - child.hitY;
}

void DragSlider(CContent* c, int index, CCntLink& child) {
  ScrollGeometry g = ScrollGeometry::Of(child);
  POINT cursor{};
  GetCursorPos(&cursor);
  ScreenToClient(GetParent(child.hitWnd), &cursor);
  int along = g.horizontal ? cursor.x - child.hitX : cursor.y - child.hitY;
  ChildControl::ScrollValueFromPixel(c, index, Clamp(along - child.dragAnchor, 0, g.track - g.thumb));
}

void DragScrollBar(CContent* c, int index, CCntLink& child, LPARAM pos) {
  ScrollGeometry g = ScrollGeometry::Of(child);
  int along = g.horizontal ? PosX(pos) : PosY(pos);
  ChildControl::ScrollValueFromPixel(c, index, Clamp(along - child.dragAnchor, 0, g.track - g.thumb));
}

void PressScrollBar(CContent* c, int index, CCntLink& child, LPARAM pos) {
  ScrollGeometry g = ScrollGeometry::Of(child);
  int along = g.horizontal ? PosX(pos) : PosY(pos);
  int start = ThumbStart(child, g);
  if (child.page == 0) {
    ChildControl::ScrollValueFromPixel(c, index, along);
  } else if (along < start) {
    ChildControl::ApplyScrollValue(c, index, child.value - child.page, true);
  } else if (along >= start + g.thumb) {
    ChildControl::ApplyScrollValue(c, index, child.value + child.page, true);
  } else {
    child.dragAnchor = along - start;
    child.state |= CNT_STATE_DRAGGING;
  }
  SetCapture(child.hitWnd);
}

// Every other member of the ring that has a state image loses its whole state; then the child
// itself is on.
void PressRadio(CContent* c, int index, CCntLink& child) {
  int member = child.ringNext;
  for (int guard = 0; guard < c->GetTotalChild(); ++guard) {
    if (member < 0 || member >= c->GetTotalChild()) break;
    int image = ChildControl::FindStateImage(c, member);
    if (image >= 0) {
      CCntLink& picture = ChildControl::Children(c)[image];
      ShowPicture(picture.imgWnd, ChildControl::Children(c)[member].hitWnd);
      ChildControl::Children(c)[member].state = 0;
      Repaint(picture.imgWnd);
    }
    if (member == index) break;
    member = ChildControl::Children(c)[member].ringNext;
  }
  RaiseWindow(child.hitWnd);
  child.state |= CNT_STATE_ON;
  SetCapture(child.hitWnd);
}

// A leave sequence turns on when one of its linked pictures is marked with the role 2.
void PressLeaveSequence(CContent* c, CCntLink& child) {
  int link = child.link;
  for (int guard = 0; guard < c->GetTotalChild() && link > 0 && link < c->GetTotalChild(); ++guard) {
    const CCntLink& picture = ChildControl::Children(c)[link];
    if (picture.frames == 2) {
      child.state |= CNT_STATE_ON;
      SetCapture(child.hitWnd);
    }
    if (picture.frames == 0 || picture.link == 0) break;
    link = picture.link;
  }
}

}  // namespace

bool ChildControl::FromWindow(HWND wnd, CContent*& owner, int& index) {
  ChildWindowTag* tag = wnd ? ChildTagOf(wnd) : nullptr;
  if (!tag || !tag->owner || !tag->owner->ValidChild(tag->index)) return false;
  owner = tag->owner;
  index = tag->index;
  return true;
}

void ChildControl::ShowOwnPicture(CCntLink& child) {
  if (!child.imgWnd) return;
  ShowWindow(child.imgWnd, SW_SHOW);
  RaiseWindow(child.hitWnd);
  Repaint(child.imgWnd);
}

void ChildControl::RefreshStateImage(CContent* c, int index) {
  int image = FindStateImage(c, index);
  if (image < 0) return;
  HWND wnd = c->children[image].imgWnd;
  if (c->children[index].state) ShowPicture(wnd, c->children[index].hitWnd);
  Repaint(wnd);
}

void ChildControl::ChildEnter(HWND hit, WPARAM keys, LPARAM pos, bool notify) {
  CContent* c;
  int index;
  if (!FromWindow(hit, c, index)) return;
  CCntLink& child = c->children[index];
  char kind = child.name[0];
  bool under = UnderMouse(hit);
  if (!under && !FollowsOutside(kind)) return;
  if (notify) CContent::SetTrackedWindow(hit);
  if (child.state & CNT_STATE_DRAGGING) {
    if (kind == CNT_KIND_SLIDER) DragSlider(c, index, child);
    if (kind == CNT_KIND_SCROLL) DragScrollBar(c, index, child, pos);
  }
  if (!IsScrollKind(kind) && under && GetCapture() && !(child.state & kMoving)) ChildPress(hit, keys, pos, true);
  if (!FromWindow(hit, c, index) || (child.state & CNT_STATE_HOVER)) return;
  if (notify && !c->ChildMoveIn(index, child.name)) return;
  if (!FromWindow(hit, c, index)) return;
  child.state |= CNT_STATE_HOVER;
  if (kind == CNT_KIND_HOVER_SEQ && child.imgWnd && child.frames) {
    child.ringNext = 1;
    StartSeqTimer(c, index);
  }
  // A hidden picture gets no paint, so a hover sequence is shown too.
  ShowOwnPicture(child);
}

void ChildControl::ChildPress(HWND hit, WPARAM, LPARAM pos, bool notify) {
  CContent* c;
  int index;
  if (!FromWindow(hit, c, index)) return;
  CCntLink& child = c->children[index];
  if (notify) CContent::SetTrackedWindow(hit);
  switch (child.name[0]) {
    case CNT_KIND_SLIDER:
      child.state |= CNT_STATE_DRAGGING;
      child.dragAnchor = ScrollGeometry::Of(child).horizontal ? PosX(pos) : PosY(pos);
      SetCapture(hit);
      break;
    case CNT_KIND_SCROLL:
      PressScrollBar(c, index, child, pos);
      break;
    case CNT_KIND_RADIO:
      PressRadio(c, index, child);
      break;
    case CNT_KIND_LEAVE_SEQ:
      if (child.frames) PressLeaveSequence(c, child);
      break;
    case CNT_KIND_TOGGLE:
      SetCapture(hit);
      break;
    default:
      break;
  }
  if (!FromWindow(hit, c, index) || (child.state & CNT_STATE_PRESSED)) return;
  child.state |= CNT_STATE_PRESSED;
  int image = FindStateImage(c, index);
  if (image >= 0 && c->children[image].imgWnd) {
    ShowWindow(c->children[image].imgWnd, SW_SHOW);
    RaiseWindow(hit);
    Repaint(c->children[image].imgWnd);
  }
  // The own picture shows nothing while pressed.
  Repaint(child.imgWnd);
  SetCapture(hit);
}

void ChildControl::ChildRelease(HWND hit, WPARAM, LPARAM, bool notify) {
  CContent* c;
  int index;
  if (!FromWindow(hit, c, index)) return;
  CCntLink& child = c->children[index];
  char kind = child.name[0];
  bool under = true;
  if (GetCapture()) {
    under = UnderMouse(hit);
    ReleaseCapture();
  }
  if (!under && !FollowsOutside(kind)) {
    child.state &= ~CNT_STATE_PRESSED;
    ShowOwnPicture(child);
    RefreshStateImage(c, index);
    return;
  }
  if (notify) CContent::SetTrackedWindow(hit);
  if (!(child.state & CNT_STATE_PRESSED)) return;
  if (IsScrollKind(kind) && (child.state & CNT_STATE_DRAGGING)) {
    child.state &= ~CNT_STATE_DRAGGING;
    if (notify) c->ChildChange(index, child.name, child.value);
    if (!FromWindow(hit, c, index)) return;
  }
  if (kind == CNT_KIND_TOGGLE) child.state ^= CNT_STATE_ON;
  child.state &= ~CNT_STATE_PRESSED;
  ShowOwnPicture(child);
  RefreshStateImage(c, index);
  if (notify) c->ChildClick(index, child.name);
}

void ChildControl::ChildLeave(HWND hit, WPARAM, LPARAM, bool notify) {
  CContent* c;
  int index;
  if (!FromWindow(hit, c, index)) return;
  CCntLink& child = c->children[index];
  char kind = child.name[0];
  if (IsScrollKind(kind) && GetCapture() == hit) return;
  if (!(child.state & ~CNT_STATE_ON)) return;
  child.state &= FollowsOutside(kind) ? (CNT_STATE_PRESSED | CNT_STATE_ON) : CNT_STATE_ON;
  if (kind == CNT_KIND_LEAVE_SEQ && !(child.state & CNT_STATE_ON)) {
    StartSeqTimer(c, index);
    return;
  }
  if (kind == CNT_KIND_HOVER_SEQ) {
    child.ringNext = 0;
    child.seqRunning = 0;
    if (child.imgWnd) KillTimer(child.imgWnd, CNT_SEQ_TIMER);
  }
  ShowOwnPicture(child);
  RefreshStateImage(c, index);
  if (notify) c->ChildMoveOut(index, child.name);
}
