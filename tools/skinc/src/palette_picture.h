// The background panel's palette picture: rows of colour swatches on pure blue, the one colour
// a pick ignores. The first swatch, at (0, 0), is the panel's start colour.
#pragma once

#include <platform/win32.h>

#include <vector>

namespace skinc {

constexpr COLORREF kPaletteGap = 0x00FF0000;  // pure blue, as a COLORREF
constexpr int kSwatchSide = 9;
constexpr int kSwatchPitch = 10;

// w x h pixels as COLORREFs, top row first.
std::vector<COLORREF> PalettePixels(int width, int height);
// A 24-bit bitmap of the palette at `path`; false when it cannot be written.
bool WritePalette(int width, int height, const char* path);

}  // namespace skinc
