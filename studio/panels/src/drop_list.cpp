// The panels' drop lists: set-up, drawing, keys, scrolling, choice, closing and destruction.
#include "panels/drop_list.h"

#include <algorithm>
#include <cstring>

#include "panels/flat_scroll.h"
#include "panels/item_picture.h"
#include "platform/controls.h"

namespace {

// The list starts hidden, as WS_VISIBLE is not set, and shows on Open. LBS_NOTIFY brings the
// LBN_SELCHANGE that Handle turns into a choice, LBS_WANTKEYBOARDINPUT the WM_VKEYTOITEM that Key
// answers. Without LBS_NOINTEGRALHEIGHT Windows would trim the height to whole rows.
constexpr DWORD kListStyle = WS_CHILD | WS_BORDER | LBS_NOTIFY | LBS_WANTKEYBOARDINPUT | LBS_NOINTEGRALHEIGHT;
// As the answer to WM_VKEYTOITEM, -2 tells the list box that the key is dealt with, so it does not
// move the selection a second time after Key.
constexpr unsigned long kNothingMore = static_cast<unsigned long>(-2);

}  // namespace

CDropList::~CDropList() {
  for (int i = 0; i < kMaxItems; ++i) {
    FreeItemPicture(&normalDcs[i], &normalBitmaps[i], &normalBits[i]);
    FreeItemPicture(&selectedDcs[i], &selectedBitmaps[i], &selectedBits[i]);
  }
}

HWND CDropList::Create(HWND panel, HINSTANCE instance, const Place& place, bool pictures, int itemHeight,
                       WNDPROC listProc) {
  panel_ = panel;
  pictures_ = pictures;
  // Picture lists get the flat bar when their items are in; text lists keep the normal one.
  DWORD style = kListStyle | (pictures ? LBS_OWNERDRAWFIXED : WS_VSCROLL);
  list_ = CreateWindowEx(pictures ? WS_EX_WINDOWEDGE : 0, "LISTBOX", "", style, place.x, place.y, place.width,
                         place.height, panel, nullptr, instance, nullptr);
  if (!list_) return nullptr;
  if (pictures && itemHeight > 0) SendMessage(list_, LB_SETITEMHEIGHT, 0, itemHeight);
  if (listProc) SetWindowLongPtr(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(listProc));
  return list_;
}

// The list is unsorted, so the count before adding is both the new row's index and its picture
// slot; Draw relies on that. Returns -1 when the list is full or a picture cannot be made.
int CDropList::AddPictureItem(const void* normal, const void* selected, int w, int h) {
  int item = static_cast<int>(SendMessage(list_, LB_GETCOUNT, 0, 0));
  if (item < 0 || item >= kMaxItems) return -1;
  HDC screen = GetDC(panel_);
  BOOL made = MakeItemPicture(screen, w, h, normal, &normalDcs[item], &normalBitmaps[item], &normalBits[item]) &&
              MakeItemPicture(screen, w, h, selected, &selectedDcs[item], &selectedBitmaps[item], &selectedBits[item]);
  ReleaseDC(panel_, screen);
  if (!made) return -1;
  SendMessage(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(""));
  SendMessage(list_, LB_SETITEMDATA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(normalBitmaps[item]));
  return item;
}

int CDropList::AddTextItem(const char* text) {
  return static_cast<int>(SendMessage(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

// Call it after the last item, since the count sets the scroll range: 12 items with 9 visible give
// a maximum of 3. LB_SETCURSEL sends no LBN_SELCHANGE, so onChoose does not run here.
void CDropList::Finish(int visibleRows) {
  int count = static_cast<int>(SendMessage(list_, LB_GETCOUNT, 0, 0));
  if (pictures_) InitFlatScrollBar(&list_, std::max(0, count - visibleRows));
  SendMessage(list_, LB_SETCURSEL, 0, 0);
}

void CDropList::FitTextItems() {
  // An item's text starts this far into its row; the same room is kept on its right.
  constexpr int kTextInset = 2;
  const int count = static_cast<int>(SendMessage(list_, LB_GETCOUNT, 0, 0));
  const int itemHeight = static_cast<int>(SendMessage(list_, LB_GETITEMHEIGHT, 0, 0));
  if (count <= 0 || itemHeight <= 0) return;
  HDC dc = GetDC(list_);
  // A fresh DC holds the system font, so the list's own is selected for measuring; a WM_SETFONT
  // must therefore come before this call.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(list_, WM_GETFONT, 0, 0)));
  int widest = 0;
  for (int item = 0; item < count; ++item) {
    char text[256] = {};
    // LB_GETTEXT takes no buffer size, so a text is read only if it fits with its terminator: 255
    // characters are measured, 256 are skipped.
    if (SendMessage(list_, LB_GETTEXTLEN, static_cast<WPARAM>(item), 0) >= static_cast<LRESULT>(sizeof text)) continue;
    SendMessage(list_, LB_GETTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
    SIZE extent{};
    GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &extent);
    widest = std::max(widest, static_cast<int>(extent.cx));
  }
  SelectObject(dc, old);
  ReleaseDC(list_, dc);
  RECT window{}, client{};
  GetWindowRect(list_, &window);
  GetClientRect(list_, &client);
  // The frame (and a scroll bar, if one shows) around the client area stays as it is.
  const int frameWidth = (window.right - window.left) - client.right;
  const int frameHeight = (window.bottom - window.top) - client.bottom;
  // The list may widen but never narrows. With a window of 100, a frame of 2 and a widest text of
  // 120 it becomes 126; a text of 80 needs only 86, so it stays 100.
  const int width = std::max(static_cast<int>(window.right - window.left), widest + 2 * kTextInset + frameWidth);
  SetWindowPos(list_, nullptr, 0, 0, width, count * itemHeight + frameHeight,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDropList::Open() {
  // Above every child of the panel, those made after the list included.
  SetWindowPos(list_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  if (onOpenChanged) onOpenChanged(true);
  open_ = true;
}

void CDropList::Close() {
  ShowWindow(list_, SW_HIDE);
  if (onOpenChanged) onOpenChanged(false);
  open_ = false;
}

int CDropList::Selection() const { return static_cast<int>(SendMessage(list_, LB_GETCURSEL, 0, 0)); }

unsigned long CDropList::Draw(const DRAWITEMSTRUCT* item) const {
  int index = static_cast<int>(item->itemID);
  if (item->itemID == static_cast<UINT>(-1) || index < 0 || index >= kMaxItems) return 1;
  bool selected = item->itemAction == ODA_FOCUS || (item->itemState & ODS_SELECTED);
  HDC source = selected ? selectedDcs[index] : normalDcs[index];
  const RECT& r = item->rcItem;
  if (source) BitBlt(item->hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, source, 0, 0, SRCCOPY);
  return 1;
}

unsigned long CDropList::Key(int vk) {
  int count = static_cast<int>(SendMessage(list_, LB_GETCOUNT, 0, 0));
  int current = Selection();
  switch (vk) {
    case VK_RETURN: Choose(); break;
    case VK_ESCAPE: Close(); break;
    case VK_UP:
    case VK_DOWN: {
      // Stays within the rows: with 5 items, Down from 4 gives 4; with nothing selected (-1), Up
      // gives 0.
      int next = std::clamp(current + (vk == VK_UP ? -1 : 1), 0, std::max(0, count - 1));
      SendMessage(list_, LB_SETCURSEL, static_cast<WPARAM>(next), 0);
      // LB_SETCURSEL may scroll the list to show the row, so the flat bar is set to the new top
      // row.
      if (pictures_) FlatSB_SetScrollPos(list_, SB_VERT, static_cast<int>(SendMessage(list_, LB_GETTOPINDEX, 0, 0)), TRUE);
      break;
    }
    default: break;
  }
  return kNothingMore;
}

unsigned long CDropList::Scroll(WPARAM wParam) {
  int pos = FlatSB_GetScrollPos(list_, SB_VERT);
  struct Move { int code; int delta; };
  const Move moves[] = {{SB_LINEUP, -1}, {SB_LINEDOWN, 1}, {SB_PAGEUP, -3}, {SB_PAGEDOWN, 3}};
  int code = LOWORD(wParam);
  for (const Move& m : moves)
    if (m.code == code) pos += m.delta;
  // The thumb reports an absolute position, which replaces the old one instead of adding to it.
  if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK) pos = static_cast<short>(HIWORD(wParam));
  FlatSB_SetScrollPos(list_, SB_VERT, pos, TRUE);
  return 1;
}

// onChoose comes before Close, so that a panel has stored the new text when onOpenChanged(false)
// redraws its face. With no selection the list just closes.
void CDropList::Choose() {
  int item = Selection();
  if (item >= 0 && onChoose) onChoose(item);
  Close();
}

// True means the message was the list's and *result holds the answer to return; on false *result
// is untouched and the panel goes on with the message.
bool CDropList::Handle(UINT msg, WPARAM wParam, LPARAM lParam, unsigned long* result) {
  if (!list_) return false;
  HWND from = reinterpret_cast<HWND>(lParam);
  switch (msg) {
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (!pictures_ || !item || item->hwndItem != list_) return false;
      *result = Draw(item);
      return true;
    }
    case WM_VKEYTOITEM:
      if (from != list_) return false;
      *result = Key(LOWORD(wParam));
      return true;
    case WM_VSCROLL:
      if (from != list_ || !pictures_) return false;
      *result = Scroll(wParam);
      return true;
    case WM_COMMAND:
      if (from != list_ || HIWORD(wParam) != LBN_SELCHANGE) return false;
      Choose();
      *result = 0;
      return true;
    case WM_DESTROY:
      // WM_DESTROY reaches the panel before its children are destroyed, so the list still exists
      // here; returning false lets the panel do its own clean-up.
      if (pictures_) UninitializeFlatSB(list_);
      return false;
    default:
      return false;
  }
}
