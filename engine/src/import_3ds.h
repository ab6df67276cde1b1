// .3ds models through assimp, imported from memory into the engine's model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "model.h"

namespace engine {

// Bits of AnmDesc::i3dsOptions.
enum : int {
  I3DS_STUDIO_LIGHTS = 0x1,   // clear: the file's lights are used while the record's lights are unchanged
  I3DS_FILE_MATERIALS = 0x2,  // clear: one neutral white material
};

// `folder` (Windows-style, may be empty) is where texture names of the file are looked up.
bool Import3ds(const uint8_t* data, size_t size, int options, const std::string& folder, Model& out,
               std::string& error);

}  // namespace engine
