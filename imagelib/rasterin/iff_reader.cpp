// IFF pictures: ILBM (planar) and PBM (chunky) forms with BMHD, CMAP and BODY chunks.
#include <cstring>
#include <vector>

#include "reader_frame.h"
#include "readers.h"
#include "run_length.h"

namespace rasterin {
namespace {

struct Bmhd {
  uint16_t width = 0, height = 0;
  uint8_t planes = 0, masking = 0, compression = 0;
};

// The IFF walk: chunk by chunk from the form header, never backwards.
class IffWalker {
 public:
  explicit IffWalker(InputFile& file) : m_file(file) {}

  bool Open() {
    uint8_t head[8];
    return m_file.Read(head, sizeof head) && std::memcmp(head, "FORM", 4) == 0;
  }

  // The next chunk's id and length; the stream stands at its data.
  bool Next(char id[4], uint32_t& length) {
    uint8_t head[8];
    if (!m_file.Read(head, sizeof head)) return false;
    std::memcpy(id, head, 4);
    length = BigEndian32(head + 4);
    m_chunkStart = m_file.Tell();
    return true;
  }

  // Reads the form type's header: the form's first chunk, taken as the BMHD.
  bool ReadHeader(const char id[4], Bmhd& h, uint32_t& chunkLength) {
    uint8_t raw[32];
    if (!m_file.Seek(m_chunkStart - 8) || !m_file.Read(raw, sizeof raw)) return false;
    m_pbm = std::memcmp(id, "PBM ", 4) == 0;
    chunkLength = BigEndian32(raw + 8);
    // A header chunk shorter than the BMHD would send the walk back into it.
    if (chunkLength < 20) return false;
    m_chunkStart += 4;
    const uint8_t* b = raw + 12;
    h.width = BigEndian16(b);
    h.height = BigEndian16(b + 2);
    h.planes = b[8];
    h.masking = b[9];
    h.compression = b[10];
    return true;
  }

  // Continues after the chunk that began at the last Next, at an even offset; false when
  // that is past the end of the file.
  bool SkipChunk(uint32_t length) {
    uint64_t next = m_chunkStart + length + (length & 1);
    if (next >= m_file.Length()) return false;
    return m_file.Seek(next);
  }

  bool IsPbm() const { return m_pbm; }

 private:
  InputFile& m_file;
  uint64_t m_chunkStart = 0;
  bool m_pbm = false;
};

bool IsFormType(const char id[4]) { return std::memcmp(id, "ILBM", 4) == 0 || std::memcmp(id, "PBM ", 4) == 0; }

void GreyPalette(glib::RGB32* palette, unsigned planes) {
  unsigned entries = 1u << planes;
  unsigned step = 256 / entries;
  for (unsigned k = 0; k < entries; ++k) {
    auto v = static_cast<uint8_t>(k * step);
    palette[k] = glib::RGB32{v, v, v, 0};
  }
}

bool ReadCmap(InputFile& file, glib::RGB32* palette, uint32_t length) {
  uint32_t entries = length / 3 < 256 ? length / 3 : 256;
  for (uint32_t i = 0; i < entries; ++i) {
    uint8_t rgb[3];
    if (!file.Read(rgb, 3)) return false;
    palette[i] = glib::RGB32{rgb[2], rgb[1], rgb[0], 0};
  }
  return true;
}

// Plane counts the row layouts below can show: indexes of at most 8 bits, or true colour.
bool SupportedPlanes(unsigned planes) { return (planes >= 1 && planes <= 8) || planes == 24; }

size_t RowBytes(const Bmhd& h, bool pbm) {
  if (pbm) return h.planes == 24 ? h.width * 3u : h.width;
  size_t planeRow = ((h.width + 15u) / 8) & ~size_t(1);
  return planeRow * h.planes;
}

void ConvertRow(const Bmhd& h, bool pbm, const uint8_t* bytes, const glib::RGB32* palette, glib::RGB32* row) {
  size_t planeRow = ((h.width + 15u) / 8) & ~size_t(1);
  for (uint32_t x = 0; x < h.width; ++x) {
    if (pbm) {
      row[x] = h.planes == 24 ? glib::RGB32{bytes[3 * x + 2], bytes[3 * x + 1], bytes[3 * x], 0} : palette[bytes[x]];
      continue;
    }
    uint32_t v = 0;
    for (unsigned k = 0; k < h.planes; ++k) v |= static_cast<uint32_t>(bytes[k * planeRow + x / 8] >> (7 - x % 8) & 1) << k;
    row[x] = h.planes == 24 ? glib::PixelFromRgb((v & 0xFF) << 16 | (v & 0xFF00) | v >> 16) : palette[v];
  }
}

bool DecodeBody(InputFile& file, const Bmhd& h, bool pbm, const glib::RGB32* palette, glib::ImageDataExchange* x) {
  size_t rowBytes = RowBytes(h, pbm);
  // Compressed rows expand at most 64 times (2 bytes for 128); the body must be able to
  // hold the picture, which keeps hostile headers from costing a large block.
  uint64_t need = static_cast<uint64_t>(rowBytes) * h.height;
  uint64_t most = h.compression ? file.Remaining() * 64 : file.Remaining();
  if (need > most) return false;
  PageTarget target(x, h.width, h.height);
  if (!target.Allocate()) return false;
  std::vector<uint8_t> bytes(rowBytes);
  ByteRun1Decoder decoder(file);
  return target.FillRows([&](uint32_t, glib::RGB32* row) {
    size_t got = h.compression ? decoder.Fill(bytes.data(), rowBytes) : file.ReadSome(bytes.data(), rowBytes);
    if (got < rowBytes) return PageTarget::RowResult::kDamaged;
    ConvertRow(h, pbm, bytes.data(), palette, row);
    return PageTarget::RowResult::kFilled;
  });
}

}  // namespace

bool LoadIff(const char* path, glib::ImageDataExchange* x) {
  InputFile file(path, false);
  IffWalker walker(file);
  if (!file || !walker.Open()) return false;
  glib::RGB32 palette[256] = {};
  Bmhd h;
  bool haveHeader = false;
  char id[4];
  uint32_t length;
  while (walker.Next(id, length)) {
    if (IsFormType(id)) {
      if (!walker.ReadHeader(id, h, length)) return false;
      haveHeader = true;
      if (h.planes <= 8) GreyPalette(palette, h.planes);
    } else if (std::memcmp(id, "CMAP", 4) == 0) {
      if (!ReadCmap(file, palette, length)) return false;
    } else if (std::memcmp(id, "BODY", 4) == 0) {
      if (!haveHeader || h.width == 0 || h.height == 0 || !SupportedPlanes(h.planes)) return false;
      return DecodeBody(file, h, walker.IsPbm(), palette, x);
    }
    if (!walker.SkipChunk(length)) return false;
  }
  return false;
}

bool InfoIff(const char* path, glib::IMGInfo* info) {
  InputFile file(path, false);
  IffWalker walker(file);
  if (!file || !walker.Open()) return false;
  char id[4];
  uint32_t length;
  while (walker.Next(id, length)) {
    if (IsFormType(id)) {
      Bmhd h;
      if (!walker.ReadHeader(id, h, length)) return false;
      return FillInfo(info, kIff, h.width, h.height, h.planes, file.Length());
    }
    if (!walker.SkipChunk(length)) return false;
  }
  return false;
}

}  // namespace rasterin
