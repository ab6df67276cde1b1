/*
 * Serialises canvases into icon, cursor and animated cursor files, built in memory byte by byte
 * and written in one go. Each canvas becomes an image body, and Directory puts the table of sizes
 * and offsets in front of the bodies. An animation wraps complete cursor files in RIFF chunks.
 * Transparency comes from the alpha byte, so a canvas needs its alpha set before it gets here.
 */
#include "icon_writer.h"

#include <stdexcept>

namespace appfiles {
namespace {

// Low byte first, as these formats require: 0x1234 is stored as 34 12. Put32 keeps that order by
// writing the low half first.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
// Copies exactly four characters without a terminator, so `tag` must have at least four.
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// BITMAPINFOHEADER with the doubled height, bottom-up BGRA rows, then the 1-bit AND mask
// (1 = transparent) with rows padded to 32 bits.
std::vector<uint8_t> ImageBytes(const Canvas& c) {
  std::vector<uint8_t> out;
  int w = c.width(), h = c.height();
  // Mask rows are rounded up to whole 32-bit words: 32 pixels take 4 bytes, 33 take 8.
  size_t maskStride = ((w + 31) / 32) * 4;
  Put32(out, 40);
  Put32(out, w);
  Put32(out, h * 2);
  Put16(out, 1);
  Put16(out, 32);
  Put32(out, 0);
  // Colour and mask bytes together: 4096 + 128 = 4224 for 32 x 32.
  Put32(out, static_cast<uint32_t>(w * h * 4 + maskStride * h));
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  const uint32_t* p = c.pixels();
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) Put32(out, p[y * w + x]);
  for (int y = h - 1; y >= 0; --y) {
    std::vector<uint8_t> row(maskStride, 0);
    // The leftmost pixel is the highest bit, so x = 10 sets 0x20 in byte 1. Only an alpha of
    // exactly 0 counts as transparent.
    for (int x = 0; x < w; ++x)
      if ((p[y * w + x] >> 24) == 0) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// ICONDIR and its entries; `type` 1 icon, 2 cursor (the entry's planes and bit count hold the
// hot spot then).
std::vector<uint8_t> Directory(uint16_t type, const std::vector<const Canvas*>& images,
                               const std::vector<POINT>& hotspots) {
  std::vector<std::vector<uint8_t>> bodies;
  // The bodies are made first because each entry states its body's size and offset.
  for (const Canvas* c : images) bodies.push_back(ImageBytes(*c));
  std::vector<uint8_t> out;
  Put16(out, 0);
  Put16(out, type);
  Put16(out, static_cast<uint16_t>(images.size()));
  // The first body follows the 6-byte header and 16 bytes per entry: offset 22 for one image, 38
  // for two.
  uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    // The size has one byte, and 256 wraps to 0, which the format reads as 256.
    out.push_back(static_cast<uint8_t>(images[i]->width() & 0xFF));
    out.push_back(static_cast<uint8_t>(images[i]->height() & 0xFF));
    out.push_back(0);
    out.push_back(0);
    // Cursors need one hot spot per image; for icons the values are not read.
    Put16(out, type == 2 ? hotspots[i].x : 1);
    Put16(out, type == 2 ? hotspots[i].y : 32);
    Put32(out, static_cast<uint32_t>(bodies[i].size()));
    Put32(out, offset);
    offset += static_cast<uint32_t>(bodies[i].size());
  }
  for (const auto& body : bodies) out.insert(out.end(), body.begin(), body.end());
  return out;
}

void PutChunk(std::vector<uint8_t>& out, const char* tag, const std::vector<uint8_t>& body) {
  PutTag(out, tag);
  Put32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  // Chunks start at even offsets, so an odd body gets a padding byte that its stated size leaves
  // out.
  if (body.size() & 1) out.push_back(0);
}

}  // namespace

std::vector<uint8_t> IconFileBytes(const std::vector<const Canvas*>& sizes) {
  return Directory(1, sizes, std::vector<POINT>(sizes.size()));
}

std::vector<uint8_t> CursorFileBytes(const CursorImage& image) {
  return Directory(2, {image.canvas}, {image.hotspot});
}

std::vector<uint8_t> AniFileBytes(const std::vector<CursorImage>& frames, uint32_t jiffies) {
  // Chunks are built from the inside out, since each one's size precedes its content. The header
  // is nine 32-bit fields, which gives the 36 below.
  std::vector<uint8_t> header;
  Put32(header, 36);
  Put32(header, static_cast<uint32_t>(frames.size()));  // frames
  Put32(header, static_cast<uint32_t>(frames.size()));  // steps
  for (int i = 0; i < 4; ++i) Put32(header, 0);        // width, height, bit count, planes
  Put32(header, jiffies);
  Put32(header, 1);  // frames are icon chunks, no sequence
  std::vector<uint8_t> list;
  PutTag(list, "fram");
  for (const CursorImage& frame : frames) PutChunk(list, "icon", CursorFileBytes(frame));
  std::vector<uint8_t> body;
  PutTag(body, "ACON");
  PutChunk(body, "anih", header);
  PutChunk(body, "LIST", list);
  std::vector<uint8_t> out;
  PutChunk(out, "RIFF", body);
  return out;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  HANDLE file = CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  bool ok = file != INVALID_HANDLE_VALUE &&
            WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
            written == bytes.size();
  // CloseHandle stands first so that the file is closed even when the write failed; a failed close
  // also counts as an error.
  if (file != INVALID_HANDLE_VALUE) ok = CloseHandle(file) && ok;
  if (!ok) throw std::runtime_error("cannot write " + path);
}

}  // namespace appfiles
