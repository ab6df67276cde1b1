// Loads a bitmap file as a screen-compatible (device-dependent) bitmap.
#include <cstdlib>

#include "shapewin/shapewin.h"

HBITMAP LoadCurBmp(const char* dir, const char* name) {
  char* path = BuildImagePath(dir, name);
  if (!path) return nullptr;
  HANDLE image = LoadImage(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  free(path);
  return static_cast<HBITMAP>(image);
}
