// The composed result as a GIF file, written under a temporary name in its folder and
// renamed over the path, so a failed write leaves any earlier file untouched.
#pragma once

#include <string>

#include "composition.h"

namespace tessel {

// Every frame of `composition` with its delay; loops forever or plays once.
bool WriteResultGif(const Composition& composition, const std::string& path, bool loop);

}  // namespace tessel
