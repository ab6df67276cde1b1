// The process-wide table of GDI objects (bitmaps, brushes, pens, fonts, regions, DCs).
#pragma once

#include <atomic>
#include <memory>

#include "platform/gdi.h"

namespace platform::gdi {

// Base of everything an HGDIOBJ (or HDC) names. Modules of the layer derive their objects
// from it and register them; the handle is the object's identity for SelectObject.
struct GdiObject {
  virtual ~GdiObject();
  // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP, OBJ_REGION, OBJ_DC, OBJ_MEMDC ...
  virtual DWORD objectType() const = 0;
  // GetObject: with out == NULL the size needed; else bytes written (at most size), 0 on error.
  virtual int getObject(int size, void* out) const;

  HGDIOBJ handle = nullptr;        // set by RegisterGdiObject
  bool stock = false;              // stock objects are never deleted
  std::atomic<int> selections{0};  // DCs that have it selected; DeleteObject refuses then
};

// Returns the new handle (never reused within the process).
HGDIOBJ RegisterGdiObject(std::shared_ptr<GdiObject> object);
std::shared_ptr<GdiObject> LookupGdiObject(HGDIOBJ handle);
// Removes a handle. FALSE for unknown handles, stock objects and objects still selected.
bool DeleteGdiObject(HGDIOBJ handle);
// Removes a handle whatever its state (DeleteDC, DestroyIcon).
bool ForgetGdiObject(HGDIOBJ handle);

template <typename T>
std::shared_ptr<T> LookupGdiObjectAs(HGDIOBJ handle) {
  return std::dynamic_pointer_cast<T>(LookupGdiObject(handle));
}

// Stock fonts come from the text module, which installs a factory at load time:
// given SYSTEM_FONT, DEFAULT_GUI_FONT ... it returns a new (unregistered) font object.
using StockFontFactory = std::shared_ptr<GdiObject> (*)(int stockIndex);
void SetStockFontFactory(StockFontFactory factory);

}  // namespace platform::gdi
