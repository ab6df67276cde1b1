#include "pipeline_steps.h"

#include <initializer_list>
#include <vector>

#include "background.h"
#include "buffer_readback.h"
#include "inkline_params.h"
#include "parameter_file.h"
#include "renderer_common/work_frames.h"
#include "scene_textures.h"
#include "shaded_draw.h"
#include "vq/vq.h"

namespace {

constexpr int kInkStyle = 7;
constexpr int kNoPass = -1;

bool ShadowsOn() { return g_params.shadowMode != 0; }
bool GlowOn() { return g_params.glowMode != 0; }

ShadowPassInputs ShadowInputs(const PipelineFrame& f) {
  return {&f.scene, g_params.shadowMode, f.blur, g_params.antiAlias, f.backgroundInUse};
}

void SetStates(int specular, int shadeMode) {
  vqSetRenderState(VQRS_SPECULAR, specular);
  vqSetRenderState(VQRS_SHADEMODE, shadeMode);
}

bool Draw(PipelineFrame& f) {
  PX_SCENE& s = f.scene;
  return DrawShaded(s.primitives, s.primitiveCount, s.lights, s.lightCount, s.ambientColor, s.imageCount,
                    s.primitiveImage, f.style) != 0;
}

bool DrawBands(PipelineFrame& f) {
  PX_SCENE& s = f.scene;
  return DrawShaded(ToonBandLists, kToonBandCount, s.lights, s.lightCount, s.ambientColor, s.imageCount,
                    s.primitiveImage, f.style) != 0;
}

bool Background(PipelineFrame& f) {
  if (f.backgroundInUse) CopyBackgroundWindow(nullptr, g_renderer.width, g_renderer.height, g_params.antiAlias != 0);
  return true;
}

bool ShadowGeometry(PipelineFrame& f) {
  if (ShadowsOn()) ShadowGeometryPass(ShadowInputs(f));
  return true;
}

bool ShadowComposite(PipelineFrame& f) {
  if (ShadowsOn()) ShadowCompositePass(ShadowInputs(f));
  return true;
}

bool Glow(PipelineFrame& f) {
  if (GlowOn()) GlowPass(&f.scene.camera, f.style);
  return true;
}

bool Marks(PipelineFrame& f, int shadowFlag) {
  PX_SCENE& s = f.scene;
  DrawMarks(s.primitives, s.primitiveCount, s.lights, s.lightCount, &s.camera, shadowFlag);
  return true;
}

bool ViewClones(PipelineFrame& f) {
  PrepareViewClones(f.scene.geometry, f.scene.geometryCount, &f.scene.camera);
  return true;
}

// The wire style's solid pre-pass keeps the object's depth for the glow.
bool WireGlowPrePass(PipelineFrame& f) {
  if (!GlowOn()) return true;
  vqSetRenderState(VQRS_SHADEMODE, VQ_SHADE_FLAT);
  if (!Draw(f)) return false;
  GetBuffer(PX_BUFFER_DEPTH, g_pDepthFrame);
  vqClear(VQ_CLEAR_COLOR | VQ_CLEAR_DEPTH);
  return true;
}

bool WireGlowFinish(PipelineFrame& f) {
  if (!GlowOn()) return true;
  vqWriteBuffer(VQ_DEPTHBUFFER, g_pDepthFrame, VQ_FORMAT_RAW32);
  GlowPass(&f.scene.camera, f.style);
  return true;
}

struct StepDef {
  int needs;  // a Pass, or kNoPass
  bool (*run)(PipelineFrame&);
};

constexpr int Needs(Pass p) { return static_cast<int>(p); }

// Every step of every family, named by what it does.
const StepDef kViewClones = {Needs(Pass::kViewClones), ViewClones};
const StepDef kShadowGeometry = {kNoPass, ShadowGeometry};
const StepDef kBackground = {kNoPass, Background};
const StepDef kBackgroundIfInk = {kNoPass, [](PipelineFrame& f) { return f.style != kInkStyle || Background(f); }};
const StepDef kClearUnlessInk = {kNoPass, [](PipelineFrame& f) {
                                   if (f.style == kInkStyle) return true;
                                   vqClear(VQ_CLEAR_COLOR);
                                   return Background(f);
                                 }};
const StepDef kFlatUnlit = {kNoPass, [](PipelineFrame&) { SetStates(0, VQ_SHADE_FLAT); return true; }};
const StepDef kSmoothLit = {kNoPass, [](PipelineFrame&) { SetStates(1, VQ_SHADE_GOURAUD); return true; }};
const StepDef kSmoothUnlit = {kNoPass, [](PipelineFrame&) { SetStates(0, VQ_SHADE_GOURAUD); return true; }};
const StepDef kCartoonStates = {kNoPass, [](PipelineFrame& f) {
                                  const bool ownSpecular = f.style == 11 || f.style == 13;
                                  SetStates(ownSpecular ? g_params.param26 : 0,
                                            f.style == 12 ? VQ_SHADE_FLAT : VQ_SHADE_GOURAUD);
                                  return true;
                                }};
const StepDef kDraw = {kNoPass, Draw};
const StepDef kShadowComposite = {kNoPass, ShadowComposite};
const StepDef kFeatureEdges = {Needs(Pass::kFeatureEdges), [](PipelineFrame& f) {
                                 DrawFeatureEdges(&f.scene.camera);
                                 return true;
                               }};
const StepDef kGlow = {kNoPass, Glow};
const StepDef kGlowAlways = {kNoPass, [](PipelineFrame& f) { GlowPass(&f.scene.camera, f.style); return true; }};
const StepDef kCharcoalMarks = {Needs(Pass::kMarks), [](PipelineFrame& f) {
                                  if (ShadowsOn()) ShadowComposite(f);
                                  return Marks(f, ShadowsOn() ? 1 : 0);
                                }};
const StepDef kMarkFinish = {Needs(Pass::kMarks), [](PipelineFrame& f) {
                               if (ShadowsOn()) ShadowComposite(f);
                               Glow(f);
                               return Marks(f, ShadowsOn() ? 1 : 0);
                             }};
const StepDef kTwoTone = {Needs(Pass::kTwoTone), [](PipelineFrame& f) {
                            PX_SCENE& s = f.scene;
                            ShadeTwoTone(s.primitives, s.primitiveCount, s.lights, s.lightCount);
                            return true;
                          }};
const StepDef kReplaceTexels = {kNoPass, [](PipelineFrame&) {
                                  vqSetRenderState(VQRS_TEXTUREBLEND, VQ_TEXBLEND_REPLACE);
                                  return true;
                                }};
const StepDef kToonBands = {Needs(Pass::kToonBands), [](PipelineFrame& f) {
                              PX_SCENE& s = f.scene;
                              BuildToonBands(s.primitives, s.primitiveCount, s.lights, &s.camera);
                              return true;
                            }};
const StepDef kDrawBands = {kNoPass, DrawBands};
// Without shadow and glow the preview keeps the object depth for the read-back.
const StepDef kPreviewDepth = {kNoPass, [](PipelineFrame&) {
                                 if (!ShadowsOn() && !GlowOn()) vqReadBuffer(VQ_DEPTHBUFFER, g_pDepthFrame, VQ_FORMAT_RAW32);
                                 return true;
                               }};
const StepDef kWirePrePass = {kNoPass, WireGlowPrePass};
const StepDef kWireFill = {kNoPass, [](PipelineFrame&) { vqSetRenderState(VQRS_FILLMODE, VQ_FILL_WIREFRAME); return true; }};
const StepDef kWireGlow = {kNoPass, WireGlowFinish};

using Sequence = std::vector<const StepDef*>;

const Sequence kOutline = {&kViewClones,     &kShadowGeometry,  &kBackgroundIfInk, &kFlatUnlit, &kDraw,
                           &kClearUnlessInk, &kShadowComposite, &kFeatureEdges,    &kGlow};
const Sequence kCharcoal = {&kViewClones, &kShadowGeometry, &kBackground,     &kSmoothLit,
                            &kDraw,       &kFeatureEdges,   &kCharcoalMarks,  &kGlow};
const Sequence kMark = {&kShadowGeometry, &kBackground, &kSmoothLit, &kDraw, &kMarkFinish};
const Sequence kCartoon = {&kViewClones, &kShadowGeometry,  &kBackground,   &kCartoonStates,
                           &kDraw,       &kShadowComposite, &kFeatureEdges, &kGlow};
const Sequence kTwoToneFamily = {&kViewClones, &kShadowGeometry,  &kBackground,   &kTwoTone, &kSmoothUnlit,
                                 &kDraw,       &kShadowComposite, &kFeatureEdges, &kGlow};
const Sequence kGlowFamily = {&kBackground, &kSmoothLit, &kDraw, &kGlowAlways};
const Sequence kPreview = {&kShadowGeometry, &kBackground, &kSmoothLit,   &kDraw,
                           &kShadowComposite, &kGlow,      &kPreviewDepth};
const Sequence kToonBand = {&kReplaceTexels, &kViewClones, &kShadowGeometry,  &kSmoothUnlit,  &kToonBands,
                            &kBackground,    &kDrawBands,  &kShadowComposite, &kFeatureEdges, &kGlow};
const Sequence kWire = {&kShadowGeometry, &kWirePrePass, &kWireFill, &kBackground,
                        &kDraw,           &kShadowComposite, &kWireGlow};

// The family of each style index.
const Sequence* const kStyleSequences[kInklineStyleCount] = {
    &kOutline, &kCharcoal, &kMark,    &kMark,        &kMark,        &kCartoon,  &kMark,
    &kOutline, &kTwoToneFamily, &kOutline, &kOutline, &kCartoon, &kCartoon,  &kCartoon,
    &kGlowFamily, &kPreview, &kOutline, &kToonBand, &kWire,
};

}  // namespace

bool MissingPass(int style, Pass* missing) {
  for (const StepDef* step : *kStyleSequences[style]) {
    if (step->needs == kNoPass || PassAvailable(static_cast<Pass>(step->needs))) continue;
    *missing = static_cast<Pass>(step->needs);
    return true;
  }
  return false;
}

bool RunStyleSteps(PipelineFrame& frame) {
  for (const StepDef* step : *kStyleSequences[frame.style]) {
    if (!step->run(frame)) return false;
  }
  return true;
}
