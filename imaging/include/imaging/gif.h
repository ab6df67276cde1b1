// Indexed colour and animated GIF files for the engine's outputs: one palette shared by all
// frames, made without dithering, with an optional entry kept for transparency.
#pragma once

#include <cstdint>
#include <vector>

namespace imaging {

// One frame in BGRA, rows from the top; alpha 0 is transparent, anything else opaque.
struct GifFrame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bgra;
  int delay = 0;  // hundredths of a second
};

struct Palette {
  std::vector<uint32_t> colours;  // 0x00RRGGBB
  int transparent = -1;           // index of the transparent entry, -1 when none is kept
};

// The frames' opaque pixels reduced together to at most `colours` entries (2..256) without
// dithering; one of them is kept for transparency when `reserveTransparent`. `indices` gets
// one index per pixel per frame. False with LastError() on bad input.
bool QuantizeFrames(const std::vector<GifFrame>& frames, int colours, bool reserveTransparent, Palette& palette,
                    std::vector<std::vector<uint8_t>>& indices);

// Each frame's pixels replaced by their palette colour (alpha kept).
void MapToPalette(std::vector<GifFrame>& frames, const Palette& palette, const std::vector<std::vector<uint8_t>>& indices);

struct GifOptions {
  int colours = 256;     // 2..256
  int loop = -1;         // -1: no loop extension (played once); 0: forever; n: n repeats
  bool optimise = false;  // later frames as the changed rectangle, unchanged pixels transparent
};

// Writes the frames (all of the first frame's size) as one GIF file. Transparent pixels use
// the palette's transparent entry; a frame is disposed of by the next one drawing over it.
bool WriteGif(const char* path, const std::vector<GifFrame>& frames, const GifOptions& options);

}  // namespace imaging
