// Textures read through the imaging adapter, sized to powers of two, kept until the
// material or the loaded record changes.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "renderer_common/px_records.h"

namespace engine {

class TextureCache {
 public:
  // The colour map `path` with each side a power of two not above `maxSide`; with
  // `alphaPath` the alpha comes from that picture's luminance (format 3). Otherwise an
  // `opacity` below 255 becomes every pixel's alpha, on a white pixel when there is no colour
  // map: renderers blend translucent surfaces by their texture's alpha. Null when a file
  // cannot be read.
  PX_IMAGE* Get(const std::string& path, const std::string& alphaPath, int maxSide, uint8_t opacity = 255);
  void Clear();
  // Drops the least recently used beyond the cache's size; called between renders only, as
  // a scene holds pointers to the images it uses.
  void Trim();
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string path, alphaPath;
    uint64_t stamp = 0, alphaStamp = 0;
    int maxSide = 0;
    uint8_t opacity = 255;
    PX_IMAGE image{};
    std::vector<uint8_t> pixels;
  };
  std::list<Entry> entries_;
};

// The largest power of two not above `side` nor `maxSide` (at least 1).
int PowerOfTwoAtMost(int side, int maxSide);

}  // namespace engine
