// One render of a test scene through a renderer plug-in, with the calls in the engine's order,
// and the table of cases kept as golden images.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "test_scenes/pictures.h"
#include "test_scenes/renderer_plugin.h"
#include "test_scenes/test_scene.h"

namespace testscenes {

struct RenderRequest {
  enum Kind { kCube, kText } kind = kCube;
  std::string text = "Lumora";
  int style = 15;
  int antiAlias = 0;
  bool translucentFace = false;  // a half-transparent square in front of the cube
  std::string backgroundFile;
  int place = 0;           // "BkImagePlace"
  int tiles = 0x10001;     // "BkTileMXN"
  int clipWidth = 0, clipHeight = 0;  // 0: the image size
  int axisLength = 0;      // not 0: "Show3DAxis" with this length on each axis
  SceneOptions options;
  std::vector<std::pair<std::string, int>> settings;  // further riSetParameter calls, last
};

struct RenderResult {
  int loaded = 0, rendered = 0;
  int triangles = 0;
  Picture color, background, depth;
  std::vector<uint8_t> mask;  // W x H bytes (the top-left sample of each block with anti-aliasing)
  Picture rawColor;           // the super-sampled frame, with anti-aliasing on
  std::vector<uint8_t> rawMask;
  int axes[8] = {};
  std::string error;
};

// Builds the request's scene (null with `error` set when it cannot).
std::unique_ptr<Scene> BuildScene(const RenderRequest& request, std::string* error);

// Sets the parameters, loads and renders the scene and reads every result back. The plug-in
// must be started at the request's size (riInitRenderer). False with `error` set when the
// scene cannot be made.
bool RenderRequestWith(const RendererFunctions& ri, const RenderRequest& request, RenderResult* result);
// As above with a scene already built (it is bound again first).
bool RenderSceneWith(const RendererFunctions& ri, const RenderRequest& request, Scene& scene, RenderResult* result);

// A 12 x 10 picture of soft colour bands for background tests, written to `path`.
bool WriteBackgroundPicture(const std::string& path);

struct GoldenCase {
  const char* name;  // the file is <name>.png
  RenderRequest request;
};
// The golden cases; background files are named relative to `folder`, where
// WriteBackgroundPicture has put "tile.png".
std::vector<GoldenCase> GoldenCases(const std::string& folder);

}  // namespace testscenes
