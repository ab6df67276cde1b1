/*
 * Supplies the common base of the pop-up pages. CreatePage builds the window, resolves the names
 * in the derived page's table to child ids and only then runs SetUp, which can therefore use those
 * ids. Later, Row turns a child id back into its table row, and SendDialog passes the page's
 * answer to the dialog as WM_COMMAND. The brush that EditColours returns stays owned by the page,
 * which replaces it on each call and deletes the last one in the destructor.
 */
#include "platform/controls.h"
#include "shell/popup_pages.h"
#include "shell/shell_globals.h"

CPopupPage::~CPopupPage() {
  if (brush_) DeleteObject(brush_);
}

HWND CPopupPage::CreatePage(HWND dialog, int x, int y, const char* folder, const char* skin) {
  dialog_ = dialog;
  HWND window = Create(dialog, x, y, WS_CHILD, folder, skin, folder, ".bmp", -2);
  for (int row = 0; row < rows_; ++row) table_[row].childId = GetChildByName(table_[row].name);
  SetUp();
  return window;
}

int CPopupPage::Row(int childId) const {
  for (int row = 0; row < rows_; ++row)
    if (table_[row].childId == childId && childId >= 0) return row;
  return -1;
}

LRESULT CPopupPage::SendDialog(WPARAM wParam, LPARAM lParam) const {
  return SendMessage(dialog_, WM_COMMAND, wParam, lParam);
}

LRESULT CPopupPage::EditColours(HDC dc) {
  SetBkMode(dc, TRANSPARENT);
  SetBkColor(dc, 0x003C3C36);
  SetTextColor(dc, 0x00C8C8C8);
  if (brush_) DeleteObject(brush_);
  brush_ = CreateSolidBrush(0x003C3C36);
  return reinterpret_cast<LRESULT>(brush_);
}

void CPopupPage::Enable(int row, bool on) {
  EnableChild(Id(row), on ? 1 : 0);
  SetChildFace(Id(row), on ? -1 : 1);
}

HWND CPopupPage::CreateNameEdit(int placeRow, int limit, DWORD style) {
  RECT r{};
  EnableChild(Id(placeRow), 0);
  GetChildRect(Id(placeRow), &r);
  HWND edit = CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, r.left, r.top + 1,
                             r.right - r.left, r.bottom - r.top, GetHWND(), nullptr, nullptr, nullptr);
  if (!edit) return nullptr;
  if (g_hUiFont) SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(g_hUiFont), FALSE);
  SendMessage(edit, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
  return edit;
}
