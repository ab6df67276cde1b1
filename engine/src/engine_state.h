// The engine's one instance: settings, plug-ins, text builder, caches and the live model.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "animation_cache.h"
#include "model_cache.h"
#include "output_reuse.h"
#include "px_ini.h"
#include "renderer_host.h"
#include "scene_builder.h"
#include "text_model.h"
#include "texture_cache.h"

namespace engine {

struct EngineState {
  bool initialised = false;
  EngineSettings settings;
  RendererHost host;
  TextModelBuilder text;
  ModelCache models;
  AnimationCache animations;  // the template of szAnimPath
  TextureCache textures;
  SceneCache scene;  // live renders only
  RenderPixels pixels;  // read-backs, kept so repeated renders reuse their storage

  // The text model of the last build and what it was built from.
  std::string textKey;
  std::shared_ptr<const PreparedModel> textModel;

  // The model of the last live render (not a thumbnail).
  std::shared_ptr<const PreparedModel> live;
  bool liveIsText = false;
  // The animation template of that render has a lattice.
  bool liveTemplateLattice = false;
  // At that render a studio material showed on a part of the live model.
  bool liveMaterialOnPart = false;

  OutputReuse lastOutput;
};

EngineState& State();

// Drops the live model, the text model and their textures.
void DropLoadedData(EngineState& state);

}  // namespace engine
