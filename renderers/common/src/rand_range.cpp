#include "renderer_common/rand_range.h"

namespace {
RandRange g_shared;
}

// The classic linear congruential step whose bits 16..30 are the result.
int RandRange::Next() {
  state_ = state_ * 214013u + 2531011u;
  return static_cast<int>((state_ >> 16) & kMax);
}

void RendererSrand(uint32_t seed) { g_shared.Seed(seed); }
int RendererRand() { return g_shared.Next(); }
