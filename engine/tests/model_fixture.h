// Small models built in memory for the engine's tests.
#pragma once

#include "model.h"

namespace engine_test {

// An axis-aligned box of 8 shared corners centred at (cx, cy, cz), sides sx, sy, sz.
engine::ModelMesh Cube(double cx, double cy, double cz, double sx, double sy, double sz);
// One root node holding `mesh`.
engine::Model OneMesh(engine::ModelMesh mesh);

}  // namespace engine_test
