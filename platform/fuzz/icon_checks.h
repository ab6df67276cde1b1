// What every parsed cursor or icon must hold, whatever its file was.
#pragma once

#include "gdi/icon.h"

inline void CheckIconObject(const platform::gdi::IconObject* icon) {
  if (!icon) return;
  if (icon->frames.empty()) __builtin_trap();
  for (const platform::gdi::IconFrame& frame : icon->frames) {
    const size_t area = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height);
    if (frame.width <= 0 || frame.height <= 0) __builtin_trap();
    if (frame.color.size() != area || frame.mask.size() != area) __builtin_trap();
  }
  for (int index : icon->sequence) {
    if (index < 0 || index >= static_cast<int>(icon->frames.size())) __builtin_trap();
  }
  if (!icon->rates.empty() && icon->rates.size() != static_cast<size_t>(icon->steps())) __builtin_trap();
  for (int step = 0; step < icon->steps(); ++step) icon->frameAtStep(step);
}
