/*
 * Wraps a GDI memory bitmap so that drawing calls and direct pixel access work on the same 32-bit
 * buffer. The constructor makes the bitmap, selects it into its own device context and fills it;
 * the shape methods then draw through that context. Pens, brushes and fonts live for one call
 * only. SetAlpha belongs after the last drawing call, since it decides transparency from the
 * finished colours.
 */
#include "canvas.h"

#include <stdexcept>

namespace appfiles {
namespace {

// Holds a pen and brush selected for the length of one drawing call. The destructor puts the old
// objects back before deleting its own, because GDI objects must not be deleted while selected.
class Tools {
 public:
  Tools(HDC dc, COLORREF fill, COLORREF edge, int width, bool hollow)
      : dc_(dc),
        brush_(hollow ? nullptr : CreateSolidBrush(fill)),
        pen_(CreatePen(PS_SOLID, width, edge)) {
    oldBrush_ = SelectObject(dc_, brush_ ? static_cast<HGDIOBJ>(brush_) : GetStockObject(NULL_BRUSH));
    oldPen_ = SelectObject(dc_, pen_);
  }
  ~Tools() {
    SelectObject(dc_, oldBrush_);
    SelectObject(dc_, oldPen_);
    if (brush_) DeleteObject(brush_);
    DeleteObject(pen_);
  }
  Tools(const Tools&) = delete;
  Tools& operator=(const Tools&) = delete;

 private:
  HDC dc_;
  HBRUSH brush_;
  HPEN pen_;
  HGDIOBJ oldBrush_, oldPen_;
};

}  // namespace

Canvas::Canvas(int width, int height, COLORREF fill) : width_(width), height_(height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height asks for rows from the top, which the `y * width_ + x` indexing of Pixel
  // relies on.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  bitmap_ = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
  dc_ = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  if (!bitmap_ || !dc_ || !bits_) throw std::runtime_error("cannot make a drawing surface");
  old_ = SelectObject(dc_, bitmap_);
  Fill(RECT{0, 0, width, height}, fill);
}

Canvas::~Canvas() {
  SelectObject(dc_, old_);
  DeleteDC(dc_);
  DeleteObject(bitmap_);
}

uint32_t* Canvas::pixels() const {
  return static_cast<uint32_t*>(bits_);
}

void Canvas::Fill(RECT r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc_, &r, brush);
  DeleteObject(brush);
}

// Draws nested one-pixel rings inwards, so the frame never leaves `r`: on a 10 x 10 rectangle,
// width 2 covers columns 0, 1, 8 and 9.
void Canvas::Frame(RECT r, COLORREF colour, int width) {
  for (int i = 0; i < width; ++i) {
    Fill(RECT{r.left + i, r.top + i, r.right - i, r.top + i + 1}, colour);
    Fill(RECT{r.left + i, r.bottom - i - 1, r.right - i, r.bottom - i}, colour);
    Fill(RECT{r.left + i, r.top + i, r.left + i + 1, r.bottom - i}, colour);
    Fill(RECT{r.right - i - 1, r.top + i, r.right - i, r.bottom - i}, colour);
  }
}

void Canvas::Ellipse(RECT r, COLORREF fill, COLORREF edge, int edgeWidth) {
  // The call below needs its `::`, as the member of the same name hides the GDI function.
  Tools tools(dc_, fill, edge, edgeWidth, false);
  ::Ellipse(dc_, r.left, r.top, r.right, r.bottom);
}

void Canvas::Polygon(const std::vector<POINT>& points, COLORREF fill, COLORREF edge) {
  Tools tools(dc_, fill, edge, 1, false);
  ::Polygon(dc_, points.data(), static_cast<int>(points.size()));
}

void Canvas::Line(int x0, int y0, int x1, int y1, COLORREF colour, int width) {
  Tools tools(dc_, colour, colour, width, true);
  MoveToEx(dc_, x0, y0, nullptr);
  LineTo(dc_, x1, y1);
}

void Canvas::Text(const std::string& text, RECT r, COLORREF colour, int height, bool bold, UINT format) {
  // A negative height sets the character height rather than that of the whole cell.
  HFONT font = CreateFont(-height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                          ANTIALIASED_QUALITY, 0, kFace);
  HGDIOBJ old = SelectObject(dc_, font);
  SetBkMode(dc_, TRANSPARENT);
  SetTextColor(dc_, colour);
  DrawText(dc_, text.c_str(), -1, &r, format | DT_NOPREFIX);
  SelectObject(dc_, old);
  DeleteObject(font);
}

void Canvas::SetAlpha(COLORREF key) {
  // COLORREF keeps red in the low byte while the pixels keep blue there, so the channels are
  // swapped: RGB(255, 128, 0) is 0x0080FF and becomes 0xFF8000. Only exact matches turn
  // transparent, and these lose their colour too.
  uint32_t keyBgra = GetRValue(key) << 16 | GetGValue(key) << 8 | GetBValue(key);
  uint32_t* p = pixels();
  for (int i = 0; i < width_ * height_; ++i)
    p[i] = (p[i] & 0xFFFFFF) == keyBgra ? 0 : (p[i] | 0xFF000000u);
}

}  // namespace appfiles
