// Shadow and glow of inkline's pipeline: the shared passes with inkline's variant, its stored
// values and its background window.
#include <algorithm>

#include "background.h"
#include "inkline_params.h"
#include "renderer_common/glow.h"
#include "renderer_common/shadow_passes.h"
#include "renderer_common/work_frames.h"
#include "style_passes.h"
#include "vq/vq.h"

namespace {

// Offsets and sampling step grow with the super-sampling factor while anti-aliasing is on.
int SampleFactor() { return g_params.antiAlias ? SuperSampleFactor : 1; }

void FillWithWindow(uint32_t* frame, int width, int height, void*) {
  CopyBackgroundWindow(frame, width, height, g_params.antiAlias != 0);
}

ShadowJob InklineShadowJob(const ShadowPassInputs& in) {
  PX_SCENE& scene = *const_cast<PX_SCENE*>(in.scene);
  const int f = SampleFactor();
  ShadowJob job{};
  job.variant = &kInklineShadow;
  job.primitives = scene.primitives;
  job.primitiveCount = scene.primitiveCount;
  job.lights = scene.lights;
  job.lightCount = scene.lights ? std::min(scene.lightCount, 8) : 0;
  job.camera = &scene.camera;
  std::copy_n(scene.backgroundColor, 4, job.backgroundColor);
  job.mode = in.shadowMode;
  job.radius = in.blur;
  job.offsetX = g_params.shadowOffsetX * f;
  job.offsetY = g_params.shadowOffsetY * f;
  job.step = f;
  job.backgroundImage = in.backgroundInUse;
  job.planeZ = g_params.shadowPlaneZ;
  job.lightBits = g_params.shadowFlag;
  // The stored colour is blue, green, red.
  job.color[0] = g_params.shadowColor[2];
  job.color[1] = g_params.shadowColor[1];
  job.color[2] = g_params.shadowColor[0];
  job.softTransparency = g_params.softTransparency;
  job.width = g_renderer.width;
  job.height = g_renderer.height;
  job.fillBackground = FillWithWindow;
  return job;
}

bool ShadowFramesReady() {
  return g_pShadowFrame && g_pShadowLayer && g_shadowExtent.is(g_renderer.width, g_renderer.height) &&
         g_colorDepthExtent.is(g_renderer.width, g_renderer.height) && g_maskExtent.is(g_renderer.width, g_renderer.height);
}

}  // namespace

void ShadowGeometryPass(const ShadowPassInputs& inputs) {
  if (!ShadowFramesReady()) return;
  RenderShadowSource(InklineShadowJob(inputs));
}

void ShadowCompositePass(const ShadowPassInputs& inputs) {
  if (!ShadowFramesReady()) return;
  CompositeShadow(InklineShadowJob(inputs));
}

void GlowPass(VQ_CAMERA*, int) {
  const int w = g_renderer.width, h = g_renderer.height;
  if (!g_colorDepthExtent.is(w, h) || !g_maskExtent.is(w, h)) return;
  vqReadBuffer(VQ_COLORBUFFER, g_pColorFrame, VQ_FORMAT_RAW32);
  vqReadBuffer(VQ_DEPTHBUFFER, g_pDepthFrame, VQ_FORMAT_RAW32);
  const int f = SampleFactor();
  const GlowJob job{g_pMaskFrame, g_pDepthFrame, w, h, g_params.glowWidth * f, g_params.glowBlur * f, f, true};
  MarkGlowZones(job);
  vqWriteBuffer(VQ_COLORBUFFER, g_pColorFrame, VQ_FORMAT_RAW32);
}
