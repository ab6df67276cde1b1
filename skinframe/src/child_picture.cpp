// What a child's picture window shows: a cell of the state sheet chosen by the child's kind and
// state, and the sequence timers that step through a sequence's cells.
#include <cstring>

#include "child_control.h"

namespace {

// Marks of linked pictures that belong to a sequence rather than to the owner's looks.
bool IsSequenceMark(char mark) { return mark == CNT_KIND_LOOP || mark == CNT_KIND_HOVER_SEQ || mark == CNT_KIND_LEAVE_SEQ; }

enum class Look { Keep, Hide, Cell };

struct Picture {
  Look look;
  int cell;
  HWND raise;  // the hit window raised when the picture is shown
};

Picture Hidden() { return {Look::Hide, 0, nullptr}; }
Picture Keep() { return {Look::Keep, 0, nullptr}; }
Picture CellOf(int cell, HWND raise) { return {Look::Cell, cell, raise}; }
bool HasSource(const CCntLink& child) { return child.srcX >= 0 && child.srcY >= 0; }

Picture FacePicture(const CCntLink& child) {
  if (child.state & CNT_STATE_ON) return Hidden();
  if (!HasSource(child)) return Keep();
  return CellOf(child.face < 0 ? 0 : child.face, child.hitWnd);
}

Picture LinkedPicture(const CCntLink* children, const CCntLink& child) {
  if (IsSequenceMark(child.name[1])) return Keep();
  const CCntLink& owner = children[child.owner];
  if (owner.link <= 0) return Hidden();
  if (owner.state & CNT_STATE_ON) return CellOf(0, owner.hitWnd);
  if ((owner.state & CNT_STATE_PRESSED) && owner.name[0] != CNT_KIND_TOGGLE)
    return CellOf(owner.secondState, owner.hitWnd);
  return Hidden();
}

Picture IdlePicture(CCntLink& child) {
  bool leave = child.name[0] == CNT_KIND_LEAVE_SEQ;
  if (leave && child.ringNext >= 1 && child.ringNext <= child.frames - 1) return CellOf(child.ringNext, child.hitWnd);
  // A leave sequence that has played out starts again from frame 0.
  if (leave) child.ringNext = 0;
  return child.face >= 0 ? CellOf(child.face, child.hitWnd) : Hidden();
}

Picture HoverPicture(CCntLink& child) {
  switch (child.name[0]) {
    case CNT_KIND_LEAVE_SEQ:
      child.ringNext = 1;
      return CellOf(1, child.hitWnd);
    case CNT_KIND_HOVER_SEQ:
      return CellOf(child.ringNext, child.hitWnd);
    default:
      return HasSource(child) ? CellOf(child.face < 0 ? 0 : child.face + 1, child.hitWnd) : Hidden();
  }
}

Picture ChoosePicture(CCntLink* children, int index) {
  CCntLink& child = children[index];
  switch (child.name[0]) {
    case CNT_KIND_FACE:
    case CNT_KIND_FACE2:
    case CNT_KIND_DATA:
      return FacePicture(child);
    case CNT_KIND_LOOP:
      return child.frames == 0 ? Hidden() : CellOf(child.ringNext, child.hitWnd);
    case CNT_KIND_SCROLL:
    case CNT_KIND_SLIDER:
      return HasSource(child) ? CellOf(0, child.hitWnd) : Keep();
    case CNT_KIND_LINKED:
      return LinkedPicture(children, child);
    default:
      break;
  }
  if ((child.state & CNT_STATE_ON) && child.link) return Hidden();
  if (child.state == 0) return IdlePicture(child);
  if (child.state == CNT_STATE_HOVER) return HoverPicture(child);
  return Hidden();
}

void CopyCell(HDC dc, HDC sheet, const CCntLink& child, int cell, int columns) {
  int x = child.srcX + (cell % columns) * child.imgW;
  int y = child.srcY + (cell / columns) * child.imgH;
  BitBlt(dc, 0, 0, child.imgW, child.imgH, sheet, x, y, SRCCOPY);
}

}  // namespace

int ChildControl::FindStateImage(CContent* c, int index) {
  int link = c->children[index].link;
  for (int guard = 0; guard < c->childCount && link > 0 && link < c->childCount; ++guard) {
    if (!IsSequenceMark(c->children[link].name[1])) return link;
    link = c->children[link].link;
  }
  return -1;
}

void ChildControl::PaintPicture(HWND wnd) {
  CContent* c;
  int index;
  if (!FromWindow(wnd, c, index) || !c->face || !c->sheet) {
    DefWindowProc(wnd, WM_PAINT, 0, 0);
    return;
  }
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(wnd, &paint);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, c->sheet);
  Picture picture = ChoosePicture(c->children, index);
  if (picture.look == Look::Hide) ShowWindow(wnd, SW_HIDE);
  if (picture.look == Look::Cell) {
    CopyCell(dc, memory, c->children[index], picture.cell, c->column);
    if (!IsWindowVisible(wnd)) {
      ShowWindow(wnd, SW_SHOW);
      RaiseWindow(picture.raise);
    }
  }
  SelectObject(memory, old);
  DeleteDC(memory);
  c->AfterChildPaint(index, c->children[index].name, dc);
  EndPaint(wnd, &paint);
}

void ChildControl::StartSeqTimer(CContent* c, int index) {
  CCntLink& child = c->children[index];
  if (!child.imgWnd || child.frames == 0) return;
  child.seqRunning = 1;
  SetTimer(child.imgWnd, CNT_SEQ_TIMER, c->timeBase, SeqTimerProc);
}

void CALLBACK ChildControl::SeqTimerProc(HWND wnd, UINT, UINT_PTR, DWORD) {
  CContent* c;
  int index;
  if (!FromWindow(wnd, c, index)) return;
  CCntLink& child = c->children[index];
  if (child.frames <= 0) {
    KillTimer(wnd, CNT_SEQ_TIMER);
    child.seqRunning = 0;
    return;
  }
  child.ringNext = static_cast<SHORT>((child.ringNext + 1) % child.frames);
  Repaint(wnd);
  if (child.ringNext == 0 && child.name[0] == CNT_KIND_LEAVE_SEQ) {
    ShowWindow(wnd, SW_HIDE);
    KillTimer(wnd, CNT_SEQ_TIMER);
    child.seqRunning = 0;
  }
}
