// Effect command id -> the entry it writes and how the value is encoded.
#pragma once

#include <cstddef>

enum class StyleEncoding : unsigned char {
  Percent,     // ranged float from a percentage
  Colour,      // COLORREF with red and blue exchanged
  Plain,       // stored as sent
  Switch,      // 0 or 1
  LineWidth,   // list row + 1
  Reflection,  // switch plus the reflection map reference
  ChooseBump,  // the bump image dialog
  SketchSet,   // the sketch texture set
  Ignore,      // the bump switch: the main window's, not the style's
  Reset,       // the whole style back to the engine's defaults
};

struct StyleCommand {
  int id;
  int entry;
  StyleEncoding encoding;
};

// The command of `id`; ids inside the range not listed are resets. Null outside the range.
const StyleCommand* FindStyleCommand(int id);
