#include "combo_box.h"

#include <algorithm>

#include "list_box.h"
#include "scroll_bar_state.h"

namespace platform::controls {
namespace {

constexpr int kArrowWidth = 17;
constexpr UINT ODS_COMBOBOXEDIT = 0x1000;

// CB_ messages that are the list's LB_ messages.
struct Mapping {
  UINT cb, lb;
};
constexpr Mapping kToList[] = {
    {CB_ADDSTRING, LB_ADDSTRING},       {CB_INSERTSTRING, LB_INSERTSTRING},   {CB_DELETESTRING, LB_DELETESTRING},
    {CB_RESETCONTENT, LB_RESETCONTENT}, {CB_GETCOUNT, LB_GETCOUNT},           {CB_GETCURSEL, LB_GETCURSEL},
    {CB_SETCURSEL, LB_SETCURSEL},       {CB_GETLBTEXT, LB_GETTEXT},           {CB_GETLBTEXTLEN, LB_GETTEXTLEN},
    {CB_FINDSTRING, LB_FINDSTRING},     {CB_FINDSTRINGEXACT, LB_FINDSTRINGEXACT}, {CB_SELECTSTRING, LB_SELECTSTRING},
    {CB_GETITEMDATA, LB_GETITEMDATA},   {CB_SETITEMDATA, LB_SETITEMDATA},
};

// List styles from combo box styles.
DWORD ListStyle(DWORD combo) {
  DWORD style = WS_POPUP | WS_BORDER | WS_VSCROLL;
  if (combo & CBS_OWNERDRAWFIXED) style |= LBS_OWNERDRAWFIXED;
  if (combo & CBS_HASSTRINGS) style |= LBS_HASSTRINGS;
  if (combo & CBS_SORT) style |= LBS_SORT;
  return style;
}

}  // namespace

ComboBox::ComboBox(HWND hwnd, const CREATESTRUCT* create) : Control(hwnd), dropHeight_(create ? create->cy : 100) {}

bool ComboBox::Create() {
  list_ = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, "LISTBOX", "", ListStyle(Style()), 0, 0,
                         100, 100, hwnd_, nullptr, nullptr, nullptr);
  ListBox* list = ListBoxOf(list_);
  if (!list) return false;
  list->AttachToCombo(hwnd_);
  itemHeight_ = static_cast<int>(SendMessage(list_, LB_GETITEMHEIGHT, 0, 0));
  RECT r;
  GetWindowRect(hwnd_, &r);
  SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, FaceHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

int ComboBox::FaceHeight() const { return itemHeight_ + 6; }

void ComboBox::Drop(bool show, bool accepted) {
  if (show == dropped_ || !list_) return;
  if (show) {
    Command(CBN_DROPDOWN);
    RECT r;
    GetWindowRect(hwnd_, &r);
    int height = std::max(itemHeight_ + 2, dropHeight_ - FaceHeight());
    if (!(Style() & CBS_NOINTEGRALHEIGHT)) height = (height - 2) / std::max(1, itemHeight_) * itemHeight_ + 2;
    SetWindowPos(list_, HWND_TOPMOST, r.left, r.bottom, r.right - r.left, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    selAtDrop_ = static_cast<int>(SendMessage(list_, LB_GETCURSEL, 0, 0));
    dropped_ = true;
    SetCapture(list_);
    return;
  }
  dropped_ = false;
  if (GetCapture() == list_) ReleaseCapture();
  ShowWindow(list_, SW_HIDE);
  Command(accepted ? CBN_SELENDOK : CBN_SELENDCANCEL);
  Command(CBN_CLOSEUP);
  Redraw();
}

void ComboBox::ListNotice(UINT code) {
  switch (code) {
    case LBN_SELCHANGE: Redraw(); Command(CBN_SELCHANGE); break;
    case LBN_DBLCLK: Drop(false, true); break;
    case LBN_SELCANCEL: Drop(false, false); break;
    default: break;
  }
}

void ComboBox::Step(int delta) {
  int count = static_cast<int>(SendMessage(list_, LB_GETCOUNT, 0, 0));
  if (count == 0) return;
  int cur = static_cast<int>(SendMessage(list_, LB_GETCURSEL, 0, 0));
  int next = std::clamp(cur < 0 ? 0 : cur + delta, 0, count - 1);
  if (next == cur) return;
  SendMessage(list_, LB_SETCURSEL, static_cast<WPARAM>(next), 0);
  Redraw();
  Command(CBN_SELCHANGE);
}

void ComboBox::Paint() {
  PaintScope paint(hwnd_, Font());
  HDC dc = paint.dc();
  if (!dc) return;
  RECT r = paint.client();
  FillRect(dc, &r, Colours(dc, WM_CTLCOLOREDIT, COLOR_WINDOW));
  DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
  RECT button{r.right - 2 - kArrowWidth, r.top + 2, r.right - 2, r.bottom - 2};
  DrawRaisedFace(dc, button);
  int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2;
  POINT tri[3] = {{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}};
  HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(COLOR_BTNTEXT));
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  Polygon(dc, tri, 3);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  RECT face{r.left + 2, r.top + 2, button.left, r.bottom - 2};
  int cur = static_cast<int>(SendMessage(list_, LB_GETCURSEL, 0, 0));
  if (focused_ && !dropped_) {
    FillRect(dc, &face, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  }
  if (Style() & CBS_OWNERDRAWFIXED) {
    DRAWITEMSTRUCT dis{ODT_COMBOBOX, static_cast<UINT>(Id()), static_cast<UINT>(cur), ODA_DRAWENTIRE,
                       ODS_COMBOBOXEDIT | (focused_ ? ODS_SELECTED | ODS_FOCUS : 0u), hwnd_, dc, face,
                       cur >= 0 ? static_cast<ULONG_PTR>(SendMessage(list_, LB_GETITEMDATA, static_cast<WPARAM>(cur), 0)) : 0};
    if (HWND target = NotifyTarget()) SendMessage(target, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  if (cur < 0) return;
  std::string text(static_cast<size_t>(std::max<LRESULT>(0, SendMessage(list_, LB_GETTEXTLEN, static_cast<WPARAM>(cur), 0))) + 1, '\0');
  SendMessage(list_, LB_GETTEXT, static_cast<WPARAM>(cur), reinterpret_cast<LPARAM>(text.data()));
  SetBkMode(dc, TRANSPARENT);
  face.left += 2;
  DrawText(dc, text.c_str(), -1, &face, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

LRESULT ComboBox::Forward(UINT msg, WPARAM wParam, LPARAM lParam) {
  for (const Mapping& m : kToList)
    if (m.cb == msg) {
      LRESULT r = SendMessage(list_, m.lb, wParam, lParam);
      if (msg == CB_SETCURSEL || msg == CB_SELECTSTRING || msg == CB_RESETCONTENT || msg == CB_DELETESTRING) Redraw();
      return r;
    }
  switch (msg) {
    case CB_SHOWDROPDOWN: Drop(wParam != 0, false); return TRUE;
    case CB_GETDROPPEDSTATE: return dropped_;
    case CB_GETDROPPEDCONTROLRECT: {
      RECT r;
      GetWindowRect(hwnd_, &r);
      r.bottom = r.top + std::max(dropHeight_, FaceHeight());
      *reinterpret_cast<RECT*>(lParam) = r;
      return TRUE;
    }
    case CB_SETITEMHEIGHT:
      if (static_cast<int>(wParam) != -1) return SendMessage(list_, LB_SETITEMHEIGHT, 0, lParam);
      itemHeight_ = LOWORD(lParam) > 6 ? LOWORD(lParam) - 6 : 1;
      SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
      return 0;
    case CB_GETITEMHEIGHT:
      return static_cast<int>(wParam) == -1 ? FaceHeight() : SendMessage(list_, LB_GETITEMHEIGHT, 0, 0);
    default: return CB_ERR;
  }
}

LRESULT ComboBox::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg >= CB_GETEDITSEL && msg <= CB_FINDSTRINGEXACT && list_) return Forward(msg, wParam, lParam);
  switch (msg) {
    case WM_CREATE: return Create() ? 0 : -1;
    case WM_DESTROY:
      if (list_) DestroyWindow(list_);
      list_ = nullptr;
      return 0;
    case WM_SETFONT:
      Control::Handle(msg, wParam, lParam);
      SendMessage(list_, WM_SETFONT, wParam, lParam);
      if (!(Style() & CBS_OWNERDRAWFIXED)) {
        itemHeight_ = static_cast<int>(SendMessage(list_, LB_GETITEMHEIGHT, 0, 0));
        RECT r;
        GetWindowRect(hwnd_, &r);
        SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, FaceHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
      if (HWND target = NotifyTarget()) return SendMessage(target, msg, static_cast<WPARAM>(Id()), lParam);
      return 0;
    case WM_COMMAND:
      if (reinterpret_cast<HWND>(lParam) == list_) ListNotice(HIWORD(wParam));
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | (dropped_ ? DLGC_WANTALLKEYS : 0);
    case WM_KEYDOWN:
      if (wParam == VK_F4 || (dropped_ && (wParam == VK_RETURN || wParam == VK_ESCAPE))) {
        Drop(!dropped_, wParam != VK_ESCAPE);
      } else if (dropped_) {
        SendMessage(list_, WM_KEYDOWN, wParam, lParam);
      } else {
        static constexpr struct {
          UINT vk;
          int delta;
        } kSteps[] = {{VK_UP, -1}, {VK_LEFT, -1}, {VK_DOWN, 1}, {VK_RIGHT, 1}, {VK_HOME, -100000}, {VK_END, 100000}};
        for (const auto& s : kSteps)
          if (s.vk == wParam) Step(s.delta);
      }
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_DOWN || wParam == VK_UP) {
        Drop(!dropped_, true);
        return 0;
      }
      return Default(msg, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (GetFocus() != hwnd_) SetFocus(hwnd_);
      Drop(!dropped_, true);
      return 0;
    case WM_SETFOCUS: focused_ = true; Redraw(); Command(CBN_SETFOCUS); return 0;
    case WM_KILLFOCUS:
      Drop(false, false);
      focused_ = false;
      Redraw();
      Command(CBN_KILLFOCUS);
      return 0;
    case WM_PAINT: Paint(); return 0;
    case WM_WINDOWPOSCHANGING: {
      // The height a drop-down list is given sizes its list; the window keeps its face height.
      auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
      if (list_ && !(pos->flags & SWP_NOSIZE) && pos->cy != FaceHeight()) {
        dropHeight_ = pos->cy;
        pos->cy = FaceHeight();
      }
      return Control::Handle(msg, wParam, lParam);
    }
    default: return Control::Handle(msg, wParam, lParam);
  }
}

}  // namespace platform::controls
