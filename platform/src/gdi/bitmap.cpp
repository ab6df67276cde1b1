#include "bitmap.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "dib_format.h"

namespace platform::gdi {

namespace {

bool DeviceSizeAllowed(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxDibDimension && height <= kMaxDibDimension &&
         int64_t{width} * height <= kMaxDibPixels;
}

}  // namespace

std::shared_ptr<Bitmap> Bitmap::createDevice(int width, int height, int bitsPixel) {
  if (!DeviceSizeAllowed(width, height)) return nullptr;
  auto bitmap = createDevice(width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, 0));
  if (bitmap) bitmap->bitsPixel_ = bitsPixel == 1 ? 1 : 32;
  return bitmap;
}

std::shared_ptr<Bitmap> Bitmap::createDevice(int width, int height, std::vector<uint32_t>&& pixels) {
  if (!DeviceSizeAllowed(width, height) || pixels.size() != static_cast<size_t>(width) * height) return nullptr;
  std::shared_ptr<Bitmap> bitmap(new Bitmap);
  bitmap->width_ = width;
  bitmap->height_ = height;
  bitmap->pixels_ = std::move(pixels);
  bitmap->surface_ = {reinterpret_cast<uint8_t*>(bitmap->pixels_.data()), width, height,
                      static_cast<ptrdiff_t>(width) * 4};
  return bitmap;
}

std::shared_ptr<Bitmap> Bitmap::createDibSection(const BITMAPINFO* info, UINT usage, void** bits) {
  if (usage != DIB_RGB_COLORS) return nullptr;
  auto format = ParseDibInfo(info, SIZE_MAX, false);
  if (!format) return nullptr;
  std::shared_ptr<Bitmap> bitmap(new Bitmap);
  bitmap->dibBits_ = static_cast<uint8_t*>(std::calloc(format->imageSize(), 1));
  if (!bitmap->dibBits_) return nullptr;
  bitmap->width_ = format->width;
  bitmap->height_ = format->height;
  bitmap->bitsPixel_ = format->bitCount;
  bitmap->dib_ = true;
  bitmap->dibStride_ = format->stride;
  std::memcpy(&bitmap->dibHeader_, info, sizeof(BITMAPINFOHEADER));
  bitmap->dibHeader_.biSizeImage = static_cast<DWORD>(format->imageSize());
  std::memcpy(bitmap->masks_, format->masks, sizeof bitmap->masks_);
  bitmap->palette_ = format->palette;
  const bool direct = format->bitCount == 32 && format->masks[0] == 0xFF0000 && format->masks[1] == 0xFF00 &&
                      format->masks[2] == 0xFF;
  if (direct) {
    // Draw straight into the section's memory; bottom-up memory is walked with a negative stride.
    ptrdiff_t stride = static_cast<ptrdiff_t>(format->stride);
    uint8_t* top = format->topDown ? bitmap->dibBits_ : bitmap->dibBits_ + (format->height - 1) * stride;
    bitmap->surface_ = {top, format->width, format->height, format->topDown ? stride : -stride};
  } else {
    bitmap->pixels_.assign(static_cast<size_t>(format->width) * format->height, 0);
    bitmap->surface_ = {reinterpret_cast<uint8_t*>(bitmap->pixels_.data()), format->width, format->height,
                        static_cast<ptrdiff_t>(format->width) * 4};
  }
  if (bits) *bits = bitmap->dibBits_;
  return bitmap;
}

Bitmap::~Bitmap() { std::free(dibBits_); }

namespace {

DibFormat FormatOf(const Bitmap& bitmap) {
  DibFormat f;
  f.width = bitmap.width();
  f.height = bitmap.height();
  f.topDown = bitmap.dibHeader().biHeight < 0;
  f.bitCount = bitmap.bitsPixel();
  f.compression = bitmap.dibHeader().biCompression;
  f.palette = bitmap.palette();
  f.stride = bitmap.dibStride();
  return f;
}

}  // namespace

void Bitmap::pull() {
  if (!dib_ || pixels_.empty()) return;
  DibFormat f = FormatOf(*this);
  std::memcpy(f.masks, masks_, sizeof masks_);
  for (int y = 0; y < height_; ++y) DecodeRow(f, dibBits_ + f.rowOffset(y), surface_.row(y));
}

void Bitmap::push() {
  if (!dib_ || pixels_.empty()) return;
  DibFormat f = FormatOf(*this);
  std::memcpy(f.masks, masks_, sizeof masks_);
  for (int y = 0; y < height_; ++y) EncodeRow(f, surface_.row(y), dibBits_ + f.rowOffset(y));
}

int Bitmap::getObject(int size, void* out) const {
  BITMAP bm{};
  bm.bmType = 0;
  bm.bmWidth = width_;
  bm.bmHeight = height_;
  bm.bmPlanes = 1;
  bm.bmBitsPixel = static_cast<WORD>(bitsPixel_);
  if (dib_) {
    bm.bmWidthBytes = static_cast<LONG>(dibStride_);
    bm.bmBits = dibBits_;
  } else {
    bm.bmWidthBytes = ((width_ * bitsPixel_ + 15) / 16) * 2;  // device bitmaps: WORD-aligned rows
  }
  if (dib_ && (!out || size >= static_cast<int>(sizeof(DIBSECTION)))) {
    if (!out) return sizeof(DIBSECTION);
    DIBSECTION ds{};
    ds.dsBm = bm;
    ds.dsBmih = dibHeader_;
    ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
    std::memcpy(ds.dsBitfields, masks_, sizeof ds.dsBitfields);
    std::memcpy(out, &ds, sizeof ds);
    return sizeof(DIBSECTION);
  }
  if (!out) return sizeof(BITMAP);
  if (size < static_cast<int>(sizeof(BITMAP))) return 0;
  std::memcpy(out, &bm, sizeof bm);
  return sizeof(BITMAP);
}

std::shared_ptr<Bitmap> LookupBitmap(HBITMAP handle) { return LookupGdiObjectAs<Bitmap>(handle); }

}  // namespace platform::gdi
