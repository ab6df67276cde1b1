// Routines on pictures and BGRA pixel buffers shared by the preview, the background and
// the composer. Buffers are 4 bytes per pixel (blue, green, red, alpha), rows from the top.
#pragma once

#include <cstdint>

#include "imaging/image.h"

// Frees an image with its whole frame list when it has following frames.
void FreeImage(imaging::Image* image);
// The common frame delay (hundredths of a second) of a file's frames, -1 when they differ
// or the file cannot be read.
int GetImageDelay(const char* path);
// Every pixel := the colour (R, G, B in 0..1, truncated to bytes) with alpha 255.
void FillSolid(uint8_t* buffer, int width, int height, float r, float g, float b);
// The background of a W x H canvas whose content is w x h, from `picture` placed by the
// placement word (stretch, tile or centre); colour, tile counts and the fitted bit come
// from m_oImageDesc. Takes ownership of `picture`. Null on failure.
imaging::Image* ComposeBackground(imaging::Image* picture, int W, int H, int w, int h, int placement);
// Nearest-neighbour copy of sw x sh pixels into dw x dh; 0 for sizes it cannot handle.
int ResampleNearest(uint8_t* dst, const uint8_t* src, int dw, int dh, int sw, int sh, int bpp);
float MaxOf3(float a, float b, float c);
float MinOf3(float a, float b, float c);
// Hue in degrees 0..360, lightness and saturation in 0..1.
void RgbToHsl(float r, float g, float b, float* hue, float* lightness, float* saturation);
