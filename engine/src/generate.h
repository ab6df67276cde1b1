// GenerateImage2 and PT2Drag: the order of decisions of one call.
#pragma once

#include "records/image_desc.h"

namespace engine {

int Generate(ImageDesc* desc);
// PT2Drag: the live scene in the drag style, quickly; 32 (bits per pixel) or 0 when refused.
int Drag(ImageDesc* desc);
// Drops the posed scene the drags reused.
void ReleaseDrag();

}  // namespace engine
