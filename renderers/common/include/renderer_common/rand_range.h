// Random numbers in the run-time library's range 0..32767, one reproducible sequence per
// generator: a renderer's strokes and marks reseed theirs before every pass, and the noise
// tables keep one of their own so other users of the sequence cannot change the patterns.
#pragma once

#include <cstdint>

class RandRange {
 public:
  static constexpr int kMax = 32767;
  explicit RandRange(uint32_t seed = 1) : state_(seed) {}
  void Seed(uint32_t seed) { state_ = seed; }
  int Next();

 private:
  uint32_t state_;
};

// The plug-in's shared sequence, as srand/rand.
void RendererSrand(uint32_t seed);
int RendererRand();
