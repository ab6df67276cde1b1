// GEM IMG bit images: run-length coded lines of 1, 4 or 8 planes with vertical replication.
#include <cstring>
#include <vector>

#include "reader_frame.h"
#include "readers.h"

namespace rasterin {
namespace {

struct GemHeader {
  uint16_t version, headerWords, planes, patternLength, pixelWidth, pixelHeight, lineWidth, lineCount;
};

bool ReadHeader(InputFile& file, GemHeader& h) {
  uint8_t raw[16];
  if (!file.Read(raw, sizeof raw)) return false;
  uint16_t* fields[] = {&h.version,    &h.headerWords, &h.planes,    &h.patternLength,
                        &h.pixelWidth, &h.pixelHeight, &h.lineWidth, &h.lineCount};
  for (int i = 0; i < 8; ++i) *fields[i] = BigEndian16(raw + 2 * i);
  // A header shorter than its own eight words would make the skip run backwards.
  return h.version == 1 && h.headerWords >= 8;
}

// 4-plane colours by index, as 0x00RRGGBB.
constexpr uint32_t kFourPlaneColours[16] = {0xFFFFFF, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF,
                                            0x00FFFF, 0xAAAAAA, 0x555555, 0xAA0000, 0x00AA00, 0xAAAA00,
                                            0x0000AA, 0xAA00AA, 0x00AAAA, 0x000000};

uint8_t Reverse8(uint8_t v) {
  v = static_cast<uint8_t>((v & 0xF0) >> 4 | (v & 0x0F) << 4);
  v = static_cast<uint8_t>((v & 0xCC) >> 2 | (v & 0x33) << 2);
  return static_cast<uint8_t>((v & 0xAA) >> 1 | (v & 0x55) << 1);
}

glib::RGB32 ColourOf(unsigned planes, unsigned index) {
  if (planes == 1) return glib::PixelFromRgb(index ? 0x000000 : 0xFFFFFF);
  if (planes == 4) return glib::PixelFromRgb(kFourPlaneColours[index & 15]);
  uint8_t level = static_cast<uint8_t>(255 - Reverse8(static_cast<uint8_t>(index)));
  return glib::RGB32{level, level, level, 0};
}

// Decodes one line's records; every record is cut at the end of the line.
class LineDecoder {
 public:
  LineDecoder(InputFile& file, size_t lineBytes, size_t patternLength)
      : m_file(file), m_line(lineBytes), m_pattern(patternLength) {}

  // Returns the line's repeat count.
  int Decode() {
    std::fill(m_line.begin(), m_line.end(), 0);
    m_at = 0;
    int repeat = 1;
    while (m_at < m_line.size()) {
      int c = m_file.Byte();
      if (c == EOF) break;
      if (c == 0x80) {
        int n = m_file.Byte();
        for (int i = 0; i < n; ++i) {
          int b = m_file.Byte();
          if (b == EOF) break;
          Put(static_cast<uint8_t>(b));
        }
      } else if (c != 0) {
        for (int i = 0; i < (c & 0x7F); ++i) Put(c & 0x80 ? 0xFF : 0x00);
      } else if (int m = m_file.Byte(); m > 0) {
        if (!m_file.Read(m_pattern.data(), m_pattern.size())) break;
        for (int k = 0; k < m && m_at < m_line.size(); ++k)
          for (uint8_t b : m_pattern) Put(b);
      } else if (m == 0) {
        int x = m_file.Byte();
        if (x == 0xFF) {
          repeat = m_file.Byte();
        } else if (x != EOF && !m_file.Read(m_pattern.data(), m_pattern.size())) {
          break;
        }
      } else {
        break;
      }
    }
    return repeat;
  }
  const std::vector<uint8_t>& Line() const { return m_line; }

 private:
  void Put(uint8_t b) {
    if (m_at < m_line.size()) m_line[m_at++] = b;
  }

  InputFile& m_file;
  std::vector<uint8_t> m_line;
  std::vector<uint8_t> m_pattern;
  size_t m_at = 0;
};

unsigned PlaneBit(const uint8_t* plane, uint32_t x) { return plane[x / 8] >> (7 - x % 8) & 1; }

void ConvertLine(const std::vector<uint8_t>& line, unsigned planes, size_t planeBytes, glib::RGB32* row,
                 uint32_t width) {
  for (uint32_t x = 0; x < width; ++x) {
    unsigned index = 0;
    for (unsigned k = 0; k < planes; ++k) index |= PlaneBit(line.data() + k * planeBytes, x) << k;
    row[x] = ColourOf(planes, index);
  }
}

}  // namespace

bool LoadGemImg(const char* path, glib::ImageDataExchange* x) {
  InputFile file(path);
  GemHeader h;
  if (!file || !ReadHeader(file, h)) return false;
  if (!file.Seek(h.headerWords * 2u)) return false;
  if (h.planes != 1 && h.planes != 4 && h.planes != 8) return false;
  PageTarget target(x, h.lineWidth, h.lineCount);
  if (!target.Allocate()) return false;
  size_t planeBytes = (h.lineWidth + 7u) / 8;
  LineDecoder decoder(file, planeBytes * h.planes, h.patternLength);
  // A line's repeat count fills that many rows; a damaged count of 0 fills the rest.
  int repeat = 0;
  for (uint32_t y = 0; y < h.lineCount && !file.Ended(); ++y) {
    if (repeat == 0) repeat = decoder.Decode();
    --repeat;
    ConvertLine(decoder.Line(), h.planes, planeBytes, target.Row(y), h.lineWidth);
  }
  return target.Finish(false);
}

bool InfoGemImg(const char* path, glib::IMGInfo* info) {
  InputFile file(path);
  GemHeader h;
  if (!file || !ReadHeader(file, h)) return false;
  return FillInfo(info, kGemImg, h.lineWidth, h.lineCount, h.planes, file.Length());
}

}  // namespace rasterin
