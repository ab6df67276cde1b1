// The frames of a composition from the clip table's numbers alone: which clip frames each
// result frame shows, with the dissolve weight and the delay.
#pragma once

#include <vector>

namespace tessel {

struct ClipSpec {
  int length = 0;  // frames of the clip's range
  int delay = 0;   // hundredths of a second per frame
  bool dissolve = false;  // the transition after the clip
  int dissolveLength = 0;
  int transitionDelay = 0;
};

// Result frame: clip frames (indices within the clips' ranges), B only inside a dissolve.
struct PlannedFrame {
  int clipA = 0, frameA = 0;
  int clipB = -1, frameB = 0;
  double weight = 0;  // share of B
  int delay = 0;
};

// The dissolve lengths after capping: no clip frame is used twice.
std::vector<int> CappedDissolves(const std::vector<ClipSpec>& clips);
std::vector<PlannedFrame> PlanFrames(const std::vector<ClipSpec>& clips);

}  // namespace tessel
