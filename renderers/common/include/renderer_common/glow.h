// The glow zones of the mask: a band of `band` samples around the covered pixels (and the
// stroke pixels, where strokes count) and a soft zone of `blur` samples around the band's
// uncovered pixels. The engine paints the glow from these bits.
#pragma once

#include <cstdint>

struct GlowJob {
  uint8_t* mask;
  const uint32_t* depth;  // 0xFFFFFFFF: nothing drawn
  int width, height;
  int band;
  int blur;
  int step;
  bool strokesStartBand;  // pixels with the stroke bit start the band and never the soft zone
};

void MarkGlowZones(const GlowJob& job);
