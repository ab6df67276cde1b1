/*
 * Loads textures, resizes them and keeps them in a list ordered by last use. Get searches the list
 * first; on a miss it reads the files, works out the alpha and puts a new entry at the front.
 * Callers receive a pointer into the entry, which stays good while other entries come, go or move,
 * until Trim or Clear drops that entry.
 */
#include "texture_cache.h"

#include <algorithm>

#include "engine_log.h"
#include "file_bytes.h"
#include "imaging/image.h"

namespace engine {
namespace {

constexpr size_t kMaxEntries = 32;
constexpr int kFormatRgb = 2;
constexpr int kFormatRgba = 3;

// Reads a picture resized to w x h in `map` order; empty on failure.
std::vector<uint8_t> ReadSized(const std::string& path, int& w, int& h, int maxSide, const char* map, int channels) {
  imaging::Image* image = imaging::ReadImage(path.c_str());
  if (!image) return {};
  // Zero means that no size is chosen yet. The colour map sets it, and an opacity map read
  // afterwards is stretched to the same size, so their pixels pair up one to one.
  if (w == 0) {
    w = PowerOfTwoAtMost(imaging::Columns(image), maxSide);
    h = PowerOfTwoAtMost(imaging::Rows(image), maxSide);
  }
  imaging::Image* sized = imaging::ZoomImage(image, w, h);
  imaging::DestroyImages(image);
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * channels);
  const bool ok = sized && imaging::ExportPixels(sized, 0, 0, w, h, map, pixels.data());
  imaging::DestroyImages(sized);
  if (!ok) pixels.clear();
  return pixels;
}

}  // namespace

int PowerOfTwoAtMost(int side, int maxSide) {
  // At least 1, so a zero or negative side gives 1. A side of 300 under a maximum of 1024 gives
  // 256.
  const int limit = std::max(1, std::min(side, maxSide));
  int p = 1;
  while (p * 2 <= limit) p *= 2;
  return p;
}

PX_IMAGE* TextureCache::Get(const std::string& path, const std::string& alphaPath, int maxSide, uint8_t opacity) {
  // An opacity map replaces the opacity, so calls that differ only in the latter share one entry.
  if (!alphaPath.empty()) opacity = 255;
  const uint64_t stamp = path.empty() ? 0 : FileStamp(path.c_str());
  const uint64_t alphaStamp = alphaPath.empty() ? 0 : FileStamp(alphaPath.c_str());
  // The file stamps are part of the match: a file whose stamp has changed is read again, and its
  // old entry ages out through Trim.
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->path == path && it->alphaPath == alphaPath && it->stamp == stamp && it->alphaStamp == alphaStamp &&
        it->maxSide == maxSide && it->opacity == opacity) {
      // Splicing relinks the node without copying it, so image pointers already given out stay
      // valid.
      entries_.splice(entries_.begin(), entries_, it);
      return &entries_.front().image;
    }
  }
  if ((!path.empty() && !stamp) || (!alphaPath.empty() && !alphaStamp)) {
    EngineLog("texture %s cannot be found", (!path.empty() && !stamp) ? path.c_str() : alphaPath.c_str());
    return nullptr;
  }
  Entry entry;
  entry.path = path;
  entry.alphaPath = alphaPath;
  entry.stamp = stamp;
  entry.alphaStamp = alphaStamp;
  entry.maxSide = maxSide;
  entry.opacity = opacity;
  int w = 0, h = 0;
  const bool withAlpha = !alphaPath.empty() || opacity < 255;
  if (!path.empty()) {
    entry.pixels = ReadSized(path, w, h, maxSide, withAlpha ? "BGRA" : "BGR", withAlpha ? 4 : 3);
    if (entry.pixels.empty()) {
      EngineLog("texture %s cannot be read: %s", path.c_str(), imaging::LastError());
      return nullptr;
    }
  }
  if (!alphaPath.empty()) {
    std::vector<uint8_t> alpha = ReadSized(alphaPath, w, h, maxSide, "BGR", 3);
    if (alpha.empty()) {
      EngineLog("opacity map %s cannot be read: %s", alphaPath.c_str(), imaging::LastError());
      return nullptr;
    }
    // Without a colour map the opacity map lies on white.
    if (entry.pixels.empty()) entry.pixels.assign(static_cast<size_t>(w) * h * 4, 0xFF);
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
      // The weights for blue, green and red add up to 256, so white gives exactly 255 and pure red
      // 76.
      const unsigned luminance = (alpha[i * 3] * 29u + alpha[i * 3 + 1] * 150u + alpha[i * 3 + 2] * 77u) >> 8;
      entry.pixels[i * 4 + 3] = static_cast<uint8_t>(luminance);
    }
  } else if (withAlpha) {
    if (entry.pixels.empty()) {
      w = h = 1;
      entry.pixels.assign(4, 0xFF);
    }
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) entry.pixels[i * 4 + 3] = opacity;
  }
  entry.image.width = w;
  entry.image.height = h;
  entry.image.bitsPerPixel = withAlpha ? 32 : 24;
  entry.image.format = withAlpha ? kFormatRgba : kFormatRgb;
  entries_.push_front(std::move(entry));
  // Taken from the vector in its final place, after the entry has moved into the list.
  entries_.front().image.pixels = entries_.front().pixels.data();
  return &entries_.front().image;
}

void TextureCache::Clear() { entries_.clear(); }

void TextureCache::Trim() {
  while (entries_.size() > kMaxEntries) entries_.pop_back();
}

}  // namespace engine
