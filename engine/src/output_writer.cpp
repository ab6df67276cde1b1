/*
 * Encodes frames to disk in two steps: WriteOutputFile writes the image under a temporary name,
 * then moves it over the target. GIFs take all frames, other kinds only the first, through
 * EncodeStill. The helpers map the record's values to what the encoders accept and build the names
 * of a series.
 */
#include "output_writer.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>

#include "engine_log.h"
#include "file_bytes.h"
#include "imaging/image.h"
#include "platform/files.h"

namespace engine {
namespace {

constexpr int kGifColourList[] = {2, 4, 8, 16, 32, 64, 128, 196, 256};

struct ImageDeleter {
  void operator()(imaging::Image* image) const { imaging::DestroyImages(image); }
};

// BMP and JPG carry no alpha; PNG does when a transparency mode is on.
bool EncodeStill(const OutputDesc& output, int32_t kind, const char* path, const imaging::GifFrame& frame) {
  const bool alpha = kind == OUTPUT_PNG && output.iTransparencyMode != 0;
  std::vector<uint8_t> pixels;
  pixels.reserve(frame.bgra.size());
  for (size_t i = 0; i < frame.bgra.size(); i += 4) {
    // Frames hold 4 bytes a pixel; without alpha the fourth is dropped, which must agree with the
    // "BGR" layout given to CreateImage.
    pixels.insert(pixels.end(), &frame.bgra[i], &frame.bgra[i] + (alpha ? 4 : 3));
  }
  std::unique_ptr<imaging::Image, ImageDeleter> image(
      imaging::CreateImage(frame.width, frame.height, alpha ? "BGRA" : "BGR", pixels.data()));
  if (!image) return false;
  imaging::WriteOptions options;
  if (kind == OUTPUT_JPG) {
    options.quality = JpegQuality(output.iJpgQuality);
    options.progressive = output.iJpgProgressive != 0;
  }
  return imaging::WriteImage(image.get(), path, &options);
}

// File extensions by OutputKind.
constexpr const char* kExtensions[] = {nullptr, ".bmp", ".jpg", ".gif", ".png"};

// Null for kind 0 and for values outside the table, which WriteOutputFile takes as not writable.
const char* ExtensionOf(int32_t kind) {
  return kind >= 0 && kind < static_cast<int32_t>(std::size(kExtensions)) ? kExtensions[kind] : nullptr;
}

long FileSize(const char* path) {
  std::vector<uint8_t> bytes;
  return ReadFileBytes(path, bytes) ? static_cast<long>(bytes.size()) : -1;
}

}  // namespace

int JpegQuality(int32_t item) { return item == 128 ? 100 : std::clamp(item, 1, 100); }

// Rounds up to the next list entry: 100 gives 128, 200 gives 256. Zero or less gives 2, and
// anything above 256 gives 256.
int GifColours(int32_t requested) {
  for (int n : kGifColourList) {
    if (requested <= n) return n;
  }
  return 256;
}

// For k = 4, out\ball.gif becomes out\ball005.gif. A dot counts as an extension only after the
// last slash, so in a.b\ball the number goes at the end. From k = 999 the number grows to four
// digits.
std::string SeriesName(const char* path, int k) {
  const std::string full(path);
  const size_t slash = full.find_last_of("\\/");
  const size_t dot = full.find_last_of('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  char number[16];
  std::snprintf(number, sizeof number, "%03d", k + 1);
  return (hasExtension ? full.substr(0, dot) : full) + number + (hasExtension ? full.substr(dot) : "");
}

long WriteOutputFile(const OutputDesc& output, int32_t kind, const char* path,
                     const std::vector<imaging::GifFrame>& frames, bool loop, bool optimise) {
  if (!ExtensionOf(kind) || frames.empty()) {
    EngineLog("output kind %d cannot be written", kind);
    return -1;
  }
  // The temporary name keeps the kind's extension: the writer picks its format by it.
  const std::string temporary = TemporarySibling(path) + ExtensionOf(kind);
  bool ok;
  if (kind == OUTPUT_GIF) {
    imaging::GifOptions options;
    options.colours = GifColours(output.iGifColors);
    options.loop = loop ? 0 : -1;
    options.optimise = optimise;
    ok = imaging::WriteGif(temporary.c_str(), frames, options);
  } else {
    ok = EncodeStill(output, kind, temporary.c_str(), frames.front());
  }
  // The target is touched only after the encoder has succeeded, so a failed encode leaves an
  // existing file as it was.
  if (ok) ok = MoveFileEx(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING) != FALSE;
  if (!ok) {
    EngineLog("output %s cannot be written: %s", path, imaging::LastError());
    DeleteFile(temporary.c_str());
    return -1;
  }
  return FileSize(path);
}

}  // namespace engine
