#include "glyph_settings.h"

#include <cstring>

namespace glyphmesh {

void GlyphSettings::Reset() {
  std::memset(this, 0, sizeof(*this));
  fontWidth = 100.0f;
  size = 100.0f;
  depth = 30.0f;
  weight = 300;
  charset = 1;
  SetFaceName("Arial");
}

void GlyphSettings::SetFaceName(const char* name) {
  std::memset(faceName, 0, sizeof faceName);
  if (name) std::strncpy(faceName, name, sizeof faceName - 1);
}

}  // namespace glyphmesh
