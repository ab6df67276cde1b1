// LoadImage: bitmaps, cursors and icons from files; standard cursors and icons by id.
#include <cstring>
#include <utility>

#include "bmp_reader.h"
#include "icon.h"
#include "platform/kernel.h"
#include "resources/resource_images.h"

using namespace platform::gdi;

namespace {

constexpr size_t kMaxBitmapFile = size_t{1} << 30;

HANDLE LoadBitmapFile(LPCSTR name, int cx, int cy, UINT flags) {
  std::vector<uint8_t> data;
  if (!ReadWholeFile(name, kMaxBitmapFile, data)) {
    if (GetLastError() == ERROR_SUCCESS) SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  BmpPicture picture;
  if (!DecodeBmp(data.data(), data.size(), picture)) {
    SetLastError(ERROR_BAD_FORMAT);
    return nullptr;
  }
  if ((cx > 0 && cx != picture.width) || (cy > 0 && cy != picture.height)) {
    // Resized to the asked size, nearest pixel.
    BmpPicture sized;
    sized.width = cx > 0 ? cx : picture.width;
    sized.height = cy > 0 ? cy : picture.height;
    if (int64_t{sized.width} * sized.height > (int64_t{1} << 28)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    sized.pixels.resize(static_cast<size_t>(sized.width) * sized.height);
    for (int y = 0; y < sized.height; ++y)
      for (int x = 0; x < sized.width; ++x)
        sized.pixels[static_cast<size_t>(y) * sized.width + x] =
            picture.pixels[static_cast<size_t>(int64_t{y} * picture.height / sized.height) * picture.width +
                           static_cast<size_t>(int64_t{x} * picture.width / sized.width)];
    picture = std::move(sized);
  }
  auto bitmap = BitmapFromPicture(std::move(picture), (flags & LR_CREATEDIBSECTION) != 0);
  if (!bitmap) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return RegisterGdiObject(bitmap);
}

}  // namespace

extern "C" HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  if (flags & LR_LOADFROMFILE) {
    switch (type) {
      case IMAGE_BITMAP: return LoadBitmapFile(name, cx, cy, flags);
      case IMAGE_CURSOR:
      case IMAGE_ICON: {
        HCURSOR cursor = LoadCursorFromFile(name);
        if (auto icon = LookupIcon(cursor)) icon->isIcon = type == IMAGE_ICON;
        return cursor;
      }
      default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
  }
  switch (type) {
    case IMAGE_CURSOR: return LoadCursor(instance, name);
    case IMAGE_ICON: return LoadIcon(instance, name);
    case IMAGE_BITMAP:
      return platform::resources::LoadBitmapResource(instance, name, cx, cy, (flags & LR_CREATEDIBSECTION) != 0);
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}
