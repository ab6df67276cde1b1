// Bitmap creation and the device-independent bitmap transfers.
#include <algorithm>
#include <cstring>
#include <vector>

#include "dib_format.h"
#include "platform/kernel.h"
#include "raster.h"
#include "stock_objects.h"

using namespace platform::gdi;

namespace {

HBITMAP Register(std::shared_ptr<Bitmap> bitmap) {
  if (!bitmap) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return static_cast<HBITMAP>(RegisterGdiObject(std::move(bitmap)));
}

// Device bitmaps exchange bits in rows padded to 16 bits (GetBitmapBits, CreateBitmap).
DibFormat DeviceRowFormat(int width, int height, int bitCount) {
  DibFormat f;
  f.width = width;
  f.height = height;
  f.topDown = true;
  f.bitCount = bitCount;
  f.stride = ((static_cast<size_t>(width) * bitCount + 15) / 16) * 2;
  static constexpr DWORD masks16[3] = {0x7C00, 0x03E0, 0x001F}, masks32[3] = {0xFF0000, 0x00FF00, 0x0000FF};
  if (bitCount == 16) std::memcpy(f.masks, masks16, sizeof masks16);
  if (bitCount == 32) std::memcpy(f.masks, masks32, sizeof masks32);
  if (bitCount == 1) f.palette = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  return f;
}

// The palette GetDIBits reports for indexed formats: black and white, the 16 VGA colours or a
// colour cube with grey steps.
std::vector<RGBQUAD> DefaultPalette(int bitCount) {
  std::vector<RGBQUAD> palette;
  if (bitCount == 1) return {{0, 0, 0, 0}, {255, 255, 255, 0}};
  if (bitCount == 4) {
    static const BYTE vga[16][3] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                    {0, 0, 128},   {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                    {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
                                    {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    for (const auto& c : vga) palette.push_back({c[2], c[1], c[0], 0});
    return palette;
  }
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        palette.push_back({static_cast<BYTE>(b * 51), static_cast<BYTE>(g * 51), static_cast<BYTE>(r * 51), 0});
  for (int i = 0; palette.size() < 256; ++i) {
    BYTE v = static_cast<BYTE>(i * 255 / 39);
    palette.push_back({v, v, v, 0});
  }
  return palette;
}

std::shared_ptr<DeviceContext> DcOrError(HDC hdc) {
  auto dc = LookupDC(hdc);
  if (!dc) SetLastError(ERROR_INVALID_HANDLE);
  return dc;
}

// Decodes a packed DIB's rows [start, start + lines) (counted from the bottom for bottom-up
// layouts) into a top-down 32-bit picture of the format's size.
bool DecodeDib(const DibFormat& f, const void* bits, UINT start, UINT lines, std::vector<uint32_t>& picture) {
  picture.assign(static_cast<size_t>(f.width) * f.height, 0);
  const uint8_t* data = static_cast<const uint8_t*>(bits);
  if (f.compression == BI_RLE8 || f.compression == BI_RLE4) return false;
  UINT end = std::min<UINT>(start + lines, f.height);
  for (UINT scan = start; scan < end; ++scan) {
    // Scan lines are counted in memory order; `bits` begins with scan line `start`.
    int y = f.topDown ? static_cast<int>(scan) : f.height - 1 - static_cast<int>(scan);
    DecodeRow(f, data + (scan - start) * f.stride, picture.data() + static_cast<size_t>(y) * f.width);
  }
  return true;
}

}  // namespace

extern "C" {

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
  if (width < 0 || height < 0 || planes != 1 ||
      (bitCount != 1 && bitCount != 16 && bitCount != 24 && bitCount != 32)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (width == 0 || height == 0) return static_cast<HBITMAP>(StockBitmap()->handle);
  auto bitmap = Bitmap::createDevice(width, height, bitCount == 1 ? 1 : 32);
  if (bitmap && bits) {
    DibFormat f = DeviceRowFormat(width, height, bitCount);
    for (int y = 0; y < height; ++y)
      DecodeRow(f, static_cast<const uint8_t*>(bits) + y * f.stride, bitmap->surface().row(y));
  }
  return Register(bitmap);
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm) {
  if (!bm) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  auto dc = DcOrError(hdc);
  if (!dc) return nullptr;
  if (width < 0 || height < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (width == 0 || height == 0) return static_cast<HBITMAP>(StockBitmap()->handle);
  bool mono = dc->bitmap() && dc->bitmap()->monochrome();
  return Register(Bitmap::createDevice(width, height, mono ? 1 : 32));
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
  if (bits) *bits = nullptr;
  if (section) {  // sections over file mappings are not supported
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  auto bitmap = Bitmap::createDibSection(info, usage, bits);
  if (!bitmap) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return Register(bitmap);
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
  if (!header) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  LONG height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  HBITMAP bitmap = hdc ? CreateCompatibleBitmap(hdc, header->biWidth, height)
                       : CreateBitmap(header->biWidth, height, 1, 32, nullptr);
  if (bitmap && (init & CBM_INIT) && bits && info) SetDIBits(hdc, bitmap, 0, height, bits, info, usage);
  return bitmap;
}

int GetDIBits(HDC hdc, HBITMAP handle, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage) {
  auto bitmap = LookupBitmap(handle);
  if (!DcOrError(hdc) || !bitmap || !info || usage != DIB_RGB_COLORS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (h.biBitCount == 0) {  // a query of the bitmap's own format
    int bitCount = bitmap->monochrome() ? 1 : bitmap->isDibSection() ? bitmap->bitsPixel() : 32;
    h.biWidth = bitmap->width();
    h.biHeight = bitmap->height();
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bitCount);
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(DibStride(bitmap->width(), bitCount) * bitmap->height());
    h.biClrUsed = 0;
    return 1;
  }
  if (h.biCompression == BI_RGB && h.biBitCount <= 8) {
    std::vector<RGBQUAD> palette =
        bitmap->isDibSection() && bitmap->bitsPixel() == h.biBitCount ? bitmap->palette() : DefaultPalette(h.biBitCount);
    palette.resize(size_t{1} << h.biBitCount);
    h.biClrUsed = 0;
    std::memcpy(info->bmiColors, palette.data(), palette.size() * sizeof(RGBQUAD));
  }
  auto format = ParseDibInfo(info, SIZE_MAX, false);
  if (!format) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  h.biSizeImage = static_cast<DWORD>(format->imageSize());
  if (!bits) return static_cast<int>(format->height);
  bitmap->pull();
  const Surface& s = bitmap->surface();
  std::vector<uint32_t> row(format->width, 0);
  UINT end = std::min<UINT>(start + lines, format->height);
  int copied = 0;
  for (UINT scan = start; scan < end; ++scan, ++copied) {
    int y = format->topDown ? static_cast<int>(scan) : format->height - 1 - static_cast<int>(scan);
    std::fill(row.begin(), row.end(), 0);
    if (y < s.height) std::memcpy(row.data(), s.row(y), 4 * static_cast<size_t>(std::min(format->width, s.width)));
    EncodeRow(*format, row.data(), static_cast<uint8_t*>(bits) + (scan - start) * format->stride);
  }
  return copied;
}

int SetDIBits(HDC, HBITMAP handle, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  auto bitmap = LookupBitmap(handle);
  auto format = usage == DIB_RGB_COLORS ? ParseDibInfo(info, SIZE_MAX, false) : std::nullopt;
  if (!bitmap || !format || !bits) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::vector<uint32_t> picture;
  DecodeDib(*format, bits, start, lines, picture);
  bitmap->pull();
  const Surface& s = bitmap->surface();
  UINT end = std::min<UINT>(start + lines, format->height);
  for (UINT scan = start; scan < end; ++scan) {
    int y = format->topDown ? static_cast<int>(scan) : format->height - 1 - static_cast<int>(scan);
    if (y >= s.height) continue;
    const uint32_t* src = picture.data() + static_cast<size_t>(y) * format->width;
    uint32_t* dst = s.row(y);
    for (int x = 0; x < std::min(format->width, s.width); ++x) dst[x] = bitmap->monochrome() ? ToMonochrome(src[x]) : src[x];
  }
  bitmap->push();
  return static_cast<int>(end > start ? end - start : 0);
}

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  auto dc = DcOrError(hdc);
  auto format = usage == DIB_RGB_COLORS ? ParseDibInfo(info, SIZE_MAX, false) : std::nullopt;
  if (!dc || !format || !bits || width > static_cast<DWORD>(kMaxDibDimension) ||
      height > static_cast<DWORD>(kMaxDibDimension)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::vector<uint32_t> picture;
  DecodeDib(*format, bits, startScan, lines, picture);
  Surface source{reinterpret_cast<uint8_t*>(picture.data()), format->width, format->height,
                 static_cast<ptrdiff_t>(format->width) * 4};
  // Bottom-up DIBs measure ySrc from their bottom row.
  int top = format->topDown ? ySrc : format->height - ySrc - static_cast<int>(height);
  StretchBlock(*dc, xDest, yDest, static_cast<int>(width), static_cast<int>(height), {&source, false, 0, false}, xSrc,
               top, static_cast<int>(width), static_cast<int>(height), SRCCOPY);
  return static_cast<int>(std::min<UINT>(lines, format->height));
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  auto dc = DcOrError(hdc);
  auto format = usage == DIB_RGB_COLORS ? ParseDibInfo(info, SIZE_MAX, false) : std::nullopt;
  if (!dc || !format || !bits) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::vector<uint32_t> picture;
  DecodeDib(*format, bits, 0, format->height, picture);
  Surface source{reinterpret_cast<uint8_t*>(picture.data()), format->width, format->height,
                 static_cast<ptrdiff_t>(format->width) * 4};
  int top = format->topDown ? ySrc : format->height - ySrc - srcHeight;
  StretchBlock(*dc, xDest, yDest, destWidth, destHeight, {&source, format->bitCount == 1, 0, false}, xSrc, top,
               srcWidth, srcHeight, rop);
  return format->height;
}

LONG GetBitmapBits(HBITMAP handle, LONG size, LPVOID bits) {
  auto bitmap = LookupBitmap(handle);
  if (!bitmap || size < 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  DibFormat f = DeviceRowFormat(bitmap->width(), bitmap->height(), bitmap->monochrome() ? 1 : 32);
  LONG total = static_cast<LONG>(f.stride * f.height);
  if (!bits) return total;
  bitmap->pull();
  int rows = std::min<LONG>(size / static_cast<LONG>(f.stride), f.height);
  std::vector<uint8_t> row(f.stride);
  for (int y = 0; y < rows; ++y) EncodeRow(f, bitmap->surface().row(y), static_cast<uint8_t*>(bits) + y * f.stride);
  return static_cast<LONG>(rows * f.stride);
}

LONG SetBitmapBits(HBITMAP handle, DWORD size, const void* bits) {
  auto bitmap = LookupBitmap(handle);
  if (!bitmap || !bits) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  DibFormat f = DeviceRowFormat(bitmap->width(), bitmap->height(), bitmap->monochrome() ? 1 : 32);
  int rows = static_cast<int>(std::min<size_t>(size / f.stride, f.height));
  bitmap->pull();
  for (int y = 0; y < rows; ++y) DecodeRow(f, static_cast<const uint8_t*>(bits) + y * f.stride, bitmap->surface().row(y));
  bitmap->push();
  return static_cast<LONG>(rows * f.stride);
}

BOOL GetBitmapDimensionEx(HBITMAP handle, LPSIZE size) {
  if (!LookupBitmap(handle) || !size) return FALSE;
  *size = {0, 0};
  return TRUE;
}

}  // extern "C"
