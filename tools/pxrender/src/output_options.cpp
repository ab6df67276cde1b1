/*
 * Turns an output path and an optional frame range into the record's output fields, and renders
 * player frames into a cache for that output. SetOutput runs before FrameCache::Fill, because Fill
 * reads the stored range and puts the saved output fields back after its own renders. The cache
 * must outlive the output render, as the record then holds handles to its buffers.
 */
#include "output_options.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/pictor2.h"
#include "platform/ptr32.h"

namespace pxrender {
namespace {

constexpr int kCachedSide = 256;

struct KindSuffix {
  const char* suffix;
  int32_t kind;
};
// Searched in order, as the studio searches the lower-case name.
constexpr KindSuffix kKinds[] = {{".bmp", OUTPUT_BMP}, {".jpg", OUTPUT_JPG}, {".jpeg", OUTPUT_JPG}, {".png", OUTPUT_PNG}};

}  // namespace

int32_t OutputKindOfPath(const std::string& path) {
  std::string lower = path;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // A suffix counts anywhere in the path and table order settles ties, so "a.png.bmp" is a BMP.
  for (const KindSuffix& k : kKinds) {
    if (lower.find(k.suffix) != std::string::npos) return k.kind;
  }
  return OUTPUT_GIF;
}

int32_t OutputFlags(int32_t kind, bool range, bool cached) {
  if (!range) return 0x1;
  const bool gif = kind == OUTPUT_GIF;
  if (cached) return gif ? 0x4 : 0x8;
  return gif ? 0x20 : 0x40;
}

bool ParseRange(const std::string& text, int32_t& range) {
  int first = -1, last = -1;
  char end = 0;
  // The extra %c catches trailing text: "0-9" converts two items and passes, "0-9x" converts three
  // and fails.
  if (std::sscanf(text.c_str(), "%d-%d%c", &first, &last, &end) != 2 || first < 0 || last < 0 || first > 0xFFFF ||
      last > 0xFFFF) {
    return false;
  }
  // First frame in the low 16 bits, last in the high: "2-5" gives 2 + 5 * 65536 = 327682.
  range = first | (last << 16);
  return true;
}

bool SetOutput(ImageDesc& desc, const std::string& path, const std::string& range, bool cached, std::string& error) {
  OutputDesc& o = desc.oOutputDesc;
  if (path.empty() || path.size() >= sizeof o.szOutputPath) {
    error = "the output path is empty or longer than " + std::to_string(sizeof o.szOutputPath - 1) + " characters";
    return false;
  }
  if (!range.empty() && !ParseRange(range, o.iFrameRange)) {
    error = "the range needs first-last, as 0-9";
    return false;
  }
  std::snprintf(o.szOutputPath, sizeof o.szOutputPath, "%s", path.c_str());
  o.iOutputKind = OutputKindOfPath(path);
  // A cached request without a range still counts as one and uses the iFrameRange already in the
  // record.
  o.iOutputFlags = OutputFlags(o.iOutputKind, !range.empty() || cached, cached);
  return true;
}

FrameCache::~FrameCache() {
  if (blockHandle_) Ptr32Release(blockHandle_);
  if (tableHandle_) Ptr32Release(tableHandle_);
}

bool FrameCache::Fill(ImageDesc& desc) {
  SceneDesc& s = desc.oSceneDesc;
  if (s.iWidth > kCachedSide || s.iHeight > kCachedSide) {
    std::fprintf(stderr, "pxrender: the frame cache holds pictures of at most %d x %d\n", kCachedSide, kCachedSide);
    return false;
  }
  OutputDesc saved = desc.oOutputDesc;
  desc.oOutputDesc.iOutputFlags = 0;
  // A first render tells the player's frame count.
  if (!GenerateImage2(&desc)) return false;
  const int playerFrames = std::max(1, desc.oAnmDesc.iEngineFrame);
  const int count = std::max(1, desc.oAnmDesc.iFrameCount);
  const size_t frameBytes = static_cast<size_t>(s.iWidth) * s.iHeight * 4;
  block_.assign(frameBytes * playerFrames, 0);
  inRange_.assign(playerFrames, 0);

  // Player frames per output frame. With 30 player frames, a count of 10 and range 2-5, step is 3,
  // lo 6 and hi 15, so frames 6, 9, 12 and 15 are rendered.
  const double step = static_cast<double>(playerFrames) / count;
  const int first = saved.iFrameRange & 0xFFFF, last = (saved.iFrameRange >> 16) & 0xFFFF;
  const int lo = static_cast<int>(first * step), hi = static_cast<int>(last * step);
  const int32_t current = desc.oAnmDesc.iCurrentFrame;
  double f = std::max(lo, 0);
  for (int k = 0; k < count; ++k, f += step) {
    const int e = static_cast<int>(f);
    if (e >= playerFrames) continue;
    if (e < lo || e > hi) continue;
    // With more output than player frames the step is below 1 and e repeats; each frame is
    // rendered once.
    if (!inRange_[e]) {
      desc.oAnmDesc.iCurrentFrame = e;
      if (!GenerateImage2(&desc)) return false;
      std::memcpy(&block_[frameBytes * e], Ptr32Get(s.pOutBuffer.handle), frameBytes);
      ++rendered_;
    }
    inRange_[e] = 1;
  }
  desc.oAnmDesc.iCurrentFrame = current;
  desc.oOutputDesc = saved;
  // Registered only now that both vectors have their final size; resizing them later could move
  // the memory behind the handles.
  blockHandle_ = Ptr32Register(block_.data(), block_.size());
  tableHandle_ = Ptr32Register(inRange_.data(), inRange_.size() * sizeof(int32_t));
  desc.oOutputDesc.iCacheFrameCount = playerFrames;
  desc.oOutputDesc.pCachedFrames.handle = blockHandle_;
  desc.oOutputDesc.pInRange.handle = tableHandle_;
  return true;
}

}  // namespace pxrender
