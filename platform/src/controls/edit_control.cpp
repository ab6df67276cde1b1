#include "edit_control.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/clipboard.h"
#include "platform/codepage.h"
#include "platform/system.h"

namespace platform::controls {
namespace {

constexpr int kMargin = 2;
constexpr size_t kMaxLimit = 0x7FFFFFFE;
constexpr size_t kDefaultLimit = 30000;
constexpr int kTabStopChars = 8;

bool Lead(const std::string& s, size_t pos) {
  return pos + 1 < s.size() && IsDBCSLeadByte(static_cast<BYTE>(s[pos]));
}

}  // namespace

EditControl::EditControl(HWND hwnd, const CREATESTRUCT* create) : Control(hwnd), limit_(kDefaultLimit) {
  if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName)) text_ = create->lpszName;
}

size_t EditControl::Next(size_t pos) const {
  if (pos >= text_.size()) return text_.size();
  if (text_.compare(pos, 2, "\r\n") == 0) return pos + 2;
  return pos + (Lead(text_, pos) ? 2 : 1);
}

// Walks from the line start: a trail byte cannot be told from a lead byte looking backwards.
size_t EditControl::Prev(size_t pos) const {
  if (pos == 0) return 0;
  size_t start = Lines()[LineOf(pos)].start;
  if (start == pos) return pos >= 2 && text_.compare(pos - 2, 2, "\r\n") == 0 ? pos - 2 : pos - 1;
  size_t at = start;
  while (true) {
    size_t next = Next(at);
    if (next >= pos) return at;
    at = next;
  }
}

std::vector<EditControl::Line> EditControl::Lines() const {
  std::vector<Line> lines;
  size_t start = 0;
  if (Multi()) {
    for (size_t at = text_.find("\r\n"); at != std::string::npos; at = text_.find("\r\n", start)) {
      lines.push_back({start, at - start});
      start = at + 2;
    }
  }
  lines.push_back({start, text_.size() - start});
  return lines;
}

size_t EditControl::LineOf(size_t pos) const {
  auto lines = Lines();
  for (size_t i = lines.size(); i-- > 0;)
    if (lines[i].start <= pos) return i;
  return 0;
}

bool EditControl::Replace(const std::string& input, bool typed) {
  if (typed && ReadOnly()) return false;
  std::string text = input;
  size_t room = limit_ > text_.size() - (SelEnd() - SelStart()) ? limit_ - (text_.size() - (SelEnd() - SelStart())) : 0;
  bool cut = false;
  if (typed && text.size() > room) {
    size_t keep = 0;  // never keep half of a double-byte character
    while (keep < text.size()) {
      size_t step = Lead(text, keep) ? 2 : 1;
      if (keep + step > room) break;
      keep += step;
    }
    text.resize(keep);
    cut = true;
  }
  if (cut && text.empty()) {
    Command(EN_MAXTEXT);
    return false;
  }
  std::string before = text_;
  size_t start = SelStart();
  text_.replace(start, SelEnd() - start, text);
  if (typed && !Multi() && !(Style() & ES_AUTOHSCROLL)) {
    RECT client;
    GetClientRect(hwnd_, &client);
    if (XOf(0, text_.size()) > client.right - kMargin) {  // no horizontal scrolling: refuse what does not fit
      text_ = before;
      Command(EN_MAXTEXT);
      return false;
    }
  }
  undo_ = before;
  anchor_ = caret_ = start + text.size();
  if (cut) Command(EN_MAXTEXT);
  Changed();
  return true;
}

void EditControl::Changed() {
  modified_ = true;
  DefWindowProc(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text_.c_str()));
  ScrollToCaret();
  Redraw();
  Command(EN_UPDATE);
  Command(EN_CHANGE);
}

void EditControl::MoveCaret(size_t pos, bool extend) {
  caret_ = std::min(pos, text_.size());
  if (!extend) anchor_ = caret_;
  ScrollToCaret();
  Redraw();
}

void EditControl::OnChar(unsigned char c) {
  if (pendingLead_) {
    std::string pair{static_cast<char>(pendingLead_), static_cast<char>(c)};
    pendingLead_ = 0;
    Replace(pair, true);
    return;
  }
  switch (c) {
    case 0x01: anchor_ = 0; MoveCaret(text_.size(), true); return;     // Ctrl+A
    case 0x03: Copy(); return;                                           // Ctrl+C
    case 0x16: Paste(); return;                                          // Ctrl+V
    case 0x18: Copy(); if (!ReadOnly()) Replace("", true); return;       // Ctrl+X
    case 0x1A: EditMessage(EM_UNDO, 0, 0); return;                       // Ctrl+Z
    case '\b':
      if (anchor_ == caret_) anchor_ = Prev(caret_);
      Replace("", true);
      return;
    case '\r':
      if (Multi()) Replace("\r\n", true);
      return;
    default: break;
  }
  if (c < 0x20 || c == 0x7F) return;
  if ((Style() & ES_NUMBER) && !isdigit(c)) return;
  if (IsDBCSLeadByte(c)) {
    pendingLead_ = c;
    return;
  }
  char ch = static_cast<char>(c);
  if (Style() & ES_UPPERCASE) ch = static_cast<char>(toupper(c));
  if (Style() & ES_LOWERCASE) ch = static_cast<char>(tolower(c));
  Replace(std::string(1, ch), true);
}

void EditControl::OnKey(UINT vk) {
  bool shift = ShiftDown();
  auto lines = Lines();
  size_t line = LineOf(caret_);
  auto column = [&](size_t target) {
    int x = XOf(lines[line].start, caret_);
    POINT p{x + LineLeft(lines[line]), static_cast<LONG>((target - topLine_) * LineHeight())};
    return PosFromPoint(p);
  };
  switch (vk) {
    case VK_LEFT: MoveCaret(!shift && anchor_ != caret_ ? SelStart() : Prev(caret_), shift); break;
    case VK_RIGHT: MoveCaret(!shift && anchor_ != caret_ ? SelEnd() : Next(caret_), shift); break;
    case VK_HOME: MoveCaret(ControlDown() ? 0 : lines[line].start, shift); break;
    case VK_END: MoveCaret(ControlDown() ? text_.size() : lines[line].start + lines[line].length, shift); break;
    case VK_UP: if (Multi() && line > 0) MoveCaret(column(line - 1), shift); break;
    case VK_DOWN: if (Multi() && line + 1 < lines.size()) MoveCaret(column(line + 1), shift); break;
    case VK_DELETE:
      if (shift) {
        Copy();
      }
      if (anchor_ == caret_) caret_ = Next(caret_);
      Replace("", true);
      break;
    case VK_INSERT:
      if (shift) Paste();
      else if (ControlDown()) Copy();
      break;
    default: break;
  }
}

void EditControl::Copy() const {
  if (anchor_ == caret_ || (Style() & ES_PASSWORD)) return;
  std::string sel = text_.substr(SelStart(), SelEnd() - SelStart());
  if (!OpenClipboard(hwnd_)) return;
  EmptyClipboard();
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, sel.size() + 1);
  if (mem) {
    std::memcpy(GlobalLock(mem), sel.c_str(), sel.size() + 1);
    GlobalUnlock(mem);
    if (!SetClipboardData(CF_TEXT, mem)) GlobalFree(mem);
  }
  CloseClipboard();
}

void EditControl::Paste() {
  if (ReadOnly() || !OpenClipboard(hwnd_)) return;
  std::string text;
  if (HANDLE mem = GetClipboardData(CF_TEXT)) {
    if (const char* p = static_cast<const char*>(GlobalLock(mem))) {
      text.assign(p, strnlen(p, GlobalSize(mem)));
      GlobalUnlock(mem);
    }
  }
  CloseClipboard();
  if (!Multi()) text = text.substr(0, text.find_first_of("\r\n"));
  if (Style() & ES_NUMBER)
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return !isdigit(static_cast<unsigned char>(c)); }),
               text.end());
  if (!text.empty()) Replace(text, true);
}

void EditControl::SetText(const char* text) {
  text_ = text ? text : "";
  anchor_ = caret_ = 0;
  pendingLead_ = 0;
  scrollX_ = 0;
  topLine_ = 0;
  undo_.clear();
  DefWindowProc(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text_.c_str()));
  modified_ = false;
  Redraw();
  Command(EN_UPDATE);
  Command(EN_CHANGE);
}

std::string EditControl::Shown(size_t start, size_t length) const {
  if (Style() & ES_PASSWORD) return std::string(length, '*');
  return text_.substr(start, length);
}

int EditControl::XOf(size_t lineStart, size_t pos) const {
  if (pos == lineStart) return 0;
  HDC dc = GetDC(hwnd_);
  HGDIOBJ old = SelectObject(dc, Font());
  const int x = Extent(dc, Shown(lineStart, pos - lineStart));
  SelectObject(dc, old);
  ReleaseDC(hwnd_, dc);
  return x;
}

int EditControl::Extent(HDC dc, const std::string& shown) const {
  if (!Multi() || shown.find('\t') == std::string::npos) return Measure(dc, shown).cx;
  TEXTMETRICA tm{};
  GetTextMetrics(dc, &tm);
  const int stop = std::max<int>(1, kTabStopChars * tm.tmAveCharWidth);
  int x = 0;
  size_t start = 0;
  for (size_t tab = shown.find('\t'); tab != std::string::npos; tab = shown.find('\t', start)) {
    if (tab > start) x += Measure(dc, shown.substr(start, tab - start)).cx;
    x = (x / stop + 1) * stop;
    start = tab + 1;
  }
  if (start < shown.size()) x += Measure(dc, shown.substr(start)).cx;
  return x;
}

void EditControl::DrawRun(HDC dc, int lineLeft, int y, size_t lineStart, size_t from, size_t to) const {
  const std::string shown = Shown(from, to - from);
  if (!Multi()) {
    TextOut(dc, lineLeft + XOf(lineStart, from), y, shown.c_str(), static_cast<int>(shown.size()));
    return;
  }
  for (size_t start = 0; start < shown.size();) {
    size_t end = std::min(shown.find('\t', start), shown.size());
    if (end > start)
      TextOut(dc, lineLeft + XOf(lineStart, from + start), y, shown.c_str() + start, static_cast<int>(end - start));
    start = end + 1;
  }
}

// Where a line's text starts in the client area: after scrolling, or placed by ES_CENTER and
// ES_RIGHT when the line fits.
int EditControl::LineLeft(const Line& line) const {
  UINT align = Style() & (ES_CENTER | ES_RIGHT);
  if (!align) return kMargin - scrollX_;
  RECT client;
  GetClientRect(hwnd_, &client);
  int room = client.right - 2 * kMargin - XOf(line.start, line.start + line.length);
  if (room <= 0) return kMargin - scrollX_;
  return kMargin + (align & ES_CENTER ? room / 2 : room);
}

int EditControl::LineHeight() const {
  HDC dc = GetDC(hwnd_);
  HGDIOBJ old = SelectObject(dc, Font());
  TEXTMETRICA tm{};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(hwnd_, dc);
  return std::max<int>(1, tm.tmHeight);
}

size_t EditControl::PosFromPoint(POINT p) const {
  auto lines = Lines();
  long row = p.y < 0 ? 0 : p.y / LineHeight();
  size_t index = std::min(lines.size() - 1, topLine_ + static_cast<size_t>(row));
  const Line& line = lines[index];
  int x = p.x - LineLeft(line);
  size_t best = line.start;
  size_t end = line.start + line.length;
  for (size_t at = line.start; at < end;) {
    size_t next = Next(at);
    int mid = (XOf(line.start, at) + XOf(line.start, next)) / 2;
    if (x < mid) break;
    best = at = next;
  }
  return best;
}

void EditControl::ScrollToCaret() {
  RECT client;
  GetClientRect(hwnd_, &client);
  auto lines = Lines();
  size_t line = LineOf(caret_);
  int width = client.right - 2 * kMargin;
  int x = XOf(lines[line].start, caret_);
  if (x < scrollX_) scrollX_ = std::max(0, x - width / 3);
  else if (x > scrollX_ + width) scrollX_ = x - width + width / 3;
  size_t visible = static_cast<size_t>(std::max(1, static_cast<int>(client.bottom / LineHeight())));
  if (line < topLine_) topLine_ = line;
  else if (line >= topLine_ + visible) topLine_ = line - visible + 1;
}

void EditControl::Paint() {
  PaintScope paint(hwnd_, Font());
  HDC dc = paint.dc();
  if (!dc) return;
  bool plain = ReadOnly() || !IsWindowEnabled(hwnd_);
  HBRUSH brush = Colours(dc, plain ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, plain ? COLOR_3DFACE : COLOR_WINDOW);
  RECT client = paint.client();
  FillRect(dc, &client, brush);
  int height = LineHeight();
  auto lines = Lines();
  bool showSel = focused_ || (Style() & ES_NOHIDESEL);
  COLORREF text = GetTextColor(dc), back = GetBkColor(dc);
  SetBkMode(dc, TRANSPARENT);
  for (size_t i = topLine_; i < lines.size(); ++i) {
    int y = static_cast<int>(i - topLine_) * height;
    if (y > client.bottom) break;
    const Line& line = lines[i];
    size_t a = std::clamp(SelStart(), line.start, line.start + line.length);
    size_t b = std::clamp(SelEnd(), line.start, line.start + line.length);
    int x0 = LineLeft(line);
    DrawRun(dc, x0, y, line.start, line.start, line.start + line.length);
    if (showSel && a < b) {
      RECT sel{x0 + XOf(line.start, a), y, x0 + XOf(line.start, b), y + height};
      FillRect(dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      DrawRun(dc, x0, y, line.start, a, b);
      SetTextColor(dc, text);
    }
    if (focused_ && LineOf(caret_) == i) {
      int cx = x0 + XOf(line.start, caret_);
      RECT caret{cx, y, cx + 1, y + height};
      FillRect(dc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
  }
  SetBkColor(dc, back);
}

LRESULT EditControl::EditMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  auto lines = Lines();
  switch (msg) {
    case EM_GETSEL:
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(SelStart());
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(SelEnd());
      return MAKELONG(std::min<size_t>(SelStart(), 0xFFFF), std::min<size_t>(SelEnd(), 0xFFFF));
    case EM_SETSEL: {
      auto start = static_cast<long>(static_cast<int>(wParam)), end = static_cast<long>(static_cast<int>(lParam));
      if (start < 0) {
        anchor_ = caret_;  // deselect
      } else {
        size_t s = std::min<size_t>(static_cast<size_t>(start), text_.size());
        size_t e = end < 0 ? text_.size() : std::min<size_t>(static_cast<size_t>(end), text_.size());
        anchor_ = s;
        caret_ = e;
      }
      ScrollToCaret();
      Redraw();
      return 0;
    }
    case EM_REPLACESEL: Replace(lParam ? reinterpret_cast<const char*>(lParam) : "", false); return 0;
    case EM_LIMITTEXT: limit_ = wParam ? std::min<size_t>(wParam, kMaxLimit) : kMaxLimit; return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(limit_);
    case EM_GETMODIFY: return modified_;
    case EM_SETMODIFY: modified_ = wParam != 0; return 0;
    case EM_SETREADONLY:
      SetWindowLong(hwnd_, GWL_STYLE, static_cast<LONG>(wParam ? Style() | ES_READONLY : Style() & ~ES_READONLY));
      Redraw();
      return TRUE;
    case EM_GETLINECOUNT: return static_cast<LRESULT>(lines.size());
    case EM_LINEFROMCHAR: return static_cast<LRESULT>(LineOf(static_cast<int>(wParam) < 0 ? caret_ : wParam));
    case EM_LINEINDEX: {
      size_t line = static_cast<int>(wParam) < 0 ? LineOf(caret_) : wParam;
      return line < lines.size() ? static_cast<LRESULT>(lines[line].start) : -1;
    }
    case EM_LINELENGTH: return static_cast<LRESULT>(lines[LineOf(std::min(wParam, text_.size()))].length);
    case EM_GETLINE: {
      if (wParam >= lines.size() || !lParam) return 0;
      WORD room = *reinterpret_cast<WORD*>(lParam);
      size_t n = std::min<size_t>(room, lines[wParam].length);
      std::memcpy(reinterpret_cast<char*>(lParam), text_.data() + lines[wParam].start, n);
      return static_cast<LRESULT>(n);
    }
    case EM_CANUNDO: return !undo_.empty() || modified_;
    case EM_UNDO: {
      std::string previous = text_;
      text_ = undo_;
      undo_ = previous;
      anchor_ = caret_ = std::min(caret_, text_.size());
      Changed();
      return TRUE;
    }
    case EM_SCROLLCARET: ScrollToCaret(); Redraw(); return TRUE;
    case EM_GETRECT: {
      GetClientRect(hwnd_, reinterpret_cast<RECT*>(lParam));
      InflateRect(reinterpret_cast<RECT*>(lParam), -kMargin, 0);
      return 0;
    }
    default: return 0;
  }
}

LRESULT EditControl::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg >= EM_GETSEL && msg <= EM_GETLIMITTEXT) return EditMessage(msg, wParam, lParam);
  switch (msg) {
    case WM_CREATE: DefWindowProc(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text_.c_str())); return 0;
    case WM_SETTEXT: SetText(reinterpret_cast<const char*>(lParam)); return TRUE;
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      return Multi() ? code | DLGC_WANTALLKEYS : code;
    }
    case WM_CHAR: OnChar(static_cast<unsigned char>(wParam)); return 0;
    case WM_KEYDOWN: OnKey(static_cast<UINT>(wParam)); return 0;
    case WM_SETFOCUS:
      focused_ = true;
      Redraw();
      Command(EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      focused_ = false;
      selecting_ = false;
      Redraw();
      Command(EN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd_) SetFocus(hwnd_);
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      MoveCaret(PosFromPoint(p), ShiftDown());
      selecting_ = true;
      SetCapture(hwnd_);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (selecting_) MoveCaret(PosFromPoint({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), true);
      return 0;
    case WM_LBUTTONUP:
      if (selecting_) ReleaseCapture();
      selecting_ = false;
      return 0;
    case WM_COPY: Copy(); return 0;
    case WM_CUT: Copy(); Replace("", true); return 0;
    case WM_PASTE: Paste(); return 0;
    case WM_CLEAR: Replace("", true); return 0;
    case WM_UNDO: return EditMessage(EM_UNDO, 0, 0);
    case WM_PAINT: Paint(); return 0;
    case WM_ENABLE: Redraw(); return 0;
    default: return Control::Handle(msg, wParam, lParam);
  }
}

}  // namespace platform::controls
