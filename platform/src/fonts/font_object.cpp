#include "fonts/font_object.h"

#include <algorithm>
#include <cstring>

#include "platform/kernel.h"

namespace platform::fonts {

namespace {

struct StockFont {
  int index;
  LONG height;
  LONG weight;
  BYTE charset;
  BYTE pitchAndFamily;
  const char* face;
};

constexpr StockFont kStockFonts[] = {
    {SYSTEM_FONT, 16, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "Arial"},
    {DEVICE_DEFAULT_FONT, 16, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "Arial"},
    {DEFAULT_GUI_FONT, -11, FW_NORMAL, DEFAULT_CHARSET, VARIABLE_PITCH | FF_SWISS, "Arial"},
    {ANSI_VAR_FONT, 13, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "Arial"},
    {ANSI_FIXED_FONT, 13, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier New"},
    {SYSTEM_FIXED_FONT, 16, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier New"},
    {OEM_FIXED_FONT, 12, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN, "Courier New"},
};

LOGFONTA StockLogFont(const StockFont& stock) {
  LOGFONTA logFont{};
  logFont.lfHeight = stock.height;
  logFont.lfWeight = stock.weight;
  logFont.lfCharSet = stock.charset;
  logFont.lfPitchAndFamily = stock.pitchAndFamily;
  std::strncpy(logFont.lfFaceName, stock.face, LF_FACESIZE - 1);
  return logFont;
}

std::shared_ptr<gdi::GdiObject> MakeStockFont(int index) {
  for (const StockFont& stock : kStockFonts) {
    if (stock.index != index) continue;
    std::lock_guard lock(FontLock());
    return MakeFontObject(StockLogFont(stock));
  }
  return nullptr;
}

// Fonts are one of the layer's object kinds from the moment the library is loaded.
const bool kStockFactoryInstalled = (gdi::SetStockFontFactory(&MakeStockFont), true);

}  // namespace

int FontObject::getObject(int size, void* out) const {
  if (!out) return sizeof(LOGFONTA);
  if (size <= 0) return 0;
  const int count = std::min<int>(size, sizeof(LOGFONTA));
  std::memcpy(out, &logFont, count);
  return count;
}

std::shared_ptr<FontObject> MakeFontObject(const LOGFONTA& logFont) {
  auto instance = FontInstance::Get(logFont);
  if (!instance) return nullptr;
  return std::make_shared<FontObject>(logFont, std::move(instance));
}

FontInstance* FontOfDC(gdi::DeviceContext& dc) {
  if (auto* selected = dynamic_cast<FontObject*>(dc.state().font.get())) return selected->instance.get();
  static std::shared_ptr<FontInstance> system = [] {
    (void)kStockFactoryInstalled;
    return FontInstance::Get(StockLogFont(kStockFonts[0]));
  }();
  if (!system) SetLastError(ERROR_FILE_NOT_FOUND);
  return system.get();
}

}  // namespace platform::fonts
