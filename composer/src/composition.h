// A clip table checked, its clips read and its frames planned; each result frame rendered
// on demand.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "clip_frames.h"
#include "frame_plan.h"
#include "records/image_desc.h"

namespace tessel {

// The path in clip slot k: its Ptr32 block, read no further than the block's size. Empty
// when the slot names no block or its text is empty or unterminated.
std::string ClipPath(const ComposerDesc& desc, int k);

class Composition {
 public:
  // 0, or the composer error that stops the table (1 to 5).
  int Prepare(const ComposerDesc& desc);

  size_t FrameCount() const { return plan_.size(); }
  int width() const { return width_; }
  int height() const { return height_; }
  const PlannedFrame& Planned(size_t i) const { return plan_[i]; }
  // Result frame i as BGRA: a clip frame, or a dissolve of two.
  std::vector<uint8_t> Render(size_t i) const;

 private:
  const std::vector<uint8_t>& ClipFrame(int clip, int index) const;

  std::vector<std::shared_ptr<const ClipFrames>> clips_;  // per table position
  std::vector<int> first_;  // first frame of each range, 0-based
  std::vector<PlannedFrame> plan_;
  int width_ = 0, height_ = 0;
};

}  // namespace tessel
