// The engine's settings file, px.ini in the program folder.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct RendererEntry {
  int id = 0;  // EffectCode >> 16
  std::string file;
};

struct EngineSettings {
  std::vector<RendererEntry> renderers = {{1, "inkline.pxr"}, {2, "lustre.pxr"}};
  float ambient = 0.2f;
  int textureSize = 256;
  int dragStyle = 0x1000f;
  bool dragSameStyle = false;
  int maxSuperSampledSide = 2048;
  float glowOpacity = 1.0f;
};

// Missing keys keep their defaults; false (and the defaults) when the file does not exist.
bool ReadEngineSettings(const char* path, EngineSettings& settings);

}  // namespace engine
