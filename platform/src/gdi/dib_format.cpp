#include "dib_format.h"

#include <bit>
#include <cstring>

namespace platform::gdi {
namespace {

constexpr DWORD kMasks16[3] = {0x7C00, 0x03E0, 0x001F};
constexpr DWORD kMasks32[3] = {0xFF0000, 0x00FF00, 0x0000FF};

uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// Scales the masked bits of `value` to 0..255.
uint32_t Extract(uint32_t value, DWORD mask) {
  if (!mask) return 0;
  int shift = std::countr_zero(mask);
  int bits = std::popcount(mask);
  uint32_t v = (value & mask) >> shift;
  if (bits >= 8) return (v >> (bits - 8)) & 0xFF;
  uint32_t top = (1u << bits) - 1;
  return (v * 255 + top / 2) / top;  // nearest, so that Insert(Extract(v)) gives v back
}

uint32_t Insert(uint32_t component, DWORD mask) {
  if (!mask) return 0;
  int shift = std::countr_zero(mask);
  int bits = std::popcount(mask);
  uint32_t v = bits >= 8 ? component << (bits - 8) : (component * ((1u << bits) - 1) + 127) / 255;
  return (v << shift) & mask;
}

uint32_t PaletteColor(const DibFormat& f, unsigned index) {
  if (index >= f.palette.size()) return 0;
  const RGBQUAD& q = f.palette[index];
  return (uint32_t{q.rgbRed} << 16) | (uint32_t{q.rgbGreen} << 8) | q.rgbBlue;
}

unsigned NearestIndex(const DibFormat& f, uint32_t pixel) {
  int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  unsigned best = 0;
  int bestDistance = 1 << 30;
  for (unsigned i = 0; i < f.palette.size(); ++i) {
    const RGBQUAD& q = f.palette[i];
    int dr = q.rgbRed - r, dg = q.rgbGreen - g, db = q.rgbBlue - b;
    int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
      if (distance == 0) break;
    }
  }
  return best;
}

bool DirectBgr(const DibFormat& f) {
  return f.masks[0] == kMasks32[0] && f.masks[1] == kMasks32[1] && f.masks[2] == kMasks32[2];
}

}  // namespace

size_t DibStride(int width, int bitCount) {
  return ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
}

std::optional<DibFormat> ParseDibInfo(const BITMAPINFO* info, size_t available, bool allowRle) {
  if (!info || available < 12) return std::nullopt;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(info);
  DWORD headerSize = Load32(bytes);
  DibFormat f;
  LONG height;
  WORD planes;
  DWORD clrUsed = 0;
  bool core = headerSize == sizeof(BITMAPCOREHEADER);
  if (core) {
    BITMAPCOREHEADER h;
    std::memcpy(&h, bytes, sizeof h);
    f.width = h.bcWidth;
    height = static_cast<SHORT>(h.bcHeight);
    planes = h.bcPlanes;
    f.bitCount = h.bcBitCount;
  } else {
    if (headerSize < sizeof(BITMAPINFOHEADER) || headerSize > available || headerSize > 4096) return std::nullopt;
    BITMAPINFOHEADER h;
    std::memcpy(&h, bytes, sizeof h);
    f.width = h.biWidth;
    height = h.biHeight;
    planes = h.biPlanes;
    f.bitCount = h.biBitCount;
    f.compression = h.biCompression;
    clrUsed = h.biClrUsed;
  }
  if (planes != 1 || f.width <= 0 || f.width > kMaxDibDimension || height == 0 || height < -kMaxDibDimension ||
      height > kMaxDibDimension)
    return std::nullopt;
  f.topDown = height < 0;
  f.height = f.topDown ? -height : height;
  if (int64_t{f.width} * f.height > kMaxDibPixels) return std::nullopt;
  switch (f.bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return std::nullopt;
  }
  size_t offset = headerSize;
  switch (f.compression) {
    case BI_RGB:
      if (f.bitCount == 16) std::memcpy(f.masks, kMasks16, sizeof kMasks16);
      if (f.bitCount == 32) std::memcpy(f.masks, kMasks32, sizeof kMasks32);
      break;
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS: {
      if (f.bitCount != 16 && f.bitCount != 32) return std::nullopt;
      size_t count = f.compression == BI_ALPHABITFIELDS ? 4 : 3;
      // Masks follow a plain info header; V4/V5 headers hold them (and alpha) at the same offset.
      size_t end = sizeof(BITMAPINFOHEADER) + 4 * (headerSize > sizeof(BITMAPINFOHEADER) ? 4 : count);
      if (end > available || (headerSize > sizeof(BITMAPINFOHEADER) && headerSize < end)) return std::nullopt;
      std::memcpy(f.masks, bytes + sizeof(BITMAPINFOHEADER), 4 * (end - sizeof(BITMAPINFOHEADER)) / 4);
      if (headerSize == sizeof(BITMAPINFOHEADER)) offset += 4 * count;
      break;
    }
    case BI_RLE8:
    case BI_RLE4:
      if (!allowRle || f.topDown || f.bitCount != (f.compression == BI_RLE8 ? 8 : 4)) return std::nullopt;
      break;
    default:
      return std::nullopt;
  }
  size_t entries = 0;
  if (f.bitCount <= 8) entries = clrUsed && clrUsed < (1u << f.bitCount) ? clrUsed : (1u << f.bitCount);
  else if (clrUsed <= 256) entries = clrUsed;  // an optional palette of direct-colour bitmaps: skipped
  else return std::nullopt;
  size_t entrySize = core ? 3 : 4;
  if (offset + entries * entrySize > available) return std::nullopt;
  if (f.bitCount <= 8) {
    f.palette.resize(entries);
    for (size_t i = 0; i < entries; ++i) {
      const uint8_t* e = bytes + offset + i * entrySize;
      f.palette[i] = {e[0], e[1], e[2], 0};
    }
  }
  f.stride = DibStride(f.width, f.bitCount);
  return f;
}

void DecodeRow(const DibFormat& f, const uint8_t* src, uint32_t* dst) {
  const int w = f.width;
  switch (f.bitCount) {
    case 1:
      for (int x = 0; x < w; ++x) dst[x] = PaletteColor(f, (src[x >> 3] >> (7 - (x & 7))) & 1);
      return;
    case 4:
      for (int x = 0; x < w; ++x) dst[x] = PaletteColor(f, (src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF);
      return;
    case 8:
      for (int x = 0; x < w; ++x) dst[x] = PaletteColor(f, src[x]);
      return;
    case 24: {
      // Four bytes a pixel where a fourth byte follows; the last pixel may end the data.
      int x = 0;
      for (; x + 1 < w; ++x) dst[x] = Load32(src + 3 * x) & 0xFFFFFFu;
      for (; x < w; ++x) dst[x] = (uint32_t{src[3 * x + 2]} << 16) | (uint32_t{src[3 * x + 1]} << 8) | src[3 * x];
      return;
    }
    case 32:
      if (DirectBgr(f) && (f.compression == BI_RGB || f.masks[3] == 0xFF000000u)) {
        std::memcpy(dst, src, 4 * static_cast<size_t>(w));
        return;
      }
      for (int x = 0; x < w; ++x) {
        uint32_t v = Load32(src + 4 * x);
        dst[x] = (Extract(v, f.masks[3]) << 24) | (Extract(v, f.masks[0]) << 16) | (Extract(v, f.masks[1]) << 8) |
                 Extract(v, f.masks[2]);
      }
      return;
    case 16:
      for (int x = 0; x < w; ++x) {
        uint32_t v = src[2 * x] | (uint32_t{src[2 * x + 1]} << 8);
        dst[x] = (Extract(v, f.masks[3]) << 24) | (Extract(v, f.masks[0]) << 16) | (Extract(v, f.masks[1]) << 8) |
                 Extract(v, f.masks[2]);
      }
      return;
  }
}

void EncodeRow(const DibFormat& f, const uint32_t* src, uint8_t* dst) {
  const int w = f.width;
  switch (f.bitCount) {
    case 1:
    case 4:
    case 8: {
      std::memset(dst, 0, f.stride);
      uint32_t lastPixel = 0;
      unsigned lastIndex = NearestIndex(f, 0);
      int perByte = 8 / f.bitCount;
      for (int x = 0; x < w; ++x) {
        if ((src[x] & 0xFFFFFF) != lastPixel) {
          lastPixel = src[x] & 0xFFFFFF;
          lastIndex = NearestIndex(f, lastPixel);
        }
        int shift = (perByte - 1 - x % perByte) * f.bitCount;
        dst[x / perByte] |= static_cast<uint8_t>(lastIndex << shift);
      }
      return;
    }
    case 24:
      for (int x = 0; x < w; ++x) {
        dst[3 * x] = src[x] & 0xFF;
        dst[3 * x + 1] = (src[x] >> 8) & 0xFF;
        dst[3 * x + 2] = (src[x] >> 16) & 0xFF;
      }
      return;
    case 16:
    case 32:
      for (int x = 0; x < w; ++x) {
        uint32_t p = src[x];
        uint32_t v = Insert((p >> 16) & 0xFF, f.masks[0]) | Insert((p >> 8) & 0xFF, f.masks[1]) |
                     Insert(p & 0xFF, f.masks[2]) | Insert(p >> 24, f.masks[3]);
        if (f.bitCount == 32 && f.compression == BI_RGB) v |= p & 0xFF000000u;
        if (f.bitCount == 16) {
          dst[2 * x] = v & 0xFF;
          dst[2 * x + 1] = (v >> 8) & 0xFF;
        } else {
          std::memcpy(dst + 4 * x, &v, 4);
        }
      }
      return;
  }
}

bool DecodeRle(const DibFormat& f, const uint8_t* data, size_t size, uint32_t* pixels) {
  const bool rle4 = f.compression == BI_RLE4;
  int64_t x = 0, y = 0;  // y counts rows from the bottom
  size_t i = 0;
  // Pixels are written only when a picture is given; without one the pass only checks the
  // stream, at a cost bounded by its length.
  auto put = [&](int count, auto&& indexAt) {
    if (pixels && y < f.height)
      for (int k = 0; k < count && x + k < f.width; ++k)
        pixels[static_cast<size_t>(f.height - 1 - y) * f.width + x + k] = PaletteColor(f, indexAt(k));
    x += count;
  };
  while (y < f.height) {
    if (i + 2 > size) return false;
    uint8_t count = data[i], value = data[i + 1];
    i += 2;
    if (count > 0) {
      put(count, [&](int k) -> unsigned { return rle4 ? ((k & 1) ? value & 0xF : value >> 4) : value; });
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      return true;
    } else if (value == 2) {  // delta
      if (i + 2 > size) return false;
      x += data[i];
      y += data[i + 1];
      i += 2;
    } else {  // absolute run of `value` pixels, padded to a 16-bit boundary
      size_t bytes = rle4 ? (value + 1) / 2 : value;
      if (i + bytes > size) return false;
      const uint8_t* run = data + i;
      put(value, [&](int k) -> unsigned { return rle4 ? ((k & 1) ? run[k / 2] & 0xF : run[k / 2] >> 4) : run[k]; });
      i += (bytes + 1) & ~size_t{1};
    }
  }
  return true;
}

}  // namespace platform::gdi
