// The "Character Map" window of the font dialog: a 15 x 15 grid of one-byte characters in the
// map font, a zoom square over the highlighted cell, and a double click that picks a cell.
#include <algorithm>

#include "panels/op_text.h"

namespace {

using S = TextPanelState;

// Returns the cell under the mouse, or -1 outside the grid. Cells count along the rows: column 2
// of row 1 is 2 + 15 = 17. The casts to short keep negative coordinates negative, and the test has
// to precede the division, which would round a small negative x to column 0.
int CellAt(LPARAM lParam) {
  const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
  if (x < 0 || y < 0 || x >= S::kMapSize || y >= S::kMapSize) return -1;
  return x / S::kCell + S::kColumns * (y / S::kCell);
}

void Paint(HWND hwnd) {
  TextPanelState& s = TextPanel();
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  SetBkMode(dc, TRANSPARENT);
  HFONT font = CreateFontIndirect(&s.mapFont);
  HGDIOBJ old = SelectObject(dc, font);
  // One line more than there are columns, to close the right and bottom edges. One index serves
  // both directions because the grid is square.
  for (int i = 0; i <= S::kColumns; ++i) {
    MoveToEx(dc, i * S::kCell, 0, nullptr);
    LineTo(dc, i * S::kCell, S::kMapSize);
    MoveToEx(dc, 0, i * S::kCell, nullptr);
    LineTo(dc, S::kMapSize, i * S::kCell);
  }
  for (int cell = 0; cell < S::kCells; ++cell) {
    const int left = (cell % S::kColumns) * S::kCell, top = (cell / S::kColumns) * S::kCell;
    RECT r{left, top, left + S::kCell, top + S::kCell};
    const char text[2] = {static_cast<char>(CharacterMapCode(cell)), 0};
    // Without DT_NOPREFIX the ampersand would be taken as an underline mark and not drawn.
    DrawText(dc, text, 1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  // Drawn after the grid so that the square covers the neighbouring cells. It is left out after a
  // font change until the next click.
  if (s.highlightCell != -1 && !s.fontChanged) {
    Rectangle(dc, s.zoom.left, s.zoom.top, s.zoom.right, s.zoom.bottom);
    HFONT zoomFont = CreateFontIndirect(&s.zoomFont);
    SelectObject(dc, zoomFont);
    const char text[2] = {static_cast<char>(CharacterMapCode(s.highlightCell)), 0};
    RECT r = s.zoom;
    DrawText(dc, text, 1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // A font must not be deleted while it is selected into a device context, so the map font goes
    // back in first. The end of the function follows the same rule.
    SelectObject(dc, font);
    DeleteObject(zoomFont);
  }
  SelectObject(dc, old);
  DeleteObject(font);
  EndPaint(hwnd, &ps);
}

// Clicking the highlighted cell again removes the zoom. A click outside the grid still clears
// fontChanged but moves nothing.
void Highlight(HWND hwnd, int cell) {
  TextPanelState& s = TextPanel();
  s.fontChanged = 0;
  if (cell < 0) return;
  // The old square has to be invalidated before s.zoom is overwritten, or its picture would stay
  // on screen.
  if (s.highlightCell != -1) InvalidateRect(hwnd, &s.zoom, TRUE);
  if (cell == s.highlightCell) {
    s.highlightCell = -1;
  } else {
    s.highlightCell = cell;
    s.zoom = CharacterMapZoomSquare(cell);
    InvalidateRect(hwnd, &s.zoom, TRUE);
  }
  SetFocus(hwnd);
}

}  // namespace

// Starts the square 10 pixels left of and above the cell and keeps it inside the map: cell 0 would
// start at -10 and is moved to 0.
RECT CharacterMapZoomSquare(int cell) {
  const int column = cell % S::kColumns, row = cell / S::kColumns;
  const int limit = S::kMapSize - S::kZoom;
  const int left = std::min(std::max(S::kCell * column - 10, 0), limit);
  const int top = std::min(std::max(S::kCell * row - 10, 0), limit);
  return RECT{left, top, left + S::kZoom, top + S::kZoom};
}

LRESULT CALLBACK CharacterMapProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TextPanelState& s = TextPanel();
  switch (msg) {
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_LBUTTONDOWN: Highlight(hwnd, CellAt(lParam)); break;
    case WM_LBUTTONDBLCLK: {
      const int cell = CellAt(lParam);
      // A double click outside the grid keeps the earlier choice.
      if (cell >= 0) s.chosenCell = cell;
      if (HWND dialog = GetParent(hwnd)) InvalidateRect(dialog, &s.preview, TRUE);
      SetFocus(hwnd);
      break;
    }
    case WM_RBUTTONDOWN:
      s.highlightCell = -1;
      InvalidateRect(hwnd, &s.zoom, TRUE);
      break;
    default: break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}
