#include "list_box.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "scroll_bar_state.h"

namespace platform::controls {

ListBox* ListBoxOf(HWND hwnd) {
  char name[16] = "";
  if (!GetClassName(hwnd, name, sizeof name) || strcasecmp(name, "LISTBOX") != 0) return nullptr;
  return reinterpret_cast<ListBox*>(reinterpret_cast<Control*>(GetWindowLongPtr(hwnd, 0)));
}

ListBox::ListBox(HWND hwnd, const CREATESTRUCT* create)
    : Control(hwnd), ownsBar_(create && (create->style & WS_VSCROLL)) {}

void ListBox::AttachToCombo(HWND combo) {
  combo_ = combo;
  Measure();
  UpdateScroll();
}


int ListBox::Visible() const {
  RECT r;
  GetClientRect(hwnd_, &r);
  return std::max(1, static_cast<int>(r.bottom / std::max(1, itemHeight_)));
}

void ListBox::Measure() {
  HDC dc = GetDC(hwnd_);
  HGDIOBJ old = SelectObject(dc, Font());
  TEXTMETRICA tm{};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(hwnd_, dc);
  itemHeight_ = tm.tmHeight + 1;
  if (!OwnerDraw()) return;
  MEASUREITEMSTRUCT mis{combo_ ? static_cast<UINT>(ODT_COMBOBOX) : static_cast<UINT>(ODT_LISTBOX),
                        static_cast<UINT>(GetDlgCtrlID(combo_ ? combo_ : hwnd_)), 0, 0,
                        static_cast<UINT>(itemHeight_), 0};
  HWND target = combo_ ? GetParent(combo_) : NotifyTarget();
  if (target) SendMessage(target, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
  if (mis.itemHeight > 0) itemHeight_ = static_cast<int>(mis.itemHeight);
}

void ListBox::Notify(UINT code) const {
  if (combo_) {
    SendMessage(combo_, WM_COMMAND, MAKEWPARAM(0, code), reinterpret_cast<LPARAM>(hwnd_));
    return;
  }
  if (Style() & LBS_NOTIFY) Command(code);
}

int ListBox::Insert(int index, LPARAM value) {
  Item item;
  if (HasStrings()) item.text = value ? reinterpret_cast<const char*>(value) : "";
  else item.data = static_cast<ULONG_PTR>(value);
  if (index < 0 || index > Count()) index = Count();
  if ((Style() & LBS_SORT) && HasStrings()) {
    auto at = std::upper_bound(items_.begin(), items_.end(), item.text, [](const std::string& t, const Item& i) {
      return strcasecmp(t.c_str(), i.text.c_str()) < 0;
    });
    index = static_cast<int>(at - items_.begin());
  }
  items_.insert(items_.begin() + index, item);
  if (cur_ >= index) ++cur_;
  UpdateScroll();
  Redraw();
  return index;
}

int ListBox::Find(int after, const char* text, bool exact) const {
  if (!text || items_.empty()) return LB_ERR;
  size_t length = strlen(text);
  int n = Count();
  int start = after < -1 || after >= n ? -1 : after;
  for (int k = 1; k <= n; ++k) {
    int i = (start + k) % n;
    const std::string& t = items_[static_cast<size_t>(i)].text;
    bool match = exact ? strcasecmp(t.c_str(), text) == 0 : strncasecmp(t.c_str(), text, length) == 0;
    if (HasStrings() ? match : items_[static_cast<size_t>(i)].data == reinterpret_cast<ULONG_PTR>(text)) return i;
  }
  return LB_ERR;
}

void ListBox::Select(int index, bool notify) {
  if (index < -1 || index >= Count()) index = -1;
  if (index == cur_) return;
  for (Item& item : items_) item.selected = false;
  cur_ = index;
  if (cur_ >= 0) {
    items_[static_cast<size_t>(cur_)].selected = true;
    EnsureVisible(cur_);
  }
  Redraw();
  if (notify) Notify(LBN_SELCHANGE);
}

void ListBox::EnsureVisible(int index) {
  int visible = Visible();
  if (index < top_) top_ = index;
  else if (index >= top_ + visible) top_ = index - visible + 1;
  UpdateScroll();
}

void ListBox::UpdateScroll() {
  top_ = std::clamp(top_, 0, std::max(0, Count() - Visible()));
  if (!ownsBar_ && !(Style() & WS_VSCROLL)) return;
  SCROLLINFO info{sizeof(info), SIF_ALL, 0, std::max(0, Count() - 1), static_cast<UINT>(Visible()), top_, 0};
  SetScrollInfo(hwnd_, SB_VERT, &info, FALSE);
  // A bar the owner added later (a flat one) is the owner's to show.
  if (!ownsBar_) return;
  bool needed = Count() > Visible();
  if (!(Style() & LBS_DISABLENOSCROLL)) {
    ShowScrollBar(hwnd_, SB_VERT, needed);
    return;
  }
  ScrollBarState* bar = WindowBar(hwnd_, SB_VERT);
  if (bar && bar->enabled != needed) EnableScrollBar(hwnd_, SB_VERT, needed ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
}

void ListBox::Scroll(int code, int thumb) {
  int visible = Visible();
  static constexpr struct {
    int code, pageSteps, lineSteps;
  } kSteps[] = {{SB_LINEUP, 0, -1}, {SB_LINEDOWN, 0, 1}, {SB_PAGEUP, -1, 0}, {SB_PAGEDOWN, 1, 0}};
  for (const auto& step : kSteps)
    if (step.code == code) top_ += step.pageSteps * visible + step.lineSteps;
  if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) top_ = thumb;
  if (code == SB_TOP) top_ = 0;
  if (code == SB_BOTTOM) top_ = Count();
  UpdateScroll();
  Redraw();
  SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// The parent may take the key (-2), leave it to the list (-1), or name the item the key acts
// from (>= 0); keys that move nothing do nothing on that item either.
void ListBox::Key(UINT vk) {
  int from = cur_;
  if (Style() & LBS_WANTKEYBOARDINPUT) {
    HWND target = NotifyTarget();
    LRESULT r = target ? SendMessage(target, WM_VKEYTOITEM, MAKEWPARAM(vk, std::max(cur_, 0)),
                                     reinterpret_cast<LPARAM>(hwnd_))
                       : -1;
    if (r == -2 || !IsWindow(hwnd_)) return;
    if (r >= 0) from = static_cast<int>(r);
  }
  int visible = Visible();
  static constexpr struct {
    UINT vk;
    int pages, lines;
  } kMoves[] = {{VK_UP, 0, -1}, {VK_DOWN, 0, 1}, {VK_PRIOR, -1, 0}, {VK_NEXT, 1, 0}};
  bool moves = false;
  int target = from;
  for (const auto& move : kMoves)
    if (move.vk == vk) {
      moves = true;
      target = from < 0 ? 0 : from + move.pages * (visible - 1) + move.lines;
    }
  if (vk == VK_HOME || vk == VK_END) {
    moves = true;
    target = vk == VK_HOME ? 0 : Count() - 1;
  }
  if (!moves || Count() == 0) return;
  target = std::clamp(target, 0, Count() - 1);
  if (target != cur_) Select(target, true);
}

RECT ListBox::ItemRect(int index) const {
  RECT r;
  GetClientRect(hwnd_, &r);
  int y = (index - top_) * itemHeight_;
  return RECT{0, y, r.right, y + itemHeight_};
}

int ListBox::ItemAt(POINT p) const {
  if (p.y < 0) return -1;
  int index = top_ + p.y / std::max(1, itemHeight_);
  return index < Count() ? index : -1;
}

void ListBox::DrawItem(HDC dc, int index, const RECT& rect) {
  const Item& item = items_[static_cast<size_t>(index)];
  if (OwnerDraw()) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = combo_ ? ODT_COMBOBOX : ODT_LISTBOX;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(combo_ ? combo_ : hwnd_));
    dis.itemID = static_cast<UINT>(index);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = (item.selected ? ODS_SELECTED : 0) | (focused_ && index == cur_ ? ODS_FOCUS : 0);
    dis.hwndItem = hwnd_;
    dis.hDC = dc;
    dis.rcItem = rect;
    dis.itemData = item.data;
    HWND target = combo_ ? GetParent(combo_) : NotifyTarget();
    if (target) SendMessage(target, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  COLORREF text = GetTextColor(dc);  // the parent's WM_CTLCOLORLISTBOX choice
  if (item.selected) {
    FillRect(dc, &rect, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  }
  TextOut(dc, rect.left + 2, rect.top, item.text.c_str(), static_cast<int>(item.text.size()));
  SetTextColor(dc, text);
  if (focused_ && index == cur_) DrawFocusRect(dc, &rect);
}

void ListBox::Paint() {
  PaintScope paint(hwnd_, Font());
  HDC dc = paint.dc();
  if (!dc) return;
  RECT client = paint.client();
  FillRect(dc, &client, Colours(dc, WM_CTLCOLORLISTBOX, COLOR_WINDOW));
  SetBkMode(dc, TRANSPARENT);
  for (int i = top_; i < Count(); ++i) {
    RECT r = ItemRect(i);
    if (r.top >= client.bottom) break;
    DrawItem(dc, i, r);
  }
}

LRESULT ListBox::ListMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  auto index = static_cast<int>(wParam);
  bool valid = index >= 0 && index < Count();
  Item* item = valid ? &items_[static_cast<size_t>(index)] : nullptr;
  switch (msg) {
    case LB_ADDSTRING: return Insert(-1, lParam);
    case LB_INSERTSTRING: return Insert(index, lParam);
    case LB_DELETESTRING:
      if (!valid) return LB_ERR;
      items_.erase(items_.begin() + index);
      if (cur_ == index) cur_ = -1;
      else if (cur_ > index) --cur_;
      UpdateScroll();
      Redraw();
      return Count();
    case LB_RESETCONTENT: items_.clear(); cur_ = -1; top_ = 0; UpdateScroll(); Redraw(); return 0;
    case LB_SETCURSEL: Select(index, false); return valid ? index : LB_ERR;
    case LB_GETCURSEL: return cur_;
    case LB_SETSEL:
      if (static_cast<int>(lParam) == -1) {
        for (Item& i : items_) i.selected = wParam != 0;
      } else if (static_cast<int>(lParam) >= 0 && static_cast<int>(lParam) < Count()) {
        items_[static_cast<size_t>(lParam)].selected = wParam != 0;
      } else {
        return LB_ERR;
      }
      Redraw();
      return 0;
    case LB_GETSEL: return item ? item->selected : LB_ERR;
    case LB_GETTEXT:
      if (!item || !lParam) return LB_ERR;
      if (!HasStrings()) {
        std::memcpy(reinterpret_cast<void*>(lParam), &item->data, sizeof(item->data));
        return sizeof(item->data);
      }
      std::memcpy(reinterpret_cast<char*>(lParam), item->text.c_str(), item->text.size() + 1);
      return static_cast<LRESULT>(item->text.size());
    case LB_GETTEXTLEN: return item ? static_cast<LRESULT>(HasStrings() ? item->text.size() : sizeof(ULONG_PTR)) : LB_ERR;
    case LB_GETCOUNT: return Count();
    case LB_FINDSTRING: return Find(index, reinterpret_cast<const char*>(lParam), false);
    case LB_FINDSTRINGEXACT: return Find(index, reinterpret_cast<const char*>(lParam), true);
    case LB_SELECTSTRING: {
      int found = Find(index, reinterpret_cast<const char*>(lParam), false);
      if (found != LB_ERR) Select(found, false);
      return found;
    }
    case LB_GETTOPINDEX: return top_;
    case LB_SETTOPINDEX: top_ = index; UpdateScroll(); Redraw(); return valid ? 0 : LB_ERR;
    case LB_GETITEMRECT:
      if (!valid || !lParam) return LB_ERR;
      *reinterpret_cast<RECT*>(lParam) = ItemRect(index);
      return 1;
    case LB_GETITEMDATA: return item ? static_cast<LRESULT>(item->data) : LB_ERR;
    case LB_SETITEMDATA:
      if (!item) return LB_ERR;
      item->data = static_cast<ULONG_PTR>(lParam);
      return 0;
    case LB_SETITEMHEIGHT:
      if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255) return LB_ERR;
      itemHeight_ = LOWORD(lParam);
      UpdateScroll();
      Redraw();
      return 0;
    case LB_GETITEMHEIGHT: return itemHeight_;
    case LB_ITEMFROMPOINT: {
      int at = ItemAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return at < 0 ? MAKELONG(Count() ? Count() - 1 : 0, 1) : MAKELONG(at, 0);
    }
    default: return LB_ERR;
  }
}

LRESULT ListBox::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg >= LB_ADDSTRING && msg <= LB_ITEMFROMPOINT) return ListMessage(msg, wParam, lParam);
  switch (msg) {
    case WM_CREATE: Measure(); UpdateScroll(); return 0;
    case WM_SETFONT:
      Control::Handle(msg, wParam, lParam);
      if (!OwnerDraw()) Measure();
      UpdateScroll();
      return 0;
    case WM_SIZE: UpdateScroll(); return Default(msg, wParam, lParam);
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN: Key(static_cast<UINT>(wParam)); return 0;
    case WM_CHAR:
      if (combo_ && (wParam == VK_RETURN || wParam == VK_ESCAPE))
        SendMessage(combo_, WM_COMMAND, MAKEWPARAM(0, wParam == VK_RETURN ? LBN_DBLCLK : LBN_SELCANCEL),
                    reinterpret_cast<LPARAM>(hwnd_));
      return 0;
    case WM_SETFOCUS: focused_ = true; Redraw(); Notify(LBN_SETFOCUS); return 0;
    case WM_KILLFOCUS: focused_ = false; Redraw(); Notify(LBN_KILLFOCUS); return 0;
    case WM_LBUTTONDOWN: {
      if (!combo_ && GetFocus() != hwnd_) SetFocus(hwnd_);
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT client;
      GetClientRect(hwnd_, &client);
      if (combo_ && !PtInRect(&client, p)) {  // a press outside a dropped list closes it
        SendMessage(combo_, WM_COMMAND, MAKEWPARAM(0, LBN_SELCANCEL), reinterpret_cast<LPARAM>(hwnd_));
        return 0;
      }
      int at = ItemAt(p);
      if (at >= 0) Select(at, true);
      tracking_ = true;
      SetCapture(hwnd_);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (tracking_ && (wParam & MK_LBUTTON)) {
        int at = ItemAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (at >= 0) Select(at, true);
      }
      return 0;
    case WM_LBUTTONUP: {
      if (tracking_ && !combo_) ReleaseCapture();
      bool wasTracking = tracking_;
      tracking_ = false;
      if (combo_ && wasTracking && ItemAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) >= 0)
        SendMessage(combo_, WM_COMMAND, MAKEWPARAM(0, LBN_DBLCLK), reinterpret_cast<LPARAM>(hwnd_));
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      if (ItemAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) >= 0) Notify(LBN_DBLCLK);
      return 0;
    case WM_MOUSEWHEEL: Scroll(GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? SB_LINEUP : SB_LINEDOWN, 0); return 0;
    case WM_VSCROLL: Scroll(LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam))); return 0;
    case WM_NCPAINT: Default(msg, wParam, lParam); PaintWindowScrollBars(hwnd_); return 0;
    case WM_NCLBUTTONDOWN:
      if (wParam == HTVSCROLL && ClickWindowScrollBar(hwnd_, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) return 0;
      return Default(msg, wParam, lParam);
    case WM_PAINT: Paint(); return 0;
    default: return Control::Handle(msg, wParam, lParam);
  }
}

}  // namespace platform::controls
