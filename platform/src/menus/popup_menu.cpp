// TrackPopupMenu: the menu's popup windows and the modal loop that runs them. Input is
// taken by screen position, so it works whichever window the display delivered it to.
#include <algorithm>
#include <cstring>

#include "menu_store.h"
#include "platform/dialogs.h"
#include "platform/gdi_text.h"

using platform::menus::MenuItem;

namespace {

constexpr char kPopupClass[] = "#32768";
constexpr int kSeparatorHeight = 7, kCheckArea = 20, kArrowArea = 18;

struct Level {
  HMENU menu = nullptr;
  std::vector<MenuItem> items;
  std::vector<RECT> rects;  // client coordinates
  HWND hwnd = nullptr;
  int hot = -1;
};

struct Tracking {
  std::vector<Level> levels;
  HWND owner = nullptr;
  UINT flags = 0;
  bool done = false;
  UINT_PTR chosen = 0;
};

bool Selectable(const MenuItem& item) { return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)); }

void PaintLevel(HWND hwnd, const Level& level) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  for (size_t i = 0; i < level.items.size(); ++i) {
    const MenuItem& item = level.items[i];
    RECT r = level.rects[i];
    if (item.flags & MF_SEPARATOR) {
      RECT line{r.left + 2, (r.top + r.bottom) / 2 - 1, r.right - 2, (r.top + r.bottom) / 2 + 1};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
      continue;
    }
    bool hot = static_cast<int>(i) == level.hot;
    if (hot) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    bool grey = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
    SetTextColor(dc, GetSysColor(grey ? COLOR_GRAYTEXT : hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    RECT text{r.left + kCheckArea, r.top, r.right - kArrowArea, r.bottom};
    std::string label = item.text, shortcut;
    if (size_t tab = label.find('\t'); tab != std::string::npos) {
      shortcut = label.substr(tab + 1);
      label.resize(tab);
    }
    DrawText(dc, label.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    DrawText(dc, shortcut.c_str(), -1, &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (item.flags & MF_CHECKED) TextOut(dc, r.left + 6, r.top + 2, "\xD7", 1);
    if (item.popup) TextOut(dc, r.right - kArrowArea + 6, r.top + 2, ">", 1);
  }
  SelectObject(dc, old);
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK PopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* level = reinterpret_cast<const Level*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_PAINT:
      if (level) PaintLevel(hwnd, *level);
      else DefWindowProc(hwnd, msg, wParam, lParam);
      return 0;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

const bool kRegistered = [] {
  WNDCLASS wc{};
  wc.style = CS_SAVEBITS | CS_DBLCLKS | CS_GLOBALCLASS;
  wc.lpfnWndProc = PopupProc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kPopupClass;
  return RegisterClass(&wc) != 0;
}();

SIZE Layout(Level& level) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICA tm{};
  GetTextMetrics(dc, &tm);
  int itemHeight = tm.tmHeight + 6, width = 80, y = 0;
  for (const MenuItem& item : level.items) {
    RECT r{0, 0, 0, 0};
    DrawText(dc, item.text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
    width = std::max<int>(width, r.right + kCheckArea + kArrowArea + 16);
    int h = (item.flags & MF_SEPARATOR) ? kSeparatorHeight : itemHeight;
    level.rects.push_back(RECT{0, y, 0, y + h});
    y += h;
  }
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  for (RECT& r : level.rects) r.right = width;
  return SIZE{width + 2, y + 2};
}

void Select(Tracking& t, size_t depth, int hot) {
  Level& level = t.levels[depth];
  if (level.hot == hot) return;
  level.hot = hot;
  InvalidateRect(level.hwnd, nullptr, TRUE);
  if (hot < 0 || !t.owner) return;
  const MenuItem& item = level.items[static_cast<size_t>(hot)];
  UINT which = item.popup ? static_cast<UINT>(hot) : static_cast<UINT>(item.id);
  SendMessage(t.owner, WM_MENUSELECT, MAKEWPARAM(which, (item.flags & 0xFFFF) | MF_HILITE),
              reinterpret_cast<LPARAM>(level.menu));
}

void CloseFrom(Tracking& t, size_t depth) {
  while (t.levels.size() > depth) {
    DestroyWindow(t.levels.back().hwnd);
    t.levels.pop_back();
  }
}

bool Open(Tracking& t, HMENU menu, int index, POINT at, UINT align) {
  if (t.owner && !(t.flags & TPM_NONOTIFY))
    SendMessage(t.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(index, 0));
  t.levels.emplace_back();
  Level& level = t.levels.back();
  level.menu = menu;
  if (!platform::menus::ItemsOf(menu, level.items) || level.items.empty()) {
    t.levels.pop_back();
    return false;
  }
  SIZE size = Layout(level);
  if (align & TPM_CENTERALIGN) at.x -= size.cx / 2;
  else if (align & TPM_RIGHTALIGN) at.x -= size.cx;
  if (align & TPM_VCENTERALIGN) at.y -= size.cy / 2;
  else if (align & TPM_BOTTOMALIGN) at.y -= size.cy;
  at.x = std::clamp<LONG>(at.x, 0, std::max<LONG>(0, GetSystemMetrics(SM_CXSCREEN) - size.cx));
  at.y = std::clamp<LONG>(at.y, 0, std::max<LONG>(0, GetSystemMetrics(SM_CYSCREEN) - size.cy));
  level.hwnd = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kPopupClass, "", WS_POPUP | WS_BORDER,
                              at.x, at.y, size.cx, size.cy, t.owner, nullptr, nullptr, nullptr);
  if (!level.hwnd) {
    t.levels.pop_back();
    return false;
  }
  SetWindowLongPtr(level.hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&level));
  ShowWindow(level.hwnd, SW_SHOWNA);
  UpdateWindow(level.hwnd);
  return true;
}

void OpenSub(Tracking& t, size_t depth) {
  Level& level = t.levels[depth];
  if (level.hot < 0) return;
  const MenuItem& item = level.items[static_cast<size_t>(level.hot)];
  CloseFrom(t, depth + 1);
  if (!item.popup || !Selectable(item)) return;
  RECT r = level.rects[static_cast<size_t>(level.hot)];
  POINT at{r.right, r.top};
  ClientToScreen(level.hwnd, &at);
  int hot = level.hot;
  HMENU popup = item.popup;
  Open(t, popup, hot, at, 0);
  // Open() may have reallocated the levels; the popup windows point at their level anew.
  for (Level& l : t.levels) SetWindowLongPtr(l.hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&l));
}

void Choose(Tracking& t, size_t depth) {
  Level& level = t.levels[depth];
  if (level.hot < 0) return;
  const MenuItem& item = level.items[static_cast<size_t>(level.hot)];
  if (!Selectable(item)) return;
  if (item.popup) {
    OpenSub(t, depth);
    return;
  }
  t.chosen = item.id;
  t.done = true;
}

// The level and item under a screen point; depth -1 when outside every popup.
std::pair<int, int> HitAt(const Tracking& t, POINT screen) {
  for (size_t d = t.levels.size(); d-- > 0;) {
    RECT w;
    GetWindowRect(t.levels[d].hwnd, &w);
    if (!PtInRect(&w, screen)) continue;
    POINT p = screen;
    ScreenToClient(t.levels[d].hwnd, &p);
    for (size_t i = 0; i < t.levels[d].rects.size(); ++i)
      if (PtInRect(&t.levels[d].rects[i], p)) return {static_cast<int>(d), static_cast<int>(i)};
    return {static_cast<int>(d), -1};
  }
  return {-1, -1};
}

void Mouse(Tracking& t, const MSG& msg) {
  POINT screen{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
  if (msg.message < WM_MOUSEFIRST || msg.message > WM_MOUSELAST) {
    if (msg.message != WM_NCLBUTTONDOWN && msg.message != WM_NCRBUTTONDOWN) return;
  } else {
    ClientToScreen(msg.hwnd, &screen);
  }
  auto [depth, item] = HitAt(t, screen);
  bool press = msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN ||
               msg.message == WM_NCRBUTTONDOWN;
  bool release = msg.message == WM_LBUTTONUP || (msg.message == WM_RBUTTONUP && (t.flags & TPM_RIGHTBUTTON));
  if (depth < 0) {
    if (press) t.done = true;  // a press elsewhere dismisses the menu
    return;
  }
  auto d = static_cast<size_t>(depth);
  if (item >= 0 && t.levels[d].hot != item) {
    Select(t, d, item);
    OpenSub(t, d);
  }
  if (release && item >= 0) Choose(t, d);
}

void Step(Tracking& t, int delta) {
  Level& level = t.levels.back();
  int n = static_cast<int>(level.items.size());
  int at = level.hot;
  for (int k = 0; k < n; ++k) {
    at = ((at < 0 ? (delta > 0 ? -1 : 0) : at) + delta + n) % n;
    if (!(level.items[static_cast<size_t>(at)].flags & MF_SEPARATOR)) break;
  }
  Select(t, t.levels.size() - 1, at);
}

void Key(Tracking& t, WPARAM vk) {
  size_t deepest = t.levels.size() - 1;
  switch (vk) {
    case VK_DOWN: Step(t, 1); break;
    case VK_UP: Step(t, -1); break;
    case VK_RIGHT: OpenSub(t, deepest); if (t.levels.size() > deepest + 1) Step(t, 1); break;
    case VK_LEFT: if (deepest > 0) CloseFrom(t, deepest); break;
    case VK_ESCAPE: if (deepest > 0) CloseFrom(t, deepest); else t.done = true; break;
    case VK_RETURN: Choose(t, deepest); break;
    default: break;
  }
}

// An item's mnemonic (the character after '&') chooses it.
void Mnemonic(Tracking& t, WPARAM ch) {
  size_t deepest = t.levels.size() - 1;
  Level& level = t.levels[deepest];
  for (size_t i = 0; i < level.items.size(); ++i) {
    const std::string& text = level.items[i].text;
    size_t amp = text.find('&');
    if (amp != std::string::npos && amp + 1 < text.size() &&
        tolower(static_cast<unsigned char>(text[amp + 1])) == tolower(static_cast<int>(ch))) {
      Select(t, deepest, static_cast<int>(i));
      Choose(t, deepest);
      return;
    }
  }
}

void Run(Tracking& t) {
  bool headless = PlatformDialogsHeadless();
  while (!t.done && !t.levels.empty()) {
    MSG msg;
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (t.owner) SendMessage(t.owner, WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(t.levels.back().hwnd));
      if (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) continue;
      if (headless) break;  // nobody to choose: dismissed
      WaitMessage();
      continue;
    }
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if ((msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) || msg.message == WM_NCLBUTTONDOWN ||
        msg.message == WM_NCRBUTTONDOWN)
      Mouse(t, msg);
    else if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
      Key(t, msg.wParam);
    else if (msg.message == WM_CHAR)
      Mnemonic(t, msg.wParam);
    else if (msg.message != WM_KEYUP && msg.message != WM_SYSKEYUP && msg.message != WM_SYSCHAR)
      DispatchMessage(&msg);
  }
}

}  // namespace

extern "C" BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  (void)kRegistered;
  if (!IsMenu(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  Tracking t;
  t.owner = owner && IsWindow(owner) ? owner : nullptr;
  t.flags = flags;
  t.levels.reserve(8);
  if (t.owner && !(flags & TPM_NONOTIFY)) {
    SendMessage(t.owner, WM_ENTERMENULOOP, TRUE, 0);
    SendMessage(t.owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
  }
  if (!Open(t, menu, 0, POINT{x, y}, flags)) return FALSE;
  HWND captured = GetCapture();
  Run(t);
  CloseFrom(t, 0);
  if (captured && IsWindow(captured)) SetCapture(captured);
  if (t.owner) {
    SendMessage(t.owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    if (!(flags & TPM_NONOTIFY)) SendMessage(t.owner, WM_EXITMENULOOP, TRUE, 0);
  }
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(t.chosen);
  if (!t.chosen) return FALSE;
  if (t.owner) PostMessage(t.owner, WM_COMMAND, MAKEWPARAM(t.chosen, 0), 0);
  return TRUE;
}
