#include "engine_state.h"

namespace engine {

EngineState& State() {
  static EngineState state;
  return state;
}

void DropLoadedData(EngineState& state) {
  state.models.Clear();
  state.animations.Clear();
  state.textures.Clear();
  state.scene = SceneCache{};
  state.textModel.reset();
  state.textKey.clear();
  state.live.reset();
  state.liveIsText = false;
  state.liveTemplateLattice = false;
  state.liveMaterialOnPart = false;
  state.lastOutput.Clear();
}

}  // namespace engine
