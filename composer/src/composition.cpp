#include "composition.h"

#include <cmath>
#include <cstring>
#include <map>

#include "composer/tessel.h"
#include "platform/ptr32.h"

namespace tessel {
namespace {

enum : int32_t { TRANSITION_DISSOLVE = 1 };

}  // namespace

std::string ClipPath(const ComposerDesc& desc, int k) {
  const uint32_t handle = desc.pszClipFile[k].handle;
  const auto* text = static_cast<const char*>(Ptr32Get(handle));
  const size_t size = Ptr32Size(handle);
  if (!text || size == 0) return {};
  const size_t length = strnlen(text, size);
  if (length == size) return {};
  return std::string(text, length);
}

int Composition::Prepare(const ComposerDesc& desc) {
  const int count = desc.iClipCount;
  if (count < 1 || count > ComposerDesc::kMaxClips) return COMPOSER_ERROR_TABLE;
  std::vector<std::string> paths(count);
  for (int k = 0; k < count; ++k) {
    paths[k] = ClipPath(desc, k);
    if (paths[k].empty()) return COMPOSER_ERROR_TABLE;
  }
  // One read per file, however often the table names it.
  std::map<std::string, std::shared_ptr<const ClipFrames>> read;
  std::vector<ClipSpec> specs(count);
  clips_.assign(count, nullptr);
  first_.assign(count, 0);
  for (int k = 0; k < count; ++k) {
    auto& clip = read[paths[k]];
    if (!clip) {
      auto frames = std::make_shared<ClipFrames>();
      if (!ReadClip(paths[k], *frames)) return COMPOSER_ERROR_CLIP;
      clip = frames;
    }
    clips_[k] = clip;
    if (k == 0) {
      width_ = clip->width;
      height_ = clip->height;
    } else if (clip->width != width_ || clip->height != height_) {
      return COMPOSER_ERROR_SIZE;
    }
    const int first = desc.iClipRange[k] & 0xFFFF, last = (desc.iClipRange[k] >> 16) & 0xFFFF;
    if (first < 1 || last < first || last > static_cast<int>(clip->frames.size())) return COMPOSER_ERROR_RANGE;
    first_[k] = first - 1;
    specs[k].length = last - first + 1;
    specs[k].delay = std::max(0, desc.iClipDelay[k]);
    specs[k].dissolve = desc.iTransKind[k] == TRANSITION_DISSOLVE;
    specs[k].dissolveLength = desc.iDissolveLen[k];
    specs[k].transitionDelay = std::max(0, desc.iTransDelay[k]);
  }
  std::vector<PlannedFrame> plan = PlanFrames(specs);
  const long long bytes = static_cast<long long>(plan.size()) * width_ * height_ * 4;
  if (bytes > kComposerMaxResultBytes) return COMPOSER_ERROR_TOO_LARGE;
  plan_ = std::move(plan);
  return 0;
}

const std::vector<uint8_t>& Composition::ClipFrame(int clip, int index) const {
  return clips_[clip]->frames[static_cast<size_t>(first_[clip] + index)];
}

std::vector<uint8_t> Composition::Render(size_t i) const {
  const PlannedFrame& p = plan_[i];
  std::vector<uint8_t> out = ClipFrame(p.clipA, p.frameA);
  if (p.clipB < 0) return out;
  const std::vector<uint8_t>& b = ClipFrame(p.clipB, p.frameB);
  const double w = p.weight;
  for (size_t c = 0; c < out.size(); ++c) out[c] = static_cast<uint8_t>(std::lround((1 - w) * out[c] + w * b[c]));
  return out;
}

}  // namespace tessel
