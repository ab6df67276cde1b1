#include "static_control.h"

namespace platform::controls {
namespace {

// Rectangles and frames by style: the system colour they use.
struct Shape {
  UINT kind;
  int color;
  bool frame;
};
constexpr Shape kShapes[] = {
    {SS_BLACKRECT, COLOR_WINDOWFRAME, false}, {SS_GRAYRECT, COLOR_BTNSHADOW, false},
    {SS_WHITERECT, COLOR_WINDOW, false},      {SS_BLACKFRAME, COLOR_WINDOWFRAME, true},
};

}  // namespace

void StaticControl::PaintImage(HDC dc, const RECT& r) {
  BITMAP bm{};
  if (!image_ || !GetObject(image_, sizeof bm, &bm)) return;
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, image_);
  int x = 0, y = 0;
  if (Style() & SS_CENTERIMAGE) {
    x = (r.right - bm.bmWidth) / 2;
    y = (r.bottom - bm.bmHeight) / 2;
  }
  BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
}

void StaticControl::Paint() {
  PaintScope paint(hwnd_, Font());
  HDC dc = paint.dc();
  if (!dc) return;
  RECT r = paint.client();
  FillRect(dc, &r, Colours(dc, WM_CTLCOLORSTATIC, COLOR_3DFACE));
  for (const Shape& shape : kShapes)
    if (shape.kind == Kind()) {
      if (shape.frame) FrameRect(dc, &r, GetSysColorBrush(shape.color));
      else FillRect(dc, &r, GetSysColorBrush(shape.color));
    }
  if (Kind() == SS_ETCHEDHORZ) {
    RECT line{r.left, r.top, r.right, r.top + 2};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
  } else if (Kind() == SS_BITMAP) {
    PaintImage(dc, r);
  } else if (Kind() == SS_ICON) {
    if (image_) DrawIcon(dc, 0, 0, static_cast<HICON>(image_));
  } else if (Kind() <= SS_RIGHT || Kind() == SS_LEFTNOWORDWRAP) {
    static constexpr UINT kAlign[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    UINT format = Kind() == SS_LEFTNOWORDWRAP ? DT_LEFT | DT_SINGLELINE : kAlign[Kind()] | DT_WORDBREAK;
    if (Style() & SS_NOPREFIX) format |= DT_NOPREFIX;
    if (Style() & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    std::string text = Text();
    SetBkMode(dc, TRANSPARENT);
    RECT inner = r;
    if (Style() & SS_SUNKEN) InflateRect(&inner, -2, -1);
    DrawText(dc, text.c_str(), -1, &inner, format);
  }
  if (Style() & SS_SUNKEN) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
}

LRESULT StaticControl::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case STM_SETIMAGE:
    case STM_SETICON: {
      HANDLE old = image_;
      image_ = reinterpret_cast<HANDLE>(msg == STM_SETICON ? wParam : lParam);
      Redraw();
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE:
    case STM_GETICON: return reinterpret_cast<LRESULT>(image_);
    case WM_SETTEXT: {
      LRESULT r = Default(msg, wParam, lParam);
      Redraw();
      return r;
    }
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_NCHITTEST: return (Style() & SS_NOTIFY) ? Default(msg, wParam, lParam) : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
      if (Style() & SS_NOTIFY) Command(STN_CLICKED);
      return 0;
    case WM_ENABLE: Redraw(); return 0;
    case WM_PAINT: Paint(); return 0;
    default: return Control::Handle(msg, wParam, lParam);
  }
}

}  // namespace platform::controls
