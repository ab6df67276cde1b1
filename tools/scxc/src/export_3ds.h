// Writes a compiled model as a .3ds file through assimp's exporter: meshes baked into their
// nodes' rest pose under one root, one material per model material (diffuse colour,
// shininess). Animation, lights and the text and picture-frame marks do not travel.
#pragma once

#include <string>

#include "model.h"

namespace scxc {

// false with `error` set when assimp cannot write the file.
bool Export3ds(const engine::Model& model, const std::string& path, std::string& error);

}  // namespace scxc
