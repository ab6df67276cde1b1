// Square windows over the mask frame: marking around pixels and counting marked samples.
// A window of radius r and step s holds the offsets -r, -r + s, ... up to r in each axis.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Sets `bit` in the mask bytes of the window around (x, y); positions outside the image are
// pulled onto its border.
void MarkMaskSquare(uint8_t* mask, uint8_t bit, int x, int y, int width, int height, int radius, int step);

// The same as MarkMaskSquare for every pixel whose `sources` byte is not 0, in one pass over
// the image (a separable dilation).
void MarkMaskSquares(uint8_t* mask, uint8_t bit, const uint8_t* sources, int width, int height, int radius,
                     int step);

// Per pixel, the samples of its window that lie inside the image and, among them, those
// whose mask has `bit` (`marked`). The window is a product of a row and a column lattice, so
// the inside count is the product of the two axes' counts.
struct WindowCounts {
  int width = 0;
  std::vector<int> marked;
  std::vector<int> insideAcross;  // per column
  std::vector<int> insideDown;    // per row
  int inside(size_t pixel) const {
    return insideAcross[pixel % static_cast<size_t>(width)] * insideDown[pixel / static_cast<size_t>(width)];
  }
};
// Fills `counts`, reusing its storage from an earlier call.
void CountWindowBits(WindowCounts& counts, const uint8_t* mask, uint8_t bit, int width, int height, int radius,
                     int step);
