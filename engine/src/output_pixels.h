// The pixels an output file takes from a canvas: the crop (or the content rectangle) and
// which of them the transparency mode makes transparent.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/gif.h"
#include "records/image_desc.h"

namespace engine {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The crop cut by the canvas; all zero, inverted or empty: the content rectangle.
PixelRect OutputRect(const ImageDesc& desc, int canvasWidth, int canvasHeight);

// Zoomed transparency image of mode 3: 1 where transparent. Empty when the mode is not 3 or
// the image cannot be read (then nothing is transparent, logged).
std::vector<uint8_t> TransparencyImageMask(const OutputDesc& output, int width, int height);

// The rectangle of a BGRA canvas as an output frame: alpha 0 where the mode makes the pixel
// transparent, 255 elsewhere. A PNG in mode 1 keeps the canvas's partial shadow alpha, in
// the shadow colour. `outputVersion`: the canvas already holds an output version (alpha 0 =
// transparent, whatever the mode).
imaging::GifFrame OutputFrame(const ImageDesc& desc, const uint8_t* canvas, int canvasWidth, const PixelRect& rect,
                              const std::vector<uint8_t>& imageMask, bool outputVersion);

}  // namespace engine

namespace engine {

// The output version of the canvas for pOutBuffer2: the content as the output file will
// hold it (reduced to the GIF palette for GIF), pixels the output makes transparent drawn as
// an 8 x 8 grey and white checkerboard with alpha 0, all others alpha 255.
void MakeOutputVersion(const ImageDesc& desc, const uint8_t* canvas, uint8_t* version);

}  // namespace engine
