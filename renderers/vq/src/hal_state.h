// The scan converter's module-level state, shared by its source files.
#pragma once

#include <array>
#include <cstdint>

#include "vq/hal.h"
#include "vq/vq_states.h"

namespace vq {

struct HalRect {
  int left, top, right, bottom;  // right and bottom exclusive
};

struct HalTarget {
  uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int format = 0;
  int pitch = 0;
  int bytesPerPixel = 0;
  HalRect scissor{};
};

struct HalTexture {
  const uint8_t* texels = nullptr;  // nullptr: unbound
  int width = 0;
  int height = 0;
  int log2Width = 0;
  int maskU = 0;
  int maskV = 0;
  int pitch = 0;
  int bytesPerTexel = 0;
};

struct HalState {
  HalTarget color;
  HalTarget depth;
  std::array<int, VQRS_COUNT> states{};
  HalTexture texture;
  std::array<uint32_t, 32> pattern{};
  bool patternBuilt = false;
  int texel[4] = {0, 0, 0, 0};  // texel register: blue, green, red, alpha
};

HalState& hal();

}  // namespace vq
