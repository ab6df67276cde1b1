// The GDI font object behind an HFONT.
#pragma once

#include <memory>

#include "fonts/font_instance.h"
#include "gdi/device_context.h"

namespace platform::fonts {

struct FontObject : gdi::GdiObject {
  FontObject(const LOGFONTA& logFont, std::shared_ptr<FontInstance> instance)
      : logFont(logFont), instance(std::move(instance)) {}
  DWORD objectType() const override { return OBJ_FONT; }
  // GetObject gives the LOGFONT the font was made from.
  int getObject(int size, void* out) const override;

  const LOGFONTA logFont;
  const std::shared_ptr<FontInstance> instance;
};

// A font object for a logical font (not registered); nullptr when no face can be found.
// Caller holds FontLock().
std::shared_ptr<FontObject> MakeFontObject(const LOGFONTA& logFont);

// The font a DC draws with: its selected font, else the system font; nullptr (with
// ERROR_FILE_NOT_FOUND) only when no scalable face is installed. Caller holds FontLock().
FontInstance* FontOfDC(gdi::DeviceContext& dc);

}  // namespace platform::fonts
