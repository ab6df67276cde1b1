// Only plain raster coders are allowed: a file picked by the user must not be able to
// select ImageMagick's script, vector or delegate coders by its content or name.
#include "image_format.h"

#include <strings.h>

#include <cstring>

namespace imaging::detail {
namespace {

struct Format {
  const char* extension;
  const char* reader;  // coder name as detected
  const char* writer;  // coder used to write
};

constexpr Format kFormats[] = {
    {"bmp", "BMP", "BMP3"}, {"dib", "BMP", "BMP3"},  {"jpg", "JPEG", "JPEG"}, {"jpeg", "JPEG", "JPEG"},
    {"jpe", "JPEG", "JPEG"}, {"gif", "GIF", "GIF"},   {"png", "PNG", "PNG"},   {"tif", "TIFF", "TIFF"},
    {"tiff", "TIFF", "TIFF"}, {"tga", "TGA", "TGA"},  {"pcx", "PCX", "PCX"},   {"ppm", "PNM", "PPM"},
    {"pgm", "PNM", "PGM"},   {"pbm", "PNM", "PBM"},   {"pnm", "PNM", "PNM"},
};

// Coder names detection may give for the formats above.
constexpr const char* kReadableCoders[] = {"BMP", "BMP2", "BMP3", "JPEG", "GIF", "GIF87", "PNG",
                                           "TIFF", "TGA", "PCX", "PNM", "PPM", "PGM", "PBM"};

const Format* FormatForPath(const char* path) {
  if (!path) return nullptr;
  const char* dot = std::strrchr(path, '.');
  if (!dot || std::strpbrk(dot, "\\/")) return nullptr;
  for (const Format& format : kFormats) {
    if (strcasecmp(dot + 1, format.extension) == 0) return &format;
  }
  return nullptr;
}

}  // namespace

const char* WriterForPath(const char* path) {
  const Format* format = FormatForPath(path);
  return format ? format->writer : nullptr;
}

const char* HintForPath(const char* path) {
  const Format* format = FormatForPath(path);
  return format ? format->reader : nullptr;
}

bool IsReadableCoder(const char* magick) {
  for (const char* coder : kReadableCoders) {
    if (strcasecmp(magick, coder) == 0) return true;
  }
  return false;
}

}  // namespace imaging::detail
