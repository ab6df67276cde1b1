// The shaded draw: lights, materials, textures, vertex modes and wrap states by style, the
// opaque primitives first, then the translucent ones blended over them.
#pragma once

#include "renderer_common/px_records.h"

// 1 drawn; 0 when the translucent passes cannot get their depth work buffer (a message is
// written; the opaque image stays).
int DrawShaded(VQ_PRIMITIVE** primitives, int primitiveCount, VQ_LIGHT** lights, int lightCount,
               const float ambientColor[4], int imageCount, const int32_t* primitiveImage, int style);
