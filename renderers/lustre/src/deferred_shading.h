// The per-pixel pass: rebuilds each covered pixel's surface point and normal from the frames
// and shades it in the current style.
#pragma once

#include "encoding_passes.h"

// translucent: false for the opaque pass; true for one translucent primitive blended over
// the frame by its texture alpha.
void ShadeDeferredPixels(const PX_SCENE& scene, const PrimitiveList& list, bool translucent);
