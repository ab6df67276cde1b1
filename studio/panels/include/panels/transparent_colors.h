// The GIF transparent-colour list of the scene's OutputDesc, edited by clicks on the preview.
#pragma once

#include <cstdint>

struct TransparentColor {
  float rgb[3];
};

// Results of PickTransparentColor.
enum : int {
  PICK_DONE = 1,
  PICK_OUTSIDE = -1,
  PICK_ALREADY_LISTED = -2,
  PICK_NOT_LISTED = -3,
  PICK_LIST_FULL = -4,
};

// Action 1 replaces the list by the colour under the preview point (x, y), 2 removes it, 3 adds
// it; other actions only check the point. `zoom` is the main view's zoom.
int PickTransparentColor(int action, int x, int y, float zoom);
// Pixel (x, y) of a BGRA buffer `width` pixels wide, each channel / 255.
void ReadBufferColor(const uint8_t* bgra, int width, int x, int y, TransparentColor* colour);
// The index of the listed entry equal to `colour` in all three channels, or -1.
int FindTransparentColor(const TransparentColor& colour);
// 0 when `colour` is not listed; else removes it, keeping the others' order, and returns 1.
int RemoveTransparentColor(const TransparentColor& colour);
