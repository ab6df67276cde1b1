// The background alone, drawn by the engine when no plug-in draws it (a clear, a missing
// renderer): the flat colour, or the picture stretched, tiled or centred over the content.
#pragma once

#include <cstdint>
#include <vector>

#include "records/image_desc.h"

namespace engine {

// BGRA, content-sized, alpha 0. A picture that cannot be read leaves the flat colour.
void DrawBackground(const SceneDesc& scene, int width, int height, std::vector<uint8_t>& out);

}  // namespace engine
