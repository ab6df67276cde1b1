/*
 * Checks each track's index against what the model holds and describes the first one out of range,
 * leaving channel and width unchecked.
 */
#include "track_channels.h"

#include "model.h"

namespace engine {

std::string TrackIndexError(const Model& model) {
  // Zero without a lattice, so that any lattice track fails.
  const size_t latticePoints = model.lattice ? size_t{model.lattice->l} * model.lattice->m * model.lattice->n : 0;
  for (const ModelTrack& track : model.tracks) {
    size_t limit = 1;
    switch (track.target) {
      case TARGET_NODE: limit = model.nodes.size(); break;
      case TARGET_PART:
      case TARGET_CHARACTER: limit = 3; break;
      case TARGET_LIGHT: limit = Model::kMaxLights; break;
      case TARGET_LATTICE: limit = latticePoints; break;
      default: break;
    }
    if (track.index >= limit) {
      // The remainder keeps an unknown target inside the name table.
      return std::string("a ") + kTargets[track.target % kTrackTargetCount].name + " track names index " +
             std::to_string(track.index) + (track.target == TARGET_LATTICE && !model.lattice ? " without a lattice" : " that is not there");
    }
  }
  return "";
}

}  // namespace engine
