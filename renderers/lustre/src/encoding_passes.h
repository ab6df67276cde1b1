// The passes that let the kit tell, per pixel, the surface normal, the primitive and the
// texel of the primitive's image, read back into the normal, id and uv frames.
#pragma once

#include <cstdint>
#include <vector>

#include "renderer_common/px_records.h"

// A primitive list of a render: the primitives, their image numbers and their positions in
// the scene's full list; `uvBound` tells which got texel coordinates in the last uv pass.
struct PrimitiveList {
  std::vector<VQ_PRIMITIVE*> primitives;
  std::vector<int32_t> images;
  std::vector<int> sceneNumbers;
  std::vector<uint8_t> uvBound;
  int count() const { return static_cast<int>(primitives.size()); }
};

enum : int {
  PRIM_TRANSLUCENT = 0x1000,
  PRIM_NO_SEAM_U = 0x4000,
  PRIM_NO_SEAM_V = 0x8000,
};

// The image of entry k of the list, or nullptr when it names none.
const PX_IMAGE* ListImage(const PX_SCENE& scene, const PrimitiveList& list, int k);

void RenderNormalPass(PrimitiveList& list);
void RenderIdPass(PrimitiveList& list);
void RenderUvPass(const PX_SCENE& scene, PrimitiveList& list);
