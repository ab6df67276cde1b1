// Partial alpha of the shadow a render lays on its background, from the shadow layer (the
// background with the whole shadow over it, which the plug-ins blend into the picture at
// the shadow opacity): how far each pixel moved from the background toward the shadow
// colour. Transparent PNGs keep the shadow as shadow colour at that alpha.
#pragma once

#include <cstdint>
#include <vector>

#include "records/image_desc.h"

namespace engine {

// B, G, R of the colour the plug-ins draw shadows in (black under the black-shadow bit).
void ShadowBgr(const SceneDesc& scene, uint8_t bgr[3]);

// True when `color` is the background under the shadow alone (B, G, R of each).
bool ShowsShadowOnly(const SceneDesc& scene, const uint8_t* color, const uint8_t* layer, const uint8_t* background);

// Alpha 1..255 of uncovered pixels the shadow darkens, written into the content's alpha.
// `layer` and `background` are content-sized BGRA; `covered` marks object pixels, which
// keep their alpha.
void ApplyShadowAlpha(const SceneDesc& scene, const std::vector<uint8_t>& layer, const std::vector<uint8_t>& background,
                      const std::vector<uint8_t>& mask, const std::vector<uint8_t>& covered, std::vector<uint8_t>& content);

}  // namespace engine
