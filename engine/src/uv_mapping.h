// Texture coordinates by the material's mapping kind: 0 the model's own (planar when it has
// none), 1 planar front, 2 cylindrical about z, 3 spherical, 4 box; then repeat, scale and
// offset per axis.
#pragma once

#include <cstdint>

#include "matrix.h"

namespace engine {

struct UvRule {
  int mapCoord = 0;
  int repeat = 0x10001;  // x low 16 bits, y high 16 bits
  int scale = 0x10001;
  int offset = 0;
};

// `p` and `n` in normalised model space; `own` the mesh's coordinates or null.
void MapUv(const UvRule& rule, const Vec3& p, const Vec3& n, const float* own, float& u, float& v);

}  // namespace engine
