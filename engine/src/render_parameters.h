// The parameters sent before every render, in the order the plug-ins expect them, with how
// each value comes from the record.
#pragma once

#include "renderer_host.h"

namespace engine {

struct RenderParameter {
  const char* name;
  int (*value)(const RenderJob& job);
  bool inklineOnly;
};

extern const RenderParameter kRenderParameters[];
extern const int kRenderParameterCount;

// 0x00RRGGBB of three floats 0..1 (NaN as 0).
int PackColor(const float rgb[3]);

}  // namespace engine
