// The system's own cursors and icons, drawn as character art.
#pragma once

#include <memory>

#include "icon.h"

namespace platform::gdi {

// A new cursor (IDC_*) or icon (IDI_*) object for a standard id; nullptr for other ids.
std::shared_ptr<IconObject> MakeStandardCursor(WORD id);
std::shared_ptr<IconObject> MakeStandardIcon(WORD id);

}  // namespace platform::gdi
