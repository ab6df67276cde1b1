// X11 pixmaps: C source whose strings hold the values line, the colour lines and the pixel
// rows, with one or two characters per pixel.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

#include "reader_frame.h"
#include "readers.h"

namespace rasterin {
namespace {

constexpr size_t kMinLine = 4096;
constexpr size_t kCodeCount = 65536;

struct XpmHeader {
  unsigned width = 0, height = 0, colours = 0, charsPerPixel = 0;
};

// Lines as fgets gives them, from a buffer of a fixed size.
class LineSource {
 public:
  LineSource(InputFile& file, size_t size) : m_file(file), m_line(size) {}
  char* Next() { return std::fgets(m_line.data(), static_cast<int>(m_line.size()), m_file.Get()); }
  // The text after the first double quote of the next line that has one.
  char* NextString() {
    while (char* line = Next())
      if (char* quote = std::strchr(line, '"')) return quote + 1;
    return nullptr;
  }

 private:
  InputFile& m_file;
  std::vector<char> m_line;
};

bool ReadHeader(InputFile& file, XpmHeader& h) {
  LineSource lines(file, kMinLine);
  char* first = lines.Next();
  if (!first || !std::strstr(first, "/* XPM */")) return false;
  char* values = lines.NextString();
  if (!values || std::sscanf(values, "%u %u %u %u", &h.width, &h.height, &h.colours, &h.charsPerPixel) != 4)
    return false;
  return h.width && h.height && h.colours;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// "#RRGGBB", or the high bytes of "#RRRRGGGGBBBB"; characters past the text count as 0.
uint32_t HexColour(const char* text) {
  size_t span = std::strcspn(text, " \t\r\n");
  auto at = [&](size_t i) { return i < span ? HexValue(text[i]) : 0; };
  auto byte = [&](size_t i) { return static_cast<uint32_t>(at(i) * 16 + at(i + 1)); };
  size_t stride = span >= 12 ? 4 : 2;
  return byte(0) << 16 | byte(stride) << 8 | byte(2 * stride);
}

uint32_t GreyOf(unsigned index) {
  uint32_t v = index & 0xFF;
  return v << 16 | v << 8 | v;
}

// The colour of a "c" key's value.
uint32_t NamedColour(const char* value, unsigned index, uint32_t background) {
  if (*value == '#') return HexColour(value + 1);
  if (strncasecmp(value, "grey", 4) == 0 && value[4] >= '0' && value[4] <= '9') {
    unsigned long n = std::min(std::strtoul(value + 4, nullptr, 10), 100ul);
    return GreyOf(static_cast<unsigned>(n * 255 / 100));
  }
  if (std::strncmp(value, "black", 5) == 0) return 0x000000;
  if (std::strncmp(value, "white", 5) == 0) return 0xFFFFFF;
  if (strncasecmp(value, "None", 4) == 0 && value[4] == '"') return background;
  return GreyOf(index);
}

uint32_t ColourOf(const char* line, const char* key, unsigned index, uint32_t background) {
  switch (*key) {
    case 'c': {
      const char* value = key + 1;
      while (*value == ' ') ++value;
      return NamedColour(value, index, background);
    }
    case 'g': return GreyOf(index);
    case 'm': return std::strstr(line, "white") ? 0xFFFFFF : std::strstr(line, "black") ? 0x000000 : GreyOf(index);
    case 's': return std::strstr(line, "None") ? background : GreyOf(index);
    default: return 0x000000;
  }
}

unsigned CodeAt(const char* text, size_t length, size_t x, unsigned charsPerPixel) {
  auto ch = [&](size_t i) { return i < length ? static_cast<unsigned char>(text[i]) : 0u; };
  return charsPerPixel == 2 ? ch(2 * x) << 8 | ch(2 * x + 1) : ch(x);
}

}  // namespace

bool LoadXpm(const char* path, glib::ImageDataExchange* x) {
  InputFile file(path);
  XpmHeader h;
  if (!file || !ReadHeader(file, h)) return false;
  // Codes of more than two characters have no map.
  if (h.charsPerPixel != 1 && h.charsPerPixel != 2) return false;
  PageTarget target(x, h.width, h.height);
  if (!target.Allocate()) return false;

  // The film's COLORREF background as 0x00RRGGBB.
  uint32_t bg = x->m_background;
  uint32_t background = (bg & 0xFF) << 16 | (bg & 0xFF00) | (bg >> 16 & 0xFF);
  std::vector<uint8_t> codeMap(kCodeCount, 0);
  glib::RGB32 table[256] = {};
  LineSource lines(file, std::max<size_t>(kMinLine, size_t(h.charsPerPixel) * h.width + 512));
  for (unsigned i = 0; i < h.colours; ++i) {
    char* text = lines.NextString();
    if (!text) break;
    size_t length = std::strlen(text);
    unsigned code = CodeAt(text, length, 0, h.charsPerPixel);
    codeMap[code] = static_cast<uint8_t>(i);
    const char* key = text + std::min<size_t>(h.charsPerPixel, length);
    while (*key && static_cast<unsigned char>(*key) <= 32) ++key;
    table[i & 0xFF] = glib::PixelFromRgb(ColourOf(text, key, i, background));
  }

  return target.FillRows([&](uint32_t, glib::RGB32* row) {
    char* text = lines.NextString();
    if (!text) return PageTarget::RowResult::kDataEnded;
    size_t length = std::strlen(text);
    for (uint32_t px = 0; px < h.width; ++px) row[px] = table[codeMap[CodeAt(text, length, px, h.charsPerPixel)]];
    return PageTarget::RowResult::kFilled;
  });
}

bool InfoXpm(const char* path, glib::IMGInfo* info) {
  InputFile file(path);
  XpmHeader h;
  if (!file || !ReadHeader(file, h)) return false;
  return FillInfo(info, kXpm, h.width, h.height, static_cast<int>(std::min(h.colours, 0x7FFFFFFFu)), file.Length());
}

}  // namespace rasterin
