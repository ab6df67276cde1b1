// Pixel layouts of device-independent bitmaps and their conversion to and from 32-bit BGRA.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gdi.h"

namespace platform::gdi {

struct DibFormat {
  int width = 0;
  int height = 0;  // rows, always positive
  bool topDown = false;
  int bitCount = 0;
  DWORD compression = BI_RGB;
  DWORD masks[4]{};  // red, green, blue, alpha (alpha 0: none)
  std::vector<RGBQUAD> palette;
  size_t stride = 0;  // bytes per row, DWORD-aligned

  size_t imageSize() const { return stride * static_cast<size_t>(height); }
  // Memory row of picture row y (row 0 is the top).
  size_t rowOffset(int y) const { return stride * static_cast<size_t>(topDown ? y : height - 1 - y); }
};

// Largest width or height accepted from any header.
inline constexpr int kMaxDibDimension = 1 << 15;
// Largest pixel count accepted from any header (guards against huge allocations).
inline constexpr int64_t kMaxDibPixels = int64_t{1} << 28;

size_t DibStride(int width, int bitCount);

// Reads a BITMAPINFOHEADER (or V4/V5) and its colour table from `info`, at most `available`
// bytes (SIZE_MAX when the caller vouches for a complete record). Uncompressed and bit-field
// layouts only unless allowRle. nullopt for anything malformed.
std::optional<DibFormat> ParseDibInfo(const BITMAPINFO* info, size_t available, bool allowRle);

// Converts one row of `format` pixels into 32-bit pixels and back.
void DecodeRow(const DibFormat& format, const uint8_t* src, uint32_t* dst);
void EncodeRow(const DibFormat& format, const uint32_t* src, uint8_t* dst);

// Decodes RLE4/RLE8 data of at most `size` bytes into a top-down picture of format's size
// (pixels null: only checks the data); false when the data run past the buffer.
bool DecodeRle(const DibFormat& format, const uint8_t* data, size_t size, uint32_t* pixels);

}  // namespace platform::gdi
