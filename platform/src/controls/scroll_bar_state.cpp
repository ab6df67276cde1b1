#include "scroll_bar_state.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace platform::controls {
namespace {

constexpr int kArrow = 17;
constexpr int kMinThumb = 8;

struct WindowBars {
  std::mutex lock;
  std::map<std::pair<HWND, int>, ScrollBarState> bars;  // window handles are never reused
};

WindowBars& Bars() {
  static auto* bars = new WindowBars;
  return *bars;
}

void Arrow(HDC dc, RECT r, bool vertical, bool forward, bool flat) {
  if (flat) FillRect(dc, &r, GetSysColorBrush(COLOR_3DFACE));
  else DrawRaisedFace(dc, r);
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2, s = std::max(2, (r.right - r.left) / 5);
  POINT tri[3];
  if (vertical) {
    int d = forward ? s : -s;
    tri[0] = {cx - s, cy - d / 2};
    tri[1] = {cx + s, cy - d / 2};
    tri[2] = {cx, cy + d / 2 + (forward ? 0 : 0)};
  } else {
    int d = forward ? s : -s;
    tri[0] = {cx - d / 2, cy - s};
    tri[1] = {cx - d / 2, cy + s};
    tri[2] = {cx + d / 2, cy};
  }
  HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(COLOR_BTNTEXT));
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  Polygon(dc, tri, 3);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
}

}  // namespace

void DrawRaisedFace(HDC dc, RECT r) {
  FillRect(dc, &r, GetSysColorBrush(COLOR_3DFACE));
  DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
}

int ScrollBarState::Apply(const SCROLLINFO& info) {
  if (info.fMask & SIF_RANGE) {
    min = info.nMin;
    max = std::max(info.nMin, info.nMax);
  }
  if (info.fMask & SIF_PAGE) page = std::min<UINT>(info.nPage, static_cast<UINT>(max - min + 1));
  if (info.fMask & SIF_POS) pos = info.nPos;
  pos = std::clamp(pos, min, std::max(min, MaxPos()));
  return pos;
}

void ScrollBarState::Fill(SCROLLINFO& info) const {
  if (info.fMask & SIF_RANGE) {
    info.nMin = min;
    info.nMax = max;
  }
  if (info.fMask & SIF_PAGE) info.nPage = page;
  if (info.fMask & SIF_POS) info.nPos = pos;
  if (info.fMask & SIF_TRACKPOS) info.nTrackPos = trackPos;
}

ScrollGeometry Measure(const ScrollBarState& bar, int length, int thickness) {
  ScrollGeometry g;
  g.length = length;
  g.arrow = std::min(std::min(kArrow, thickness), length / 2);
  int track = length - 2 * g.arrow;
  int range = bar.max - bar.min + 1;
  int thumb = bar.page ? track * static_cast<int>(bar.page) / std::max(1, range) : std::min(thickness, track);
  thumb = std::clamp(thumb, std::min(kMinThumb, track), std::max(0, track));
  int span = std::max(1, bar.MaxPos() - bar.min);
  g.thumbStart = g.arrow + (track - thumb) * (bar.pos - bar.min) / span;
  g.thumbEnd = g.thumbStart + thumb;
  return g;
}

ScrollPart PartAt(const ScrollGeometry& g, int along) {
  if (along < 0 || along >= g.length) return ScrollPart::None;
  if (along < g.arrow) return ScrollPart::LineUp;
  if (along >= g.length - g.arrow) return ScrollPart::LineDown;
  if (along < g.thumbStart) return ScrollPart::PageUp;
  if (along >= g.thumbEnd) return ScrollPart::PageDown;
  return ScrollPart::Thumb;
}

int CodeOf(ScrollPart part) {
  static constexpr int kCodes[] = {SB_ENDSCROLL, SB_LINEUP, SB_PAGEUP, SB_THUMBTRACK, SB_PAGEDOWN, SB_LINEDOWN};
  return kCodes[static_cast<int>(part)];
}

int PosForThumb(const ScrollBarState& bar, const ScrollGeometry& g, int thumbStart) {
  int track = g.length - 2 * g.arrow - (g.thumbEnd - g.thumbStart);
  if (track <= 0) return bar.min;
  int offset = std::clamp(thumbStart - g.arrow, 0, track);
  return bar.min + (bar.MaxPos() - bar.min) * offset / track;
}

void DrawScrollBar(HDC dc, const RECT& rect, bool vertical, const ScrollBarState& bar) {
  int length = vertical ? rect.bottom - rect.top : rect.right - rect.left;
  int thickness = vertical ? rect.right - rect.left : rect.bottom - rect.top;
  ScrollGeometry g = Measure(bar, length, thickness);
  auto span = [&](int a, int b) {
    return vertical ? RECT{rect.left, rect.top + a, rect.right, rect.top + b}
                    : RECT{rect.left + a, rect.top, rect.left + b, rect.bottom};
  };
  RECT track = span(g.arrow, length - g.arrow);
  FillRect(dc, &track, GetSysColorBrush(bar.flat ? COLOR_3DFACE : COLOR_SCROLLBAR));
  Arrow(dc, span(0, g.arrow), vertical, false, bar.flat);
  Arrow(dc, span(length - g.arrow, length), vertical, true, bar.flat);
  if (bar.enabled && bar.MaxPos() > bar.min) {
    RECT thumb = span(g.thumbStart, g.thumbEnd);
    if (bar.flat) FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNSHADOW));
    else DrawRaisedFace(dc, thumb);
  }
}

ScrollBarState* WindowBar(HWND hwnd, int bar) {
  if (!IsWindow(hwnd) || (bar != SB_HORZ && bar != SB_VERT)) return nullptr;
  WindowBars& all = Bars();
  std::lock_guard guard(all.lock);
  return &all.bars[{hwnd, bar}];  // std::map keeps element addresses stable
}

RECT WindowBarRect(HWND hwnd, int bar) {
  DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  if (!(style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL))) return RECT{0, 0, 0, 0};
  RECT window, client;
  GetWindowRect(hwnd, &window);
  GetClientRect(hwnd, &client);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  int left = origin.x - window.left, top = origin.y - window.top;
  int sb = GetSystemMetrics(SM_CXVSCROLL);
  if (bar == SB_VERT) return RECT{left + client.right, top, left + client.right + sb, top + client.bottom};
  return RECT{left, top + client.bottom, left + client.right, top + client.bottom + sb};
}

void PaintWindowScrollBars(HWND hwnd) {
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return;
  for (int bar : {SB_HORZ, SB_VERT}) {
    RECT r = WindowBarRect(hwnd, bar);
    if (IsRectEmpty(&r)) continue;
    DrawScrollBar(dc, r, bar == SB_VERT, *WindowBar(hwnd, bar));
  }
  ReleaseDC(hwnd, dc);
}

bool ClickWindowScrollBar(HWND hwnd, POINT screen) {
  RECT window;
  GetWindowRect(hwnd, &window);
  POINT p{screen.x - window.left, screen.y - window.top};
  for (int bar : {SB_HORZ, SB_VERT}) {
    RECT r = WindowBarRect(hwnd, bar);
    if (!PtInRect(&r, p)) continue;
    bool vertical = bar == SB_VERT;
    ScrollBarState* state = WindowBar(hwnd, bar);
    ScrollGeometry g = Measure(*state, vertical ? r.bottom - r.top : r.right - r.left,
                               vertical ? r.right - r.left : r.bottom - r.top);
    ScrollPart part = PartAt(g, vertical ? p.y - r.top : p.x - r.left);
    if (part == ScrollPart::None || part == ScrollPart::Thumb) return true;
    UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
    SendMessage(hwnd, msg, MAKEWPARAM(CodeOf(part), 0), 0);
    SendMessage(hwnd, msg, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    return true;
  }
  return false;
}

}  // namespace platform::controls
