// The scene's animation at one engine frame: the model's own tracks and those of the
// animation template, each on its own timeline, turned into what the scene builder poses.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "ffd.h"
#include "matrix.h"
#include "model_cache.h"
#include "records/material_record.h"

namespace engine {

// Colour and opacity a track gives a part.
struct PartLook {
  bool hasColor = false, hasOpacity = false;
  float color[3] = {1, 1, 1};
  float opacity = 100;
  void Apply(MaterialRecord& material) const;
};

// What tracks set on one of the four lights.
struct LightChange {
  bool hasAngles = false, hasColor = false, hasOn = false;
  float angle1 = 0, angle2 = 0;
  float color[3] = {1, 1, 1};
  bool on = true;
};

struct Pose {
  std::vector<Mat4> nodes;                   // object space of each node (as PreparedModel::nodeMatrices)
  std::vector<uint8_t> nodeShown;            // per node, its parents' visibility included
  std::vector<std::array<PartLook, 3>> nodeLooks;  // per node by part 1, 2 (characters)
  std::array<PartLook, 3> partLooks;         // whole model by part 1, 2
  bool partShown[3] = {true, true, true};
  bool shown = true;
  Mat4 root;                                 // the object about its centre, world units
  std::array<LightChange, 4> lights;
  std::optional<Lattice> lattice;            // only when it moves something
  bool ownColours = false;                   // a source of type 3: studio materials do not show

  bool AnyLightChange() const;
};

struct PoseRequest {
  const PreparedModel* model = nullptr;  // may be null (the template still moves lights)
  const Model* animation = nullptr;      // the template of szAnimPath, null when none
  uint32_t playerFrames = 0;             // PlayerFrames of the same
  int32_t frame = 0;                     // iCurrentFrame
  int32_t repeatMode = 0;                // iAnimType
  float startFactor = 1;                 // fStartFactor
};

// Frames of the player: the template's when one is named (0 when it cannot be read), else
// the model's.
uint32_t PlayerFrames(const PreparedModel* model, bool animationNamed, const Model* animation);

Pose PoseAt(const PoseRequest& request);

}  // namespace engine
