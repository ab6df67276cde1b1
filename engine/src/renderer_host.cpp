/*
 * Drives the renderer plug-ins from loading to finished pixels. Load binds each module's functions
 * into a Plugin, and the first Prepare starts it and reads its descriptors. Render then works in a
 * fixed sequence: size, parameters, scene, render, buffers. The Plugin remembers its last size and
 * style, so ImageSize and the reset of shared parameters are sent only when these change.
 */
#include "renderer_host.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "engine_log.h"
#include "platform/modules.h"
#include "render_parameters.h"
#include "renderer_common/param_value.h"

namespace engine {
namespace {

constexpr int kBitsPerPixel = 32;
constexpr int kEmptyScene = -3;

// Entries the studio keeps as int 0/1 that a plug-in reads as a float.
struct FloatFlagEntry {
  EffectCode code;
  int entry;
};
constexpr FloatFlagEntry kFloatFlagEntries[] = {{EFFECT_BUMP, 7}};

// F is deduced from the slot, so the slot's declared signature must match the export. A missing
// export leaves the slot null.
template <typename F>
bool Bind(HMODULE module, F& slot, const char* name) {
  slot = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  return slot != nullptr;
}

// Stops at the first missing export and leaves the later slots unbound, so a plug-in that fails
// here must not be called.
bool BindAll(HMODULE module, RendererApi& api) {
  return Bind(module, api.riInitRenderer, "riInitRenderer") && Bind(module, api.riCloseRenderer, "riCloseRenderer") &&
         Bind(module, api.riGetRendererDesc, "riGetRendererDesc") && Bind(module, api.riGetStyleDesc, "riGetStyleDesc") &&
         Bind(module, api.riGetParameterDesc, "riGetParameterDesc") && Bind(module, api.riLoadScene, "riLoadScene") &&
         Bind(module, api.riRenderScene, "riRenderScene") && Bind(module, api.riSetParameter, "riSetParameter") &&
         Bind(module, api.riGetParameter, "riGetParameter") && Bind(module, api.riGetBuffer, "riGetBuffer");
}

// A name that fills all 32 bytes has no terminator, so the length is bounded.
std::string ParameterName(const char* name) { return std::string(name, strnlen(name, 32)); }

// The name of entry k of a style record (bytes 4..35 of its descriptor).
std::string EntryName(const ParameterEntry& entry) {
  const char* bytes = reinterpret_cast<const char*>(entry.descriptor) + 4;
  return std::string(bytes, strnlen(bytes, 31));
}

// Entry 7 of EFFECT_BUMP with value 1 is sent as BitsFromFloat(1.0f), because the int 1 read as
// float bits would be almost zero. Other entries pass unchanged.
int EntryValue(EffectCode code, int k, const ParameterEntry& entry) {
  for (const FloatFlagEntry& flag : kFloatFlagEntries) {
    if (flag.code == code && flag.entry == k) return BitsFromFloat(entry.value != 0 ? 1.0f : 0.0f);
  }
  return entry.value;
}

// B, G, R, A sums over each f x f block divided by f*f, truncated.
void BoxFilter(const uint8_t* src, int w, int h, int f, uint8_t* dst) {
  const int sw = w * f;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      unsigned sum[4] = {};
      for (int j = 0; j < f; ++j) {
        const uint8_t* row = src + (static_cast<size_t>(y * f + j) * sw + static_cast<size_t>(x) * f) * 4;
        for (int i = 0; i < f; ++i) {
          for (int c = 0; c < 4; ++c) sum[c] += row[i * 4 + c];
        }
      }
      uint8_t* out = dst + (static_cast<size_t>(y) * w + x) * 4;
      // With f = 2, samples 10, 11, 11 and 11 sum to 43 and give 10.
      for (int c = 0; c < 4; ++c) out[c] = static_cast<uint8_t>(sum[c] / static_cast<unsigned>(f * f));
    }
  }
}

// Mask bytes are joined bit by bit, not averaged, so a bit set in one sample survives: 0x01 and
// 0x04 give 0x05.
void OrMaskBlocks(const uint8_t* src, int w, int h, int f, uint8_t* dst) {
  const int sw = w * f;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t bits = 0;
      for (int j = 0; j < f; ++j) {
        for (int i = 0; i < f; ++i) bits |= src[static_cast<size_t>(y * f + j) * sw + static_cast<size_t>(x) * f + i];
      }
      dst[static_cast<size_t>(y) * w + x] = bits;
    }
  }
}

}  // namespace

// For 500 x 300 and a limit of 1600, level 2 needs 2000 and is dropped, while level 1 needs 1000
// and stays. Level 0 is returned without a size test.
int LimitAntiAlias(int requested, int width, int height, int maxSide) {
  int aa = std::clamp(requested, 0, 2);
  while (aa > 0) {
    const int f = SuperSampleFactorFor(aa);
    if (width * f <= maxSide && height * f <= maxSide) break;
    --aa;
  }
  return aa;
}

RendererHost::~RendererHost() { Close(); }

bool RendererHost::Load(const EngineSettings& settings) {
  // Unloads earlier modules first, so Load can be repeated; Plugin pointers obtained from Find
  // before this call become invalid.
  Close();
  settings_ = settings;
  bool all = true;
  for (const RendererEntry& entry : settings.renderers) {
    HMODULE module = LoadLibrary(entry.file.c_str());
    if (!module) {
      EngineLog("renderer %s cannot be loaded (error %lu)", entry.file.c_str(), static_cast<unsigned long>(GetLastError()));
      all = false;
      continue;
    }
    auto plugin = std::make_unique<Plugin>();
    plugin->id = entry.id;
    plugin->file = entry.file;
    plugin->module = module;
    if (!BindAll(module, plugin->api)) {
      EngineLog("renderer %s lacks a renderer function", entry.file.c_str());
      // This plug-in never reaches plugins_, so Close would not unload it.
      FreeLibrary(module);
      all = false;
      continue;
    }
    plugins_.push_back(std::move(plugin));
  }
  // lustre hands out its descriptors only after its first start.
  if (Plugin* lustre = Find(RENDERER_LUSTRE)) {
    // The 1 x 1 size only gets it started; a later Prepare sends the real size.
    if (!Prepare(*lustre, 1, 1)) all = false;
  }
  return all;
}

void RendererHost::Close() {
  for (auto& plugin : plugins_) {
    // The close function lies inside the module, so it has to run before FreeLibrary.
    if (plugin->started) plugin->api.riCloseRenderer();
    if (plugin->module) FreeLibrary(static_cast<HMODULE>(plugin->module));
  }
  plugins_.clear();
}

Plugin* RendererHost::Find(int id) {
  for (auto& plugin : plugins_) {
    if (plugin->id == id) return plugin.get();
  }
  return nullptr;
}

bool RendererHost::Start(Plugin& plugin, int width, int height) {
  const int started = plugin.id == RENDERER_LUSTRE ? plugin.api.riInitRenderer(0, width, kBitsPerPixel)
                                                   : plugin.api.riInitRenderer(width, height, kBitsPerPixel);
  if (!started) {
    EngineLog("renderer %s does not start", plugin.file.c_str());
    return false;
  }
  plugin.started = true;
  // 0 x 0 differs from any real size, so Prepare sends ImageSize after each start.
  plugin.width = plugin.height = 0;
  ReadDescriptors(plugin);
  return true;
}

void RendererHost::EnsureDescriptors(Plugin& plugin) {
  if (!plugin.described) ReadDescriptors(plugin);
}

void RendererHost::ReadDescriptors(Plugin& plugin) {
  // Set before the calls, so EnsureDescriptors does not repeat a failed read; Start still reads
  // again.
  plugin.described = true;
  PX_RENDERERDESC desc{};
  desc.size = sizeof desc;
  plugin.styles.clear();
  plugin.styleCount = plugin.api.riGetRendererDesc(&desc) ? std::clamp(desc.styleCount, 0, 0xFFFF) : 0;
  for (int s = 0; s < plugin.styleCount; ++s) {
    StyleDescriptors style;
    style.style.size = sizeof style.style;
    // A refused style stays in the list as a zeroed record without parameters, because styles is
    // indexed by style number.
    if (!plugin.api.riGetStyleDesc(s, &style.style)) style.style = PX_STYLEDESC{};
    const int count = std::clamp(style.style.parameterCount, 0, StyleRecord::kMaxEntries);
    for (int k = 0; k < count; ++k) {
      PX_PARAMETERDESC parameter{};
      parameter.size = sizeof parameter;
      if (!plugin.api.riGetParameterDesc(s, k, &parameter)) parameter = PX_PARAMETERDESC{};
      style.parameters.push_back(parameter);
    }
    plugin.styles.push_back(std::move(style));
  }
}

bool RendererHost::Prepare(Plugin& plugin, int width, int height) {
  if (!plugin.started && !Start(plugin, width, height)) return false;
  if (plugin.width != width || plugin.height != height) {
    // lastStyle is -1 until the first render, so style 0 is used then.
    plugin.api.riSetParameter(std::max(plugin.lastStyle, 0), "ImageSize", PackSize(width, height));
    plugin.width = width;
    plugin.height = height;
  }
  return true;
}

void RendererHost::ResetSharedParameters(Plugin& plugin, int style) {
  // The styles share one parameter block: what the new style does not list keeps the last
  // style's value unless it is put back to its default here.
  std::set<std::string> listed;
  if (style >= 0 && style < static_cast<int>(plugin.styles.size())) {
    for (const PX_PARAMETERDESC& p : plugin.styles[static_cast<size_t>(style)].parameters) listed.insert(ParameterName(p.name));
  }
  for (int t = 0; t < static_cast<int>(plugin.styles.size()); ++t) {
    if (t == style) continue;
    for (const PX_PARAMETERDESC& p : plugin.styles[static_cast<size_t>(t)].parameters) {
      const std::string name = ParameterName(p.name);
      // The insert fails both for names the new style lists and for names already reset. Where two
      // other styles share a name, the default of the lower-numbered one is sent.
      if (name.empty() || !listed.insert(name).second) continue;
      plugin.api.riSetParameter(t, name.c_str(), p.defaultValue);
    }
  }
}

void RendererHost::SendParameters(Plugin& plugin, const RenderJob& job) {
  const RendererApi& api = plugin.api;
  const int s = job.style;
  api.riSetParameter(s, "Style", s);
  // The defaults go out under other styles' numbers, so Style is sent again after them.
  if (s != plugin.lastStyle) {
    if (plugin.id == RENDERER_INKLINE) api.riSetParameter(s, "Reset", s);
    ResetSharedParameters(plugin, s);
    api.riSetParameter(s, "Style", s);
    plugin.lastStyle = s;
  }
  for (int i = 0; i < kRenderParameterCount; ++i) {
    const RenderParameter& p = kRenderParameters[i];
    if (p.inklineOnly && plugin.id != RENDERER_INKLINE) continue;
    api.riSetParameter(s, p.name, p.value(job));
  }
  const StyleRecord& style = job.desc->oSceneDesc.oStyle;
  const int count = std::clamp(style.parameterCount, 0, StyleRecord::kMaxEntries);
  // Sent after the fixed table, so an entry named like one of its rows has the last word.
  // EntryValue depends on the position k, so unnamed entries are skipped without renumbering the
  // rest.
  for (int k = 0; k < count; ++k) {
    const std::string name = EntryName(style.entries[k]);
    if (!name.empty()) api.riSetParameter(s, name.c_str(), EntryValue(style.effectCode, k, style.entries[k]));
  }
}

// Expects out.color and out.mask already sized and zeroed by Render. When a super-sampled read
// fails, its output stays zero.
void RendererHost::ReadBack(Plugin& plugin, const RenderJob& job, RenderPixels& out) {
  const int cw = job.contentWidth, ch = job.contentHeight;
  const int f = SuperSampleFactorFor(job.antiAlias);
  const RendererApi& api = plugin.api;
  if (f == 1) {
    api.riGetBuffer(PX_BUFFER_COLOR, out.color.data());
    api.riGetBuffer(PX_BUFFER_MASK, out.mask.data());
    return;
  }
  // Super-sampled frames: inkline hands them out on its raw reads, lustre on its plain ones.
  const uint32_t raw = plugin.id == RENDERER_INKLINE ? PX_BUFFER_RAW : 0;
  std::vector<uint8_t> color(static_cast<size_t>(cw) * f * ch * f * 4, 0);
  std::vector<uint8_t> mask(static_cast<size_t>(cw) * f * ch * f, 0);
  if (api.riGetBuffer(static_cast<int>(PX_BUFFER_COLOR | raw), color.data())) BoxFilter(color.data(), cw, ch, f, out.color.data());
  if (api.riGetBuffer(static_cast<int>(PX_BUFFER_MASK | raw), mask.data())) OrMaskBlocks(mask.data(), cw, ch, f, out.mask.data());
}

int RendererHost::Render(Plugin& plugin, const RenderJob& job, RenderPixels& out) {
  const int cw = job.contentWidth, ch = job.contentHeight;
  // Sized before anything can fail, so an early return still leaves zeroed, content-sized buffers.
  // out.shadow is not reset here, so haveShadow must be tested before using it.
  out.color.assign(static_cast<size_t>(cw) * ch * 4, 0);
  out.mask.assign(static_cast<size_t>(cw) * ch, 0);
  out.background.assign(static_cast<size_t>(cw) * ch * 4, 0);
  out.haveBackground = false;
  out.haveShadow = false;
  if (!Prepare(plugin, cw, ch)) return 0;
  SendParameters(plugin, job);

  const int loaded = plugin.api.riLoadScene(job.scene);
  // Zero or less ends the render before any read-back. Of these codes only -3 is passed on; the
  // others become 0.
  if (loaded <= 0) return loaded == kEmptyScene ? kEmptyScene : 0;
  const int result = plugin.api.riRenderScene(job.scene) ? 1 : 0;
  if (result == 1) ReadBack(plugin, job, out);
  if (result == 1 && (job.desc->oSceneDesc.iShadowLights & 0xF)) {
    out.shadow.assign(static_cast<size_t>(cw) * ch * 4, 0);
    out.haveShadow = plugin.api.riGetBuffer(PX_BUFFER_SHADOW, out.shadow.data()) != 0;
  }

  // The background alone, at canvas size, which a render composes even when its style
  // fails; the content window is taken from it.
  const int w = job.canvasWidth, h = job.canvasHeight;
  std::vector<uint8_t>& canvas = backgroundCanvas_;
  canvas.assign(static_cast<size_t>(w) * h * 4, 0);
  if (plugin.api.riGetBuffer(PX_BUFFER_BACKGROUND, canvas.data())) {
    for (int y = 0; y < ch; ++y) {
      // The content window may reach past the canvas, and such pixels stay 0: with x0 = -10 the
      // first ten columns are skipped.
      const int sy = job.y0 + y;
      if (sy < 0 || sy >= h) continue;
      for (int x = 0; x < cw; ++x) {
        const int sx = job.x0 + x;
        if (sx < 0 || sx >= w) continue;
        std::memcpy(&out.background[(static_cast<size_t>(y) * cw + x) * 4], &canvas[(static_cast<size_t>(sy) * w + sx) * 4], 4);
      }
    }
    out.haveBackground = true;
  }
  return result;
}

}  // namespace engine
