// From the player's frame to the place on each animation source's timeline: the repeat
// mode, the start value of sources that take one, and the delay of each character of a text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

enum RepeatMode : int32_t { REPEAT_FORWARD = 0, REPEAT_REVERSE = 1, REPEAT_THERE_AND_BACK = 2 };

// tau in 0..1 for engine frame `frame` of `playerFrames` (0 when there are fewer than two);
// repeat modes outside 0..2 play forward.
double RepeatedTime(int32_t frame, int32_t playerFrames, int32_t repeatMode);

// A source with a start value plays the last `startFactor` of its timeline (0.01..1; other
// values, NaN included, play all of it).
double StartedTime(double tau, float startFactor, bool takesStartValue);

// Per character: where its part of the timeline starts. Characters start one after another
// over `spread` of the timeline by rank: order 0 left to right, 1 right to left, 2 from the
// centre out, 3 in a random order drawn from `seed`.
std::vector<double> CharacterStarts(size_t characters, uint8_t order, uint32_t seed, double spread);

// The character's own tau: its share of the timeline from its start, over 1 - spread.
double CharacterTime(double tau, double start, double spread);

}  // namespace engine
