// Which material a mesh part shows, and the studio material as the kit's material.
#pragma once

#include "model.h"
#include "records/image_desc.h"
#include "vq/vq_records.h"

namespace engine {

// The material fields of the scene record as a MaterialRecord (the layouts match from the
// colour to the opacity map).
MaterialRecord SceneMaterial(const SceneDesc& scene, int32_t part);

enum class MaterialSource { Scene, PartMaterial, Own };

// The part rule: the scene material when iMatTarget names the part, else the record's
// second material when its part names it, else the model's own. A material thumbnail puts
// the scene material on every part; models with their own colour animation take none.
MaterialSource MaterialFor(const ImageDesc& desc, uint32_t part, bool materialThumbnail, bool ownColours);

// Diffuse = colour, alpha = opacity (mode 1) or 1; ambient = diffuse; specular grey of
// the specular percentage; power = 1.28 x gloss.
VQ_MATERIAL KitMaterial(const MaterialRecord& material);
// 0xAARRGGBB of the diffuse colour and alpha.
uint32_t PackedDiffuse(const MaterialRecord& material);
// Fields from a file or the record made safe: non-finite numbers to defaults, colours
// and percentages into range, paths terminated.
void SanitiseMaterial(MaterialRecord& material);

}  // namespace engine
