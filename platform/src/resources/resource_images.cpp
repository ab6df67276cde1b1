#include "resource_images.h"

#include <cstring>
#include <utility>

#include "gdi/bmp_reader.h"
#include "gdi/icon.h"
#include "resource_directory.h"

namespace platform::resources {

namespace {

using gdi::BmpPicture;

bool Resize(BmpPicture& picture, int cx, int cy) {
  int width = cx > 0 ? cx : picture.width;
  int height = cy > 0 ? cy : picture.height;
  if (width == picture.width && height == picture.height) return true;
  if (int64_t{width} * height > (int64_t{1} << 28)) return false;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    size_t from = static_cast<size_t>(int64_t{y} * picture.height / height) * picture.width;
    for (int x = 0; x < width; ++x)
      pixels[static_cast<size_t>(y) * width + x] = picture.pixels[from + static_cast<size_t>(int64_t{x} * picture.width / width)];
  }
  picture.pixels = std::move(pixels);
  picture.width = width;
  picture.height = height;
  return true;
}

}  // namespace

HBITMAP LoadBitmapResource(HMODULE module, LPCSTR name, int cx, int cy, bool dibSection) {
  auto* entry = FindEntry(module, 2, name);
  if (!entry) return nullptr;
  BmpPicture picture;
  if (!gdi::DecodePackedDib(static_cast<const uint8_t*>(entry->data), entry->size, picture)) {
    SetLastError(ERROR_BAD_FORMAT);
    return nullptr;
  }
  if (!Resize(picture, cx, cy)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto bitmap = gdi::BitmapFromPicture(std::move(picture), dibSection);
  if (!bitmap) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return static_cast<HBITMAP>(gdi::RegisterGdiObject(bitmap));
}

HICON LoadIconResource(HMODULE module, LPCSTR name, bool cursor) {
  auto* entry = FindEntry(module, cursor ? 1 : 3, name);
  if (!entry) return nullptr;
  auto* data = static_cast<const uint8_t*>(entry->data);
  bool animated = entry->size >= 4 && std::memcmp(data, "RIFF", 4) == 0;
  auto icon = animated ? gdi::ParseAniFile(data, entry->size) : gdi::ParseIconFile(data, entry->size);
  if (!icon) {
    SetLastError(ERROR_BAD_FORMAT);
    return nullptr;
  }
  icon->isIcon = !cursor;
  return static_cast<HICON>(gdi::RegisterGdiObject(icon));
}

}  // namespace platform::resources

extern "C" HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
  return platform::resources::LoadBitmapResource(instance, name, 0, 0, false);
}
