/*
 * Decodes an image file into a BGRA buffer for the caller and destroys the decoded image whether
 * or not the export worked.
 */
#include "map_image.h"

#include "imaging/image.h"
#include "platform/system.h"

uint8_t* LoadMapImage(const char* name, int* width, int* height, int* bits) {
  if (!name) return nullptr;
  imaging::Image* image = imaging::ReadImage(name);
  if (!image) return nullptr;
  const int w = imaging::Columns(image), h = imaging::Rows(image);
  // An image without pixels gives 0 bytes and ends as a failure; the outputs are written only on
  // success.
  const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  auto* pixels = bytes ? static_cast<uint8_t*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, bytes)) : nullptr;
  if (pixels && !imaging::ExportPixels(image, 0, 0, w, h, "BGRA", pixels)) {
    HeapFree(GetProcessHeap(), 0, pixels);
    pixels = nullptr;
  }
  imaging::DestroyImages(image);
  if (!pixels) return nullptr;
  *width = w;
  *height = h;
  *bits = 32;
  return pixels;
}
