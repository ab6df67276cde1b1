#include "frame_plan.h"

#include <algorithm>

namespace tessel {

std::vector<int> CappedDissolves(const std::vector<ClipSpec>& clips) {
  std::vector<int> d(clips.size(), 0);
  int usedByPrevious = 0;
  for (size_t k = 0; k + 1 < clips.size(); ++k) {
    if (clips[k].dissolve) {
      const int left = clips[k].length - usedByPrevious;
      d[k] = std::clamp(clips[k].dissolveLength, 0, std::min(left, clips[k + 1].length));
    }
    usedByPrevious = d[k];
  }
  return d;
}

std::vector<PlannedFrame> PlanFrames(const std::vector<ClipSpec>& clips) {
  const std::vector<int> d = CappedDissolves(clips);
  std::vector<PlannedFrame> plan;
  for (size_t k = 0; k < clips.size(); ++k) {
    const int clip = static_cast<int>(k);
    const int from = k > 0 ? d[k - 1] : 0;
    const int to = clips[k].length - d[k];
    for (int i = from; i < to; ++i) plan.push_back({clip, i, -1, 0, 0, clips[k].delay});
    for (int j = 0; j < d[k]; ++j) {
      const double w = static_cast<double>(j + 1) / (d[k] + 1);
      plan.push_back({clip, to + j, clip + 1, j, w, clips[k].transitionDelay});
    }
  }
  return plan;
}

}  // namespace tessel
