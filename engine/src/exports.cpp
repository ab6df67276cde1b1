// The engine's exports: argument checks, then the engine's own functions.
#include <cstring>

#include "engine/pictor2.h"
#include "engine_log.h"
#include "engine_state.h"
#include "generate.h"
#include "imaging/image.h"
#include "model_cache.h"
#include "model_queries.h"
#include "scx_format.h"
#include "style_info.h"

#define PICTOR2_EXPORT extern "C" __attribute__((visibility("default")))

using namespace engine;

namespace {

constexpr char kSettingsFile[] = ".\\px.ini";

}  // namespace

PICTOR2_EXPORT int Pictor2Initialize(void) {
  EngineState& st = State();
  if (st.initialised) return 1;
  imaging::Initialize();
  bool ok = ReadEngineSettings(kSettingsFile, st.settings);
  if (!ok) EngineLog("px.ini is missing: the default renderers and settings apply");
  ok = st.host.Load(st.settings) && ok;
  ok = st.text.Load() && ok;
  st.initialised = true;
  return ok ? 1 : 0;
}

PICTOR2_EXPORT int Pictor2Shutdown(void) {
  EngineState& st = State();
  DropLoadedData(st);
  st.host.Close();
  st.text.Unload();
  st.initialised = false;
  return 1;
}

PICTOR2_EXPORT int GenerateImage2(ImageDesc* desc) { return Generate(desc); }

PICTOR2_EXPORT int GetStyleInfo2(EffectCode code, ImageDesc* desc, int mode) {
  if (!desc || (mode != 0 && mode != 1)) return 0;
  StyleRecord style;
  if (!FillStyleRecord(State().host, code, style)) {
    EngineLog("no style information for effect 0x%x", static_cast<unsigned>(code));
    return 0;
  }
  desc->oSceneDesc.oStyle = style;
  return 1;
}

PICTOR2_EXPORT int GetFrameCount2(const char* path) { return FileFrameCount(path); }

PICTOR2_EXPORT int HasAnimationTypeCntFile(const char* path, int type) {
  return FileHasAnimationType(path, type) ? 1 : 0;
}

PICTOR2_EXPORT int HasFFDRoot(void) {
  const EngineState& st = State();
  // A text animation applied as a template bends the live text as its own lattice would.
  return (st.live && st.live->model.lattice) || st.liveTemplateLattice ? 1 : 0;
}

PICTOR2_EXPORT int IsValidModel(const char* path) { return IsUsableModel(path) ? 1 : 0; }

PICTOR2_EXPORT int SetCurrentModel(const char* path) {
  if (!path) return 0;
  State().models.RenameLive(path);
  return 1;
}

PICTOR2_EXPORT int FontivaSetMaterial(void) {
  EngineState& st = State();
  // A studio material shows on a text model when the scene material or the second material
  // names one of its parts.
  if (!st.liveIsText || !st.live || (st.live->model.animTypes & 4)) return 0;
  return st.liveMaterialOnPart ? 1 : 0;
}

PICTOR2_EXPORT int GetFirstPrimitiveMaterial(MaterialRecord* material) {
  EngineState& st = State();
  if (!material || !st.live) return 0;
  const Model& model = st.live->model;
  const ModelMaterial* own = nullptr;
  for (const ModelNode& node : model.nodes) {
    for (uint32_t mesh : node.meshes) {
      if (model.meshes[mesh].indices.empty()) continue;
      const uint32_t index = model.meshes[mesh].material;
      if (index < model.materials.size()) own = &model.materials[index];
      break;
    }
    if (own) break;
  }
  if (!own) return 0;
  const MaterialRecord& m = own->record;
  std::memcpy(material->fColor, m.fColor, sizeof m.fColor);
  material->fSpecular = m.fSpecular;
  material->fGloss = m.fGloss;
  material->fOpacity = m.fOpacity;
  std::memcpy(material->szTexturePath, m.szTexturePath, sizeof m.szTexturePath);
  std::memcpy(material->szBumpPath, m.szBumpPath, sizeof m.szBumpPath);
  std::memcpy(material->szOpacityMapPath, m.szOpacityMapPath, sizeof m.szOpacityMapPath);
  return 1;
}

PICTOR2_EXPORT int CleanOriginalData(void) {
  DropLoadedData(State());
  return 1;
}

PICTOR2_EXPORT int PT2Drag(ImageDesc* desc, HWND window) {
  (void)window;  // the picture goes to the record's buffer
  return Drag(desc);
}

PICTOR2_EXPORT int ReleaseDirectXRender(void) {
  ReleaseDrag();
  return 1;
}
