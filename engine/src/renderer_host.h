// The renderer plug-ins: loading, one start each, the parameters of a render in their fixed
// order, the scene, and the read-back into engine-owned buffers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "px_ini.h"
#include "records/image_desc.h"
#include "renderer_common/px_records.h"
#include "renderer_common/renderer_exports.h"

namespace engine {

enum : int { RENDERER_INKLINE = 1, RENDERER_LUSTRE = 2 };

using RendererApi = RendererExports;

struct StyleDescriptors {
  PX_STYLEDESC style{};
  std::vector<PX_PARAMETERDESC> parameters;
};

struct Plugin {
  int id = 0;
  std::string file;
  void* module = nullptr;
  RendererApi api;
  bool started = false;
  int width = 0, height = 0;  // the size of the last "ImageSize"
  int lastStyle = -1;
  int styleCount = 0;
  bool described = false;
  std::vector<StyleDescriptors> styles;
};

// What one render needs besides the scene.
struct RenderJob {
  const ImageDesc* desc = nullptr;
  int style = 0;
  int contentWidth = 0, contentHeight = 0;
  int canvasWidth = 0, canvasHeight = 0;
  int x0 = 0, y0 = 0;
  int antiAlias = 0;  // already lowered for the size limit
  float shadowPlaneZ = 0;
  PX_SCENE* scene = nullptr;
};

// Content-sized read-backs: BGRA colour, mask bytes, BGRA background alone, BGRA shadow
// layer (background with the shadow, when shadows are on).
struct RenderPixels {
  std::vector<uint8_t> color, mask, background, shadow;
  bool haveBackground = false;
  bool haveShadow = false;
};

class RendererHost {
 public:
  ~RendererHost();
  // Loads every plug-in of the settings and starts lustre once so its descriptors exist.
  // false when any of them fails; the others stay usable.
  bool Load(const EngineSettings& settings);
  // riCloseRenderer on every started plug-in, then unload.
  void Close();

  Plugin* Find(int id);
  // Starts the plug-in at the size on first use and reads its descriptors; sends
  // "ImageSize" after a start and whenever the size changes.
  bool Prepare(Plugin& plugin, int width, int height);
  // Parameters, scene, render and read-back. 1 rendered; 0 failed (the background read is
  // still tried); -3 the plug-in found nothing to draw.
  int Render(Plugin& plugin, const RenderJob& job, RenderPixels& out);

  const EngineSettings& settings() const { return settings_; }
  // Reads the plug-in's style and parameter descriptors once.
  void EnsureDescriptors(Plugin& plugin);

 private:
  bool Start(Plugin& plugin, int width, int height);
  void ReadDescriptors(Plugin& plugin);
  void SendParameters(Plugin& plugin, const RenderJob& job);
  void ResetSharedParameters(Plugin& plugin, int style);
  void ReadBack(Plugin& plugin, const RenderJob& job, RenderPixels& out);

  EngineSettings settings_;
  std::vector<std::unique_ptr<Plugin>> plugins_;
  std::vector<uint8_t> backgroundCanvas_;  // kept between renders: no fresh pages each time
};

// The largest "AntiAlias" (0, 1 = 2x, 2 = 4x) not above `requested` whose super-sampled
// sides stay within `maxSide`.
int LimitAntiAlias(int requested, int width, int height, int maxSide);

}  // namespace engine
