// pxrender's output options: the kind a path asks for, the output flags of a still or a
// frame range, and a frame cache filled the way the preview player fills it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/image_desc.h"

namespace pxrender {

// The OutputKind of a file name, as the studio decides it: .bmp, .jpg or .jpeg, .png, else GIF.
int32_t OutputKindOfPath(const std::string& path);

// Output flags of a request: a still (render anew), or a range from the cache or rendered,
// as one GIF or a numbered series.
int32_t OutputFlags(int32_t kind, bool range, bool cached);

// "first-last" (0-based output frames) into the record's frame range; false when malformed.
bool ParseRange(const std::string& text, int32_t& range);

// Points the record's output at `path` (kind from its name) for a still or, with `range`
// ("first-last") or `cached`, for a frame range. false with `error` for a bad option.
bool SetOutput(ImageDesc& desc, const std::string& path, const std::string& range, bool cached, std::string& error);

// The preview player's frame cache: one canvas per player frame and the in-range table.
class FrameCache {
 public:
  ~FrameCache();
  // Renders the range's player frames of `desc` (the studio's sampling) into the cache and
  // points the record's cache fields at it. false when a render fails.
  bool Fill(ImageDesc& desc);
  int rendered() const { return rendered_; }

 private:
  std::vector<uint8_t> block_;
  std::vector<int32_t> inRange_;
  uint32_t blockHandle_ = 0, tableHandle_ = 0;
  int rendered_ = 0;
};

}  // namespace pxrender
