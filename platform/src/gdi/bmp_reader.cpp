#include "bmp_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "dib_format.h"
#include "platform/files.h"
#include "platform/image_limits.h"
#include "platform/kernel.h"

namespace platform::gdi {
namespace {

// Decodes pixel data that starts at bits (within [data, data + size)) in format f.
bool DecodeBits(const DibFormat& f, const uint8_t* bits, size_t available, BmpPicture& out) {
  if (static_cast<uint64_t>(f.width) * f.height > kMaxImagePixels) return false;
  out.width = f.width;
  out.height = f.height;
  out.bitCount = f.bitCount;
  // The picture is allocated only once the data are known to be whole: a header alone
  // must not cost memory in proportion to the size it claims.
  if (f.compression == BI_RLE8 || f.compression == BI_RLE4) {
    if (!DecodeRle(f, bits, available, nullptr)) return false;
    out.pixels.assign(static_cast<size_t>(f.width) * f.height, 0);
    return DecodeRle(f, bits, available, out.pixels.data());
  }
  // The last row needs only its pixels, not its padding.
  size_t lastRow = (static_cast<size_t>(f.width) * f.bitCount + 7) / 8;
  if (f.stride * (f.height - 1) + lastRow > available) return false;
  out.pixels.assign(static_cast<size_t>(f.width) * f.height, 0);
  // Every row's pixels are within the data (checked above): each decodes in place.
  for (int y = 0; y < f.height; ++y)
    DecodeRow(f, bits + f.rowOffset(y), out.pixels.data() + static_cast<size_t>(y) * f.width);
  return true;
}

size_t ColorTableBytes(const DibFormat& f, DWORD headerSize, DWORD clrUsed) {
  size_t entry = headerSize == sizeof(BITMAPCOREHEADER) ? 3 : 4;
  size_t masks = headerSize == sizeof(BITMAPINFOHEADER) && f.compression == BI_BITFIELDS       ? 12
                 : headerSize == sizeof(BITMAPINFOHEADER) && f.compression == BI_ALPHABITFIELDS ? 16
                                                                                                 : 0;
  size_t entries = f.bitCount <= 8 ? f.palette.size() : clrUsed;
  return masks + entries * entry;
}

}  // namespace

bool DecodePackedDib(const uint8_t* data, size_t size, BmpPicture& out) {
  auto f = ParseDibInfo(reinterpret_cast<const BITMAPINFO*>(data), size, true);
  if (!f) return false;
  DWORD headerSize, clrUsed = 0;
  std::memcpy(&headerSize, data, 4);
  if (headerSize >= sizeof(BITMAPINFOHEADER)) std::memcpy(&clrUsed, data + 32, 4);
  size_t offset = headerSize + ColorTableBytes(*f, headerSize, clrUsed);
  if (offset > size) return false;
  return DecodeBits(*f, data + offset, size - offset, out);
}

bool DecodeBmp(const uint8_t* data, size_t size, BmpPicture& out) {
  BITMAPFILEHEADER file;
  if (!data || size < sizeof file + sizeof(BITMAPCOREHEADER)) return false;
  std::memcpy(&file, data, sizeof file);
  if (file.bfType != 0x4D42) return false;  // "BM"
  const uint8_t* info = data + sizeof file;
  size_t infoSize = size - sizeof file;
  auto f = ParseDibInfo(reinterpret_cast<const BITMAPINFO*>(info), infoSize, true);
  if (!f) return false;
  size_t offset = file.bfOffBits;
  if (offset == 0) {  // some writers leave it out: the bits follow the colour table
    DWORD headerSize, clrUsed = 0;
    std::memcpy(&headerSize, info, 4);
    if (headerSize >= sizeof(BITMAPINFOHEADER)) std::memcpy(&clrUsed, info + 32, 4);
    offset = sizeof file + headerSize + ColorTableBytes(*f, headerSize, clrUsed);
  }
  if (offset < sizeof file + sizeof(BITMAPCOREHEADER) || offset >= size) return false;
  return DecodeBits(*f, data + offset, size - offset, out);
}

std::shared_ptr<Bitmap> BitmapFromPicture(BmpPicture&& picture, bool dibSection) {
  // A device bitmap takes the decoded pixels over; a DIB section has memory of its own.
  if (!dibSection) return Bitmap::createDevice(picture.width, picture.height, std::move(picture.pixels));
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), picture.width, -picture.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::shared_ptr<Bitmap> bitmap = Bitmap::createDibSection(&info, DIB_RGB_COLORS, nullptr);
  if (!bitmap) return nullptr;
  const Surface& s = bitmap->surface();
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(s.row(y), picture.pixels.data() + static_cast<size_t>(y) * picture.width, 4 * static_cast<size_t>(picture.width));
  return bitmap;
}

bool ReadWholeFile(const char* path, size_t maxSize, std::vector<uint8_t>& out) {
  FILE* file = FOpenPath(path, "rb");
  if (!file) return false;
  out.clear();
  // One read of the size the file has now; whatever it grew by since comes after.
  struct stat info;
  if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    const size_t expected = std::min(static_cast<size_t>(info.st_size), maxSize + 1);
    out.resize(expected);
    out.resize(std::fread(out.data(), 1, expected, file));
  }
  bool ok = out.size() <= maxSize;
  uint8_t buffer[65536];
  size_t got;
  while (ok && !std::ferror(file) && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    if (out.size() + got > maxSize) {
      ok = false;
      break;
    }
    out.insert(out.end(), buffer, buffer + got);
  }
  if (std::ferror(file)) ok = false;
  std::fclose(file);
  return ok;
}

}  // namespace platform::gdi
