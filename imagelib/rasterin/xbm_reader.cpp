// X11 bitmaps: C source with the width and height defines and an array of bits, in the
// X10 form (16-bit words) or the X11 form (bytes).
#include <cstring>
#include <strings.h>
#include <vector>

#include "reader_frame.h"
#include "readers.h"

namespace rasterin {
namespace {

constexpr size_t kLineSize = 4096;

bool ReadLine(InputFile& file, char* line) { return std::fgets(line, kLineSize, file.Get()) != nullptr; }

bool EndsWith(const char* name, const char* suffix) {
  size_t n = std::strlen(name), s = std::strlen(suffix);
  return n >= s && strcasecmp(name + n - s, suffix) == 0;
}

// A "#define name value" line whose name is longer than the suffix and ends with it.
bool ParseDefine(const char* line, const char* suffix, unsigned& value) {
  char name[kLineSize];
  unsigned v;
  if (std::sscanf(line, "#define %4095s %u", name, &v) != 2) return false;
  if (std::strlen(name) <= std::strlen(suffix) || !EndsWith(name, suffix)) return false;
  value = v;
  return true;
}

struct XbmHeader {
  unsigned width = 0, height = 0;
  bool x10 = false;
};

bool ReadSize(InputFile& file, char* line, XbmHeader& h) {
  while (ReadLine(file, line))
    if (ParseDefine(line, "_width", h.width)) break;
  while (ReadLine(file, line))
    if (ParseDefine(line, "_height", h.height)) break;
  return h.width != 0 && h.height != 0 && !file.Ended();
}

// Finds the bits declaration; lines that declare another array only set the form.
bool FindDeclaration(InputFile& file, char* line, XbmHeader& h) {
  static const struct {
    const char* format;
    bool x10;
  } kForms[] = {{"static short %4095s = {", true},
                {"static unsigned char %4095s = {", false},
                {"static char %4095s = {", false}};
  char name[kLineSize];
  while (ReadLine(file, line)) {
    for (const auto& form : kForms) {
      if (std::sscanf(line, form.format, name) != 1) continue;
      h.x10 = form.x10;
      const char* underscore = std::strrchr(name, '_');
      if (strcasecmp(underscore ? underscore + 1 : name, "bits[]") == 0) return true;
      break;
    }
  }
  return false;
}

int HexDigit(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The next hexadecimal value, or -1 at the end of the file.
int ReadValue(InputFile& file) {
  unsigned value = 0;
  int digits = 0;
  for (;;) {
    int c = file.Byte();
    if (c == EOF) return -1;
    if (int d = HexDigit(c); d >= 0) {
      value = value * 16 + static_cast<unsigned>(d);
      ++digits;
    } else if (digits && (c == ' ' || c == ',' || c == '}' || c == '\n' || c == '\t')) {
      return static_cast<int>(value & 0x7FFFFFFF);
    }
  }
}

// One row's bytes: X11 values keep their low byte; X10 words give low then high byte, the
// last word of a padded row only its low byte.
void ReadRow(InputFile& file, const XbmHeader& h, std::vector<uint8_t>& bytes) {
  size_t used = (h.width + 7) / 8;
  size_t at = 0;
  while (at < used) {
    int v = ReadValue(file);
    bytes[at++] = static_cast<uint8_t>(v);
    if (h.x10 && at < used) bytes[at++] = static_cast<uint8_t>(v >> 8);
  }
}

}  // namespace

bool LoadXbm(const char* path, glib::ImageDataExchange* x) {
  InputFile file(path);
  if (!file) return false;
  std::vector<char> line(kLineSize);
  XbmHeader h;
  if (!ReadSize(file, line.data(), h)) return false;
  if (!FindDeclaration(file, line.data(), h) || file.Ended()) return false;
  PageTarget target(x, h.width, h.height);
  if (!target.Allocate()) return false;
  std::vector<uint8_t> bytes((h.width + 7) / 8);
  return target.FillRows([&](uint32_t, glib::RGB32* row) {
    ReadRow(file, h, bytes);
    for (uint32_t px = 0; px < h.width; ++px)
      row[px] = glib::PixelFromRgb(bytes[px / 8] >> (px % 8) & 1 ? 0x000000 : 0xFFFFFF);
    return PageTarget::RowResult::kFilled;
  });
}

bool InfoXbm(const char* path, glib::IMGInfo* info) {
  InputFile file(path);
  if (!file) return false;
  std::vector<char> line(kLineSize);
  XbmHeader h;
  if (!ReadSize(file, line.data(), h)) return false;
  return FillInfo(info, kXbm, h.width, h.height, 1, file.Length());
}

}  // namespace rasterin
