#include "stock_objects.h"

#include <array>
#include <mutex>

#include "brush.h"
#include "platform/kernel.h"

namespace platform::gdi {
namespace {

// The classic Windows scheme, by COLOR_* index.
constexpr std::array<COLORREF, 31> kSystemColors = {
    RGB(212, 208, 200),  // COLOR_SCROLLBAR
    RGB(58, 110, 165),   // COLOR_BACKGROUND
    RGB(10, 36, 106),    // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(212, 208, 200),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(212, 208, 200),  // COLOR_ACTIVEBORDER
    RGB(212, 208, 200),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(10, 36, 106),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(212, 208, 200),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),     // COLOR_3DDKSHADOW
    RGB(212, 208, 200),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(181, 181, 181),  // 25: unused
    RGB(0, 0, 128),      // COLOR_HOTLIGHT
    RGB(166, 202, 240),  // COLOR_GRADIENTACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(10, 36, 106),    // COLOR_MENUHILIGHT
    RGB(212, 208, 200),  // COLOR_MENUBAR
};

struct StockEntry {
  int index;
  UINT type;  // OBJ_BRUSH or OBJ_PEN
  UINT style;
  COLORREF color;
};

constexpr StockEntry kStockTable[] = {
    {WHITE_BRUSH, OBJ_BRUSH, BS_SOLID, RGB(255, 255, 255)}, {LTGRAY_BRUSH, OBJ_BRUSH, BS_SOLID, RGB(192, 192, 192)},
    {GRAY_BRUSH, OBJ_BRUSH, BS_SOLID, RGB(128, 128, 128)},  {DKGRAY_BRUSH, OBJ_BRUSH, BS_SOLID, RGB(64, 64, 64)},
    {BLACK_BRUSH, OBJ_BRUSH, BS_SOLID, RGB(0, 0, 0)},       {NULL_BRUSH, OBJ_BRUSH, BS_NULL, 0},
    {WHITE_PEN, OBJ_PEN, PS_SOLID, RGB(255, 255, 255)},     {BLACK_PEN, OBJ_PEN, PS_SOLID, RGB(0, 0, 0)},
    {NULL_PEN, OBJ_PEN, PS_NULL, 0},                        {DC_BRUSH, OBJ_BRUSH, BS_SOLID, RGB(255, 255, 255)},
    {DC_PEN, OBJ_PEN, PS_SOLID, RGB(0, 0, 0)},
};

constexpr int kStockCount = DC_PEN + 1;
constexpr int kSysBrushBase = kStockCount;  // system colour brushes follow the stock objects

StockFontFactory fontFactory = nullptr;

struct StockTable {
  std::mutex lock;
  std::array<std::shared_ptr<GdiObject>, kStockCount + kSystemColors.size()> objects;
  std::shared_ptr<Bitmap> bitmap;
};

StockTable& stock() {
  static StockTable* table = new StockTable;
  return *table;
}

std::shared_ptr<GdiObject> MakeStock(int index) {
  for (const StockEntry& e : kStockTable) {
    if (e.index != index) continue;
    if (e.type == OBJ_BRUSH) {
      auto brush = std::make_shared<Brush>();
      brush->log = {e.style, e.color, 0};
      brush->dcBrush = index == DC_BRUSH;
      return brush;
    }
    auto pen = std::make_shared<Pen>();
    pen->log = {e.style, {1, 0}, e.color};
    pen->dcPen = index == DC_PEN;
    return pen;
  }
  if (index >= OEM_FIXED_FONT && index <= DEFAULT_GUI_FONT && index != DEFAULT_PALETTE && fontFactory)
    return fontFactory(index);
  return nullptr;
}

std::shared_ptr<GdiObject> Remember(std::shared_ptr<GdiObject> object) {
  if (!object) return nullptr;
  object->stock = true;
  RegisterGdiObject(object);
  return object;
}

}  // namespace

void SetStockFontFactory(StockFontFactory factory) { fontFactory = factory; }

std::shared_ptr<GdiObject> StockObject(int index) {
  if (index < 0 || index >= kStockCount) return nullptr;
  StockTable& t = stock();
  std::lock_guard guard(t.lock);
  auto& slot = t.objects[index];
  if (!slot) slot = Remember(MakeStock(index));
  return slot;
}

std::shared_ptr<Bitmap> StockBitmap() {
  StockTable& t = stock();
  std::lock_guard guard(t.lock);
  if (!t.bitmap) {
    t.bitmap = Bitmap::createDevice(1, 1, 1);
    Remember(t.bitmap);
  }
  return t.bitmap;
}

COLORREF SystemColor(int index) {
  return index >= 0 && index < static_cast<int>(kSystemColors.size()) ? kSystemColors[index] : 0;
}

std::shared_ptr<GdiObject> SystemColorBrush(int index) {
  if (index < 0 || index >= static_cast<int>(kSystemColors.size())) return nullptr;
  StockTable& t = stock();
  std::lock_guard guard(t.lock);
  auto& slot = t.objects[kSysBrushBase + index];
  if (!slot) {
    auto brush = std::make_shared<Brush>();
    brush->log = {BS_SOLID, kSystemColors[index], 0};
    slot = Remember(brush);
  }
  return slot;
}

}  // namespace platform::gdi

using namespace platform::gdi;

extern "C" HGDIOBJ GetStockObject(int index) {
  auto object = StockObject(index);
  return object ? object->handle : nullptr;
}

extern "C" DWORD GetSysColor(int index) { return SystemColor(index); }

extern "C" HBRUSH GetSysColorBrush(int index) {
  auto brush = SystemColorBrush(index);
  return brush ? static_cast<HBRUSH>(brush->handle) : nullptr;
}
