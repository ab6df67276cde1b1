// Sun raster files: depths 1, 4, 8, 24 and 32, raw or run-length encoded, with an optional
// colour map of equal red, green and blue planes.
#include <vector>

#include "reader_frame.h"
#include "readers.h"
#include "run_length.h"

namespace rasterin {
namespace {

enum { kOldType = 0, kStandardType = 1, kEncodedType = 2 };
constexpr uint32_t kEqualRgbMap = 1;
// A run of three bytes makes at most 256.
constexpr uint64_t kMostRunExpansion = 86;

struct SunHeader {
  uint32_t width, height, depth, length, type, mapType, mapLength;
};

bool ReadHeader(InputFile& file, SunHeader& h) {
  uint8_t raw[32];
  if (!file.Read(raw, sizeof raw) || BigEndian32(raw) != 0x59A66A95) return false;
  uint32_t* fields[] = {&h.width, &h.height, &h.depth, &h.length, &h.type, &h.mapType, &h.mapLength};
  for (int i = 0; i < 7; ++i) *fields[i] = BigEndian32(raw + 4 + 4 * i);
  return true;
}

// Bytes per row for the depths that have pixel values, rounded to whole 16-bit words;
// 0 for other depths.
uint64_t RowBytes(const SunHeader& h) {
  uint64_t w = h.width, bytes;
  switch (h.depth) {
    case 1: bytes = (w + 7) / 8; break;
    case 4: bytes = (w + 1) / 2; break;
    case 8: bytes = w; break;
    case 24: bytes = 3 * w; break;
    case 32: bytes = 4 * w; break;
    default: return 0;
  }
  return (bytes + 1) & ~uint64_t(1);
}

bool ReadMap(InputFile& file, const SunHeader& h, glib::RGB32* palette) {
  if (h.mapLength > file.Remaining()) return false;
  if (h.mapType != kEqualRgbMap) return file.Seek(file.Tell() + h.mapLength);
  std::vector<uint8_t> map(h.mapLength);
  if (!file.Read(map.data(), map.size())) return false;
  size_t plane = map.size() / 3;
  size_t entries = plane < 256 ? plane : 256;
  for (size_t i = 0; i < entries; ++i) palette[i] = glib::RGB32{map[2 * plane + i], map[plane + i], map[i], 0};
  return true;
}

// Without a map, bitmaps are black on white and 4-bit images span the grey ramp.
void DefaultPalette(uint32_t depth, glib::RGB32* palette) {
  int step = depth == 4 ? 17 : 1;
  for (int i = 0; i < 256; ++i) {
    auto v = static_cast<uint8_t>(i * step);
    palette[i] = glib::RGB32{v, v, v, 0};
  }
  if (depth == 1) {
    palette[0] = glib::PixelFromRgb(0xFFFFFF);
    palette[1] = glib::PixelFromRgb(0x000000);
  }
}

void ConvertRow(const SunHeader& h, const uint8_t* b, const glib::RGB32* palette, glib::RGB32* row) {
  for (uint32_t x = 0; x < h.width; ++x) {
    switch (h.depth) {
      case 1: row[x] = palette[b[x / 8] >> (7 - x % 8) & 1]; break;
      case 4: row[x] = palette[x % 2 ? b[x / 2] & 0x0F : b[x / 2] >> 4]; break;
      case 8: row[x] = palette[b[x]]; break;
      case 24: row[x] = glib::RGB32{b[3 * x], b[3 * x + 1], b[3 * x + 2], 0}; break;
      // Each 32-bit pixel is a pad byte followed by blue, green and red.
      default: row[x] = glib::RGB32{b[4 * x + 1], b[4 * x + 2], b[4 * x + 3], 0}; break;
    }
  }
}

}  // namespace

bool LoadSunRaster(const char* path, glib::ImageDataExchange* x) {
  InputFile file(path);
  SunHeader h;
  if (!file || !ReadHeader(file, h)) return false;
  if (h.type > kEncodedType) {
    if (x->m_message) x->m_message->Assign("RAS: Unsupported compression");
    return false;
  }
  glib::RGB32 palette[256];
  DefaultPalette(h.depth, palette);
  if (!ReadMap(file, h, palette)) return false;
  uint64_t rowBytes = RowBytes(h);
  if (rowBytes == 0 || h.height == 0) return false;
  // The data must be able to fill the picture before a block is taken for it.
  uint64_t most = h.type == kEncodedType ? file.Remaining() * kMostRunExpansion : file.Remaining();
  if (rowBytes > most / h.height) return false;
  PageTarget target(x, h.width, h.height);
  if (!target.Allocate()) return false;
  std::vector<uint8_t> row(rowBytes);
  SunRunDecoder decoder(file);
  return target.FillRows([&](uint32_t, glib::RGB32* out) {
    size_t got = h.type == kEncodedType ? decoder.Fill(row.data(), row.size()) : file.ReadSome(row.data(), row.size());
    if (got < row.size()) return PageTarget::RowResult::kDamaged;
    ConvertRow(h, row.data(), palette, out);
    return PageTarget::RowResult::kFilled;
  });
}

bool InfoSunRaster(const char* path, glib::IMGInfo* info) {
  InputFile file(path);
  SunHeader h;
  if (!file || !ReadHeader(file, h)) return false;
  return FillInfo(info, kSunRaster, h.width, h.height, static_cast<int>(h.depth), file.Length());
}

}  // namespace rasterin
