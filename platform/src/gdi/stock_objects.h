// Stock objects and the system colour table.
#pragma once

#include <memory>

#include "bitmap.h"
#include "gdi_object.h"

namespace platform::gdi {

// The stock object of GetStockObject, or nullptr for an unknown index.
std::shared_ptr<GdiObject> StockObject(int index);
// The 1 x 1 monochrome bitmap selected into new memory DCs.
std::shared_ptr<Bitmap> StockBitmap();
// The stock brush of a system colour (GetSysColorBrush), or nullptr.
std::shared_ptr<GdiObject> SystemColorBrush(int index);
// GetSysColor's table; black for unknown indices.
COLORREF SystemColor(int index);

}  // namespace platform::gdi
