/*
 * Turns a request record into a picture in the caller's buffer and, when asked, into an output
 * file. Generate and Drag check the record, work on a cleaned copy and go through RenderFrame,
 * which resolves the model, poses it, renders it with the effect's plugin and places the result in
 * the canvas. EngineState carries models, the last text, the posed scene and the last output frame
 * between calls, so the order of clears, lookups and stores matters. Once the record is accepted
 * for rendering, a failed frame still shows the background.
 */
#include "generate.h"

#include <cstring>

#include "axes.h"
#include "background.h"
#include "compose.h"
#include "engine_log.h"
#include "engine_state.h"
#include "file_bytes.h"
#include "load_mode.h"
#include "materials.h"
#include "model_queries.h"
#include "output_pixels.h"
#include "output_request.h"
#include "record_checks.h"
#include "scene_builder.h"
#include "scx_format.h"
#include "style_info.h"

namespace engine {
namespace {

// One of these bits is enough to make a call a thumbnail, which leaves the kept text, the live
// model and the scene cache as they were.
constexpr int32_t kThumbnailBits =
    RENDER_MATERIAL_THUMBNAIL | RENDER_LIGHT_THUMBNAIL | RENDER_THUMBNAIL | RENDER_LIBRARY_THUMBNAIL;
// Either bit turns anti-aliasing off in RenderContent; RENDER_QUICK_TEXT also lets ResolveText
// reuse a text built for another request.
constexpr int32_t kQuickBits = RENDER_QUICK_MODEL | RENDER_QUICK_TEXT;

// A null model with ok true is an empty scene and counts as success; a null model with ok false is
// a failed load or text build.
struct ResolvedModel {
  std::shared_ptr<const PreparedModel> model;  // null: nothing to draw
  bool ok = true;
};

// The stamp is part of the key, so a template rewritten under the same path no longer matches the
// kept text.
std::string TextKey(const char* templatePath, const TextMeshRequest& request) {
  const std::vector<uint8_t> bytes = TextKeyBytes(request);
  return ModelKey(templatePath) + '\n' + std::to_string(FileStamp(templatePath)) + '\n' +
         std::string(bytes.begin(), bytes.end());
}

// A thumbnail builds its text afresh and does not store it. A quick render takes whatever text is
// kept, even under another key, and leaves textKey alone, so the next full render still sees the
// mismatch and rebuilds.
ResolvedModel ResolveText(EngineState& st, const ImageDesc& desc, const PreparedModel& textTemplate, bool thumbnail) {
  const SceneDesc& s = desc.oSceneDesc;
  const TextMeshRequest& request = desc.oTextMesh;
  const std::string key = TextKey(s.szModelPath, request);
  const bool quick = (s.iRenderFlags & RENDER_QUICK_TEXT) != 0;
  // A quick render may be showing the text of an earlier request, so it does not write the model
  // file.
  const bool writeModel = (request.kind & TEXTMESH_KIND_WRITE_MODEL) && request.modelPath[0] && !quick;
  if (!thumbnail && st.textModel && (key == st.textKey || quick)) {
    // The model file is asked for even when the built model is reused; once there it is
    // not rewritten on every render.
    if (writeModel && FileStamp(request.modelPath) == 0 && !WriteScxFile(request.modelPath, st.textModel->model)) {
      EngineLog("the text model cannot be written to %s", request.modelPath);
    }
    return {st.textModel, true};
  }
  Model built;
  if (!st.text.Build(request, textTemplate.model, built)) {
    EngineLog("the text model cannot be built");
    return {nullptr, false};
  }
  // An empty text is logged but is no failure: it goes on as a model without triangles, for which
  // RenderContent shows the background and returns 1.
  if (built.meshes.empty()) EngineLog("the text is empty");
  std::shared_ptr<PreparedModel> prepared = PrepareModel(std::move(built), false);
  prepared->path = s.szModelPath;
  if (writeModel) {
    if (!WriteScxFile(request.modelPath, prepared->model)) EngineLog("the text model cannot be written to %s", request.modelPath);
  }
  if (!thumbnail) {
    st.textKey = key;
    st.textModel = prepared;
  }
  return {prepared, true};
}

ResolvedModel ResolveModel(EngineState& st, const ImageDesc& desc, bool thumbnail) {
  const SceneDesc& s = desc.oSceneDesc;
  if (!s.szModelPath[0]) return {};
  std::string error;
  std::shared_ptr<const PreparedModel> model = st.models.Get(s.szModelPath, desc.oAnmDesc.i3dsOptions, thumbnail, error);
  if (!model) {
    EngineLog("model %s cannot be loaded: %s", s.szModelPath, error.c_str());
    return {nullptr, false};
  }
  // A model with text data is only the template here; what gets drawn is the text built from it.
  if (model->model.text) return ResolveText(st, desc, *model, thumbnail);
  return {model, true};
}

// The content shows the background alone.
void BackgroundOnly(const ImageDesc& desc, const RenderPixels* pixels, std::vector<uint8_t>& content) {
  const SceneDesc& s = desc.oSceneDesc;
  if (pixels && pixels->haveBackground) {
    content = pixels->background;
    for (size_t i = 3; i < content.size(); i += 4) content[i] = 0;
    return;
  }
  DrawBackground(s, s.iRenderWidth, s.iRenderHeight, content);
}

// 1 rendered (also an empty scene), 0 failed; `content` holds what is shown either way.
int RenderContent(EngineState& st, const ImageDesc& desc, const PreparedModel* model, const Pose& pose, bool thumbnail,
                  std::vector<uint8_t>& content) {
  const SceneDesc& s = desc.oSceneDesc;
  // Tested before the renderer lookup, so an empty scene succeeds even when no plugin handles the
  // effect code.
  if (!model || model->model.TriangleCount() == 0) {
    BackgroundOnly(desc, nullptr, content);
    return 1;
  }
  const EffectCode code = s.oStyle.effectCode;
  Plugin* plugin = st.host.Find(EffectRenderer(code));
  if (!plugin) {
    EngineLog("no renderer for effect 0x%x", static_cast<unsigned>(code));
    BackgroundOnly(desc, nullptr, content);
    return 0;
  }
  // The style check below reads plugin->styles, so the descriptors have to be in place first.
  st.host.EnsureDescriptors(*plugin);
  if (EffectStyle(code) >= static_cast<int>(plugin->styles.size())) {
    EngineLog("effect 0x%x is not a style of %s", static_cast<unsigned>(code), plugin->file.c_str());
    BackgroundOnly(desc, nullptr, content);
    return 0;
  }
  SceneRequest request;
  request.desc = &desc;
  request.model = model;
  request.pose = &pose;
  request.materialThumbnail = (s.iRenderFlags & RENDER_MATERIAL_THUMBNAIL) != 0;
  request.ambient = st.settings.ambient;
  request.textureSize = st.settings.textureSize;
  request.textures = &st.textures;
  // Without the cache a thumbnail cannot displace the posed scene kept for the live model.
  request.cache = thumbnail ? nullptr : &st.scene;
  st.textures.Trim();
  BuiltScene built;
  BuildScene(request, built);

  RenderJob job;
  job.desc = &desc;
  job.style = EffectStyle(code);
  job.contentWidth = s.iRenderWidth;
  job.contentHeight = s.iRenderHeight;
  job.canvasWidth = s.iWidth;
  job.canvasHeight = s.iHeight;
  job.x0 = s.iOffsetX;
  job.y0 = s.iOffsetY;
  const int requested = (s.iRenderFlags & kQuickBits) ? 0 : s.iAntiAlias;
  job.antiAlias = LimitAntiAlias(requested, s.iRenderWidth, s.iRenderHeight, st.settings.maxSuperSampledSide);
  job.shadowPlaneZ = built.shadowPlaneZ;
  job.scene = &built.scene;

  RenderPixels& pixels = st.pixels;
  const int result = st.host.Render(*plugin, job, pixels);
  if (result == 1) {
    ComposeContent(desc, pixels, true, s.iRenderWidth, s.iRenderHeight, st.settings.glowOpacity, content);
    return 1;
  }
  // A failed render may still have delivered its background in `pixels`; BackgroundOnly uses that
  // one if present and otherwise draws it anew.
  BackgroundOnly(desc, &pixels, content);
  if (result == -3) return 1;  // nothing to draw is no failure
  EngineLog("effect 0x%x did not render", static_cast<unsigned>(code));
  return 0;
}

// What a frame's render tells the caller besides its pixels.
struct FrameFacts {
  uint32_t frames = 0;  // of the player: the template's, else the model's
  Vec3 origin;          // world position of the posed object origin
  bool templateLattice = false;  // the template of szAnimPath bends the model
};

// The animation of the record's frame over the model (null: only the template's lights move).
Pose FramePose(EngineState& st, const ImageDesc& desc, const PreparedModel* model, FrameFacts& facts) {
  const AnmDesc& a = desc.oAnmDesc;
  // The request below holds a raw pointer, so this shared pointer has to live until PoseAt has
  // returned.
  std::shared_ptr<const Model> animation = st.animations.Get(a.szAnimPath);
  PoseRequest request;
  request.model = model;
  request.animation = animation.get();
  request.playerFrames = PlayerFrames(model, a.szAnimPath[0] != 0, animation.get());
  request.frame = a.iCurrentFrame;
  request.repeatMode = a.iAnimType;
  request.startFactor = a.fStartFactor;
  Pose pose = PoseAt(request);
  facts.frames = request.playerFrames;
  facts.templateLattice = animation && animation->lattice;
  // The pose's root goes into the transform, so the origin follows the root motion. This replaces
  // the unposed origin RenderFrame set beforehand.
  facts.origin = ObjectTransform(desc, false, pose.root).Point({0, 0, 0});
  return pose;
}

// Renders the record's scene into the canvas; 1 rendered, 0 failed (the canvas then shows
// the background).
// `shown` gets the model drawn (null for none).
int RenderFrame(EngineState& st, const ImageDesc& desc, bool thumbnail, uint8_t* canvas, FrameFacts& facts,
                std::shared_ptr<const PreparedModel>* shown = nullptr) {
  const SceneDesc& s = desc.oSceneDesc;
  const int32_t flags = s.iRenderFlags;
  std::vector<uint8_t> content;
  int result = 1;
  facts = FrameFacts{};
  facts.origin = ObjectTransform(desc, false).Point({0, 0, 0});
  // Clearing the live scene drops the loaded data and shows the background without resolving a
  // model, so `shown` is not assigned and the result stays 1. In a thumbnail the same flag drops
  // just the model it names, which is then loaded again.
  if ((flags & RENDER_CLEAR) && !thumbnail) {
    DropLoadedData(st);
    DrawBackground(s, s.iRenderWidth, s.iRenderHeight, content);
  } else {
    if ((flags & RENDER_CLEAR) && s.szModelPath[0]) st.models.Drop(s.szModelPath);
    // Emptied before the scene is built, so no texture held from an earlier render is reused.
    if (flags & (RENDER_MATERIAL | RENDER_APPLYING_LOADED)) st.textures.Clear();
    const ResolvedModel resolved = ResolveModel(st, desc, thumbnail);
    // Taken even when the model failed to resolve, so that `facts` still carries a frame count and
    // an origin for the caller's record.
    const Pose pose = FramePose(st, desc, resolved.model.get(), facts);
    if (!resolved.ok) {
      BackgroundOnly(desc, nullptr, content);
      result = 0;
    } else {
      result = RenderContent(st, desc, resolved.model.get(), pose, thumbnail, content);
    }
    if (shown) *shown = resolved.model;
    // After a failed load or a thumbnail the live fields keep their earlier values. An empty model
    // path does count as resolved and sets st.live to null.
    if (!thumbnail && resolved.ok) {
      st.live = resolved.model;
      st.liveIsText = resolved.model && resolved.model->model.text.has_value();
      st.liveTemplateLattice = facts.templateLattice;
      // Starts false on each live render; one of the two parts with a material other than its own
      // is enough to set it.
      st.liveMaterialOnPart = false;
      for (uint32_t part : {PART_FACE, PART_SIDES}) {
        if (MaterialFor(desc, part, false, false) != MaterialSource::Own) st.liveMaterialOnPart = true;
      }
    }
  }
  // Runs on every path, failures included, so the canvas gets a picture whatever the result. The
  // content has the render size and lands at the offset within the larger or equal or smaller
  // canvas.
  PlaceInCanvas(content, s.iRenderWidth, s.iRenderHeight, s.iOffsetX, s.iOffsetY, s.iWidth, s.iHeight, canvas);
  return result;
}

// A record a render can fill: its canvas and output buffer.
bool CheckRenderTarget(const ImageDesc& target) {
  const char* reason = "";
  // The canvas sizes are checked first because CheckBuffer measures the buffer against them.
  if (!CheckCanvas(target.oSceneDesc, reason)) {
    EngineLog("record refused: %s", reason);
    return false;
  }
  if (!CheckBuffer(target.oSceneDesc.pOutBuffer.handle, target.oSceneDesc)) {
    EngineLog("record refused: the output buffer is missing or smaller than the canvas");
    return false;
  }
  return true;
}

// At the posed origin: the root motion of the animation moves the axes with the object.
void WriteAxes(const ImageDesc& desc, const FrameFacts& facts, ImageDesc& target) {
  ComputeAxes(MakeView(desc.oSceneDesc), facts.origin, target.oSceneDesc.aiAxisPoints);
}

// A record the studio or a project file handed over, with its sizes and versions checked.
bool AcceptRecord(const ImageDesc* target) {
  if (!target) return false;
  const char* reason = "";
  if (CheckRecordShape(*target, reason)) return true;
  EngineLog("record refused: %s", reason);
  return false;
}

}  // namespace

int Generate(ImageDesc* target) {
  EngineState& st = State();
  if (!AcceptRecord(target)) return 0;
  // A load returns before CheckRenderTarget, so it does not need a canvas or an output buffer in
  // the record.
  if (target->oSceneDesc.iRenderFlags & RENDER_LOAD) return LoadIntoRecord(*target);
  if (!CheckRenderTarget(*target)) return 0;
  const uint32_t buffer = target->oSceneDesc.pOutBuffer.handle;

  // Cleaning the values and stepping through output frames change this copy alone; the results go
  // back to the caller through `target` at the end.
  RecordCopy copy(*target);
  ImageDesc& desc = copy.get();
  SanitiseRecord(desc);
  SceneDesc& s = desc.oSceneDesc;
  const bool thumbnail = (s.iRenderFlags & kThumbnailBits) != 0;
  auto* canvas = static_cast<uint8_t*>(Ptr32Get(buffer));
  // An output marked unchanged since the last one takes that one's frame.
  const bool output = WantsOutput(desc);
  const int32_t outputFlags = desc.oOutputDesc.iOutputFlags;
  // OUTPUT_RENDER wins over OUTPUT_UNCHANGED: with both set the frame is rendered anew.
  const bool unchanged = output && (outputFlags & OUTPUT_UNCHANGED) && !(outputFlags & OUTPUT_RENDER);
  FrameFacts facts;
  KeptFrame kept;
  int result = 1;
  if (unchanged && st.lastOutput.Take(desc, canvas, kept)) {
    facts.frames = kept.frames;
    facts.origin = kept.origin;
  } else {
    result = RenderFrame(st, desc, thumbnail, canvas, facts, &kept.model);
    kept.frames = facts.frames;
    kept.origin = facts.origin;
    // Kept before ProduceOutput runs, because its callback draws other frames into the same
    // canvas. A failed frame is not kept, so a later unchanged output cannot pick it up.
    if (output && result == 1) st.lastOutput.Keep(desc, canvas, kept);
  }
  // Copied out because job.render passes `facts` to RenderFrame again, which resets it.
  const uint32_t frames = facts.frames;
  const std::shared_ptr<const PreparedModel>& shown = kept.model;

  // The export panels' preview of the file.
  const uint32_t version = s.pOutBuffer2.handle;
  if ((s.iRenderFlags & RENDER_OUTPUT_PREVIEW) && !thumbnail) {
    // Made here, while the canvas still holds the requested frame. A bad preview buffer is logged
    // and does not change the result.
    if (CheckBuffer(version, s)) MakeOutputVersion(desc, canvas, static_cast<uint8_t*>(Ptr32Get(version)));
    else EngineLog("the output preview buffer is missing or smaller than the canvas");
  }

  long written = 0;
  if (output) {
    OutputJob job;
    job.desc = &desc;
    job.canvas = canvas;
    job.playerFrames = static_cast<int>(frames);
    job.model = shown.get();
    // Each call sets the frame number in the copied record and overwrites the canvas that
    // job.canvas points to, so a frame has to be used before the next is asked for. The captures
    // are references to locals and are valid only until Generate returns.
    job.render = [&](int engineFrame) {
      desc.oAnmDesc.iCurrentFrame = engineFrame;
      return RenderFrame(st, desc, thumbnail, canvas, facts) == 1;
    };
    if (!ProduceOutput(job, written)) result = 0;
  }

  WriteAxes(desc, facts, *target);
  target->oAnmDesc.iEngineFrame = static_cast<int32_t>(frames);
  target->oOutputDesc.iOutputBytes = static_cast<int32_t>(written);
  return result;
}

int Drag(ImageDesc* target) {
  EngineState& st = State();
  if (!AcceptRecord(target)) return 0;
  if (!CheckRenderTarget(*target)) return 0;
  RecordCopy copy(*target);
  ImageDesc& desc = copy.get();
  SanitiseRecord(desc);
  SceneDesc& s = desc.oSceneDesc;
  // A quick picture while the object moves: the drag style without the costly passes.
  if (!st.settings.dragSameStyle && s.oStyle.effectCode != static_cast<EffectCode>(st.settings.dragStyle)) {
    StyleRecord style;
    // Filled into a local record first, so that a failure leaves the record's own style whole.
    if (FillStyleRecord(st.host, static_cast<EffectCode>(st.settings.dragStyle), style)) s.oStyle = style;
    else EngineLog("drag style 0x%x is not available: the record's style is used", static_cast<unsigned>(st.settings.dragStyle));
  }
  s.iAntiAlias = 0;
  // Clears bits 0 to 3 and keeps the others: 0x15 becomes 0x10.
  s.iShadowLights &= ~0xF;
  s.iGlowOn = 0;
  desc.oImageProcDesc.iFlags = 0;
  desc.oOutputDesc.iOutputFlags = 0;
  // RENDER_LIGHTS_CHANGED alone is carried over, so a load, clear or thumbnail bit in the caller's
  // flags has no effect on a drag.
  s.iRenderFlags = RENDER_NORMAL | (s.iRenderFlags & RENDER_LIGHTS_CHANGED);
  FrameFacts facts;
  RenderFrame(st, desc, false, static_cast<uint8_t*>(Ptr32Get(s.pOutBuffer.handle)), facts);
  WriteAxes(desc, facts, *target);
  // Returned whatever RenderFrame reports; if it failed, the canvas shows the background.
  return 32;
}

// The loaded models and the kept text stay, so the next render has to build its scene again but
// need not reload them.
void ReleaseDrag() { State().scene = SceneCache{}; }

}  // namespace engine
