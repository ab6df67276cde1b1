/*
 * Maps a player frame to a position between 0 and 1 on a timeline. RepeatedTime gives the overall
 * position, StartedTime can confine it to the timeline's last part, and CharacterStarts with
 * CharacterTime staggers it; those two must get the same spread.
 */
#include "timeline.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace engine {

double RepeatedTime(int32_t frame, int32_t playerFrames, int32_t repeatMode) {
  const double t = playerFrames > 1 ? std::clamp(double(frame) / (playerFrames - 1), 0.0, 1.0) : 0.0;
  switch (repeatMode) {
    case REPEAT_REVERSE: return 1.0 - t;
    // 0.25 gives 0.5, the middle 1, and 0.75 is back at 0.5.
    case REPEAT_THERE_AND_BACK: return 1.0 - std::fabs(2.0 * t - 1.0);
    default: return t;
  }
}

double StartedTime(double tau, float startFactor, bool takesStartValue) {
  if (!takesStartValue || !(startFactor >= 0.01f && startFactor <= 1.0f)) return tau;
  // A factor of 0.25 runs from 0.75 to 1.
  return (1.0 - startFactor) + startFactor * tau;
}

std::vector<double> CharacterStarts(size_t n, uint8_t order, uint32_t seed, double spread) {
  std::vector<double> starts(n, 0.0);
  if (n < 2) return starts;
  std::vector<size_t> rank(n);
  std::iota(rank.begin(), rank.end(), size_t{0});
  if (order == 1) {
    std::reverse(rank.begin(), rank.end());
  } else if (order == 3) {
    // Fisher-Yates on the raw generator: the same order from the same seed everywhere
    // (std::shuffle's algorithm is the library's choice).
    std::mt19937 random(seed);
    for (size_t i = n - 1; i > 0; --i) std::swap(rank[i], rank[random() % (i + 1)]);
  }
  // Not zero, as n is at least 2. Five characters from the centre out get places 1, 0.5, 0, 0.5,
  // 1.
  const double last = double(n - 1);
  for (size_t c = 0; c < n; ++c) {
    // Centre-out: by distance from the middle, the outermost last.
    const double place = order == 2 ? std::fabs(2.0 * double(c) - last) / last : double(rank[c]) / last;
    starts[c] = place * spread;
  }
  return starts;
}

double CharacterTime(double tau, double start, double spread) {
  // A full spread leaves no time to play and would divide by zero, so the character jumps to its
  // end.
  if (spread >= 1.0) return tau >= start ? 1.0 : 0.0;
  return std::clamp((tau - start) / (1.0 - spread), 0.0, 1.0);
}

}  // namespace engine
