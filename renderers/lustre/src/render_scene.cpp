/*
 * Renders one frame: encoding passes over the opaque primitives, a deferred shading step, then the
 * translucent primitives one at a time, with optional shadow, glow and axis steps around them. The
 * steps communicate through the kit's buffers and the shared frames, above all g_pDepthFrame,
 * which is rewritten several times, so their order matters. RenderScene scales the caller's
 * viewport by the supersampling factor for the duration of the frame and scales it back at the
 * end.
 */
#include "render_scene.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "background.h"
#include "deferred_shading.h"
#include "encoding_passes.h"
#include "lustre_frames.h"
#include "lustre_state.h"
#include "renderer_common/glow.h"
#include "renderer_common/shadow_passes.h"
#include "renderer_common/work_frames.h"
#include "vq/vq.h"

namespace {

// Values worked out once per frame from the state and the scene. Radius and offsets are already in
// supersampled pixels when anti-aliasing is on.
struct RenderSetup {
  int radius;
  float offsetX, offsetY;
  float shadowColor[3];
  float background[4];
};

// Makes every check before RenderScene changes anything, so a refused render leaves scene and
// frames untouched.
bool CanRender(const PX_SCENE* scene) {
  if (!scene) return false;
  if (g_lustre.style < 0 || g_lustre.style >= kLustreStyleCount) {
    vqDebugPrintf("LUSTRE: style %d is not one of 0..7", g_lustre.style);
    return false;
  }
  const VQ_CONTEXT* kit = vqGetContext();
  // The kit must have exactly the image size, because whole buffers are exchanged with frames of
  // imageWidth x imageHeight.
  if (!FramesReady() || !kit || kit->width != g_lustre.imageWidth || kit->height != g_lustre.imageHeight) {
    vqDebugPrintf("LUSTRE: no frames of the image size: set \"ImageSize\" before rendering");
    return false;
  }
  // A count of 0 is accepted even without an array; a positive count needs one.
  if (scene->primitiveCount < 0 || scene->primitiveCount > kPxMaxPrimitives || (scene->primitiveCount && !scene->primitives)) {
    vqDebugPrintf("Too many primitives : %d (limit %d)", scene->primitiveCount, kPxMaxPrimitives);
    return false;
  }
  return true;
}

RenderSetup PrepareRender(const PX_SCENE& scene) {
  const int f = SuperSampleFactor;
  const bool aa = g_lustre.antiAlias != 0;
  RenderSetup r;
  // The small addition keeps a product such as 5.9999 from being cut to 5. Cutting comes before
  // scaling, so a blur of 6.7 with factor 2 gives 12, not 13.
  r.radius = static_cast<int>(g_lustre.softBlur + 0.001f) * (aa ? f : 1);
  r.offsetX = g_lustre.xOffset * (aa ? f : 1);
  r.offsetY = g_lustre.yOffset * (aa ? f : 1);
  // Red, green and blue sit in bits 16..23, 8..15 and 0..7, and the top byte is ignored:
  // 0xFF804020 gives about 0.50, 0.25 and 0.13.
  const auto word = static_cast<uint32_t>(g_lustre.shadowColor);
  r.shadowColor[0] = ((word >> 16) & 0xFF) / 255.0f;
  r.shadowColor[1] = ((word >> 8) & 0xFF) / 255.0f;
  r.shadowColor[2] = (word & 0xFF) / 255.0f;
  std::memcpy(r.background, scene.backgroundColor, sizeof r.background);
  return r;
}

// Gives the lights to the kit under their scene index, but packs them without gaps in g_lustre.
// With a null second entry out of three, the kit has lights 0 and 2 on while g_lustre holds
// entries 0 and 1 and a count of 2.
void TakeLights(const PX_SCENE& scene) {
  // Turns off lights that an earlier frame enabled and this scene may not have.
  for (int i = 0; i < 8; ++i) vqDisableLight(i);
  const int count = scene.lights ? std::min(scene.lightCount, 8) : 0;
  g_lustre.lightCount = 0;
  for (int i = 0; i < count; ++i) {
    const VQ_LIGHT* light = scene.lights[i];
    if (!light) continue;
    vqSetLight(i, light);
    vqEnableLight(i);
    const int n = g_lustre.lightCount++;
    std::memcpy(g_lustre.lightPositions[n], light->position, sizeof g_lustre.lightPositions[n]);
    std::memcpy(g_lustre.lightColors[n], light->color, sizeof g_lustre.lightColors[n]);
  }
}

// Builds three parallel arrays, so an index into one fits the others. Null entries are skipped,
// and sceneNumbers keeps each primitive's index in the scene, which differs from its place in the
// list once something was left out. An image of -1 stands for a scene without an image array.
PrimitiveList OpaqueList(const PX_SCENE& scene, int* translucent) {
  PrimitiveList list;
  *translucent = 0;
  for (int j = 0; j < scene.primitiveCount; ++j) {
    VQ_PRIMITIVE* p = scene.primitives[j];
    if (!p) continue;
    if (p->flags & PRIM_TRANSLUCENT) {
      ++*translucent;
      continue;
    }
    list.primitives.push_back(p);
    list.images.push_back(scene.primitiveImage ? scene.primitiveImage[j] : -1);
    list.sceneNumbers.push_back(j);
  }
  return list;
}

ShadowJob MakeShadowJob(PX_SCENE& scene, const RenderSetup& r) {
  ShadowJob job{};
  // Starts zeroed, so a field not set below is 0 or null.
  job.variant = &kLustreShadow;
  // The whole scene array goes in, translucent primitives and null entries included.
  job.primitives = scene.primitives;
  job.primitiveCount = scene.primitiveCount;
  job.lights = scene.lights;
  job.lightCount = scene.lights ? std::min(scene.lightCount, 8) : 0;
  job.camera = &scene.camera;
  std::memcpy(job.backgroundColor, r.background, sizeof job.backgroundColor);
  job.mode = g_lustre.shadowMode;
  job.radius = r.radius;
  // Cut to whole pixels after the scaling in PrepareRender: 12.5 with factor 2 gives 25, where
  // cutting first would give 24.
  job.offsetX = static_cast<int>(r.offsetX);
  job.offsetY = static_cast<int>(r.offsetY);
  job.step = g_lustre.antiAlias ? SuperSampleFactor : 1;
  job.backgroundImage = BackgroundPresent();
  job.planeZ = g_lustre.shadowPlaneZ;
  job.lightBits = g_lustre.shadowFlag;
  std::memcpy(job.color, r.shadowColor, sizeof job.color);
  job.softTransparency = g_lustre.softTransparency;
  job.width = g_lustre.imageWidth;
  job.height = g_lustre.imageHeight;
  job.sourceDepth = g_pShadowSourceDepth;
  job.fillBackground = FillFrameFromWindow;
  return job;
}

// Without memory for the frames the shadow is left out and the rest of the frame still renders.
void RunShadowPasses(PX_SCENE& scene, const RenderSetup& r) {
  if (!MakeLustreShadowFrames()) {
    vqDebugPrintf("LUSTRE: no memory for the shadow frames");
    return;
  }
  const ShadowJob job = MakeShadowJob(scene, r);
  RenderShadowSource(job);
  CompositeShadow(job);
}

struct DepthKey {
  VQ_PRIMITIVE* primitive;
  float point[3];
};

// Ascending view z. Equal values give 0, which leaves their order to the stable sort.
int CompareDepthKey(const void* a, const void* b) {
  const float za = static_cast<const DepthKey*>(a)->point[2], zb = static_cast<const DepthKey*>(b)->point[2];
  return za < zb ? -1 : za > zb ? 1 : 0;
}

// Orders by view depth; equal keys keep scene order.
void SortTranslucent(std::vector<VQ_PRIMITIVE*>& list) {
  float view[16];
  vqGetTransform(VQ_VIEW, view);
  std::vector<DepthKey> keys(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    float bounds[6], centre[3];
    vqGetPrimitiveBounds(list[i], bounds);
    // The bounds hold three minima, then three maxima. The midpoint stands for the whole
    // primitive: z from -1 to 3 sorts as 1 before the view transform.
    for (int c = 0; c < 3; ++c) centre[c] = 0.5f * (bounds[c] + bounds[c + 3]);
    keys[i].primitive = list[i];
    vqTransformPoint(keys[i].point, centre, view);
  }
  std::stable_sort(keys.begin(), keys.end(),
                   [](const DepthKey& a, const DepthKey& b) { return CompareDepthKey(&a, &b) < 0; });
  for (size_t i = 0; i < list.size(); ++i) list[i] = keys[i].primitive;
}

void RenderTranslucent(PX_SCENE& scene) {
  const size_t pixels = static_cast<size_t>(g_lustre.imageWidth) * g_lustre.imageHeight;
  // The depth of the opaque scene, written back before each pass below. Each translucent primitive
  // is thus tested against opaque surfaces only, not against other translucent ones or its own
  // previous pass.
  std::vector<uint32_t> opaqueDepth(g_pDepthFrame, g_pDepthFrame + pixels);
  std::vector<VQ_PRIMITIVE*> order;
  for (int j = 0; j < scene.primitiveCount; ++j)
    if (scene.primitives[j] && (scene.primitives[j]->flags & PRIM_TRANSLUCENT)) order.push_back(scene.primitives[j]);
  SortTranslucent(order);
  for (VQ_PRIMITIVE* p : order) {
    // Sorting keeps only the pointers, so the scene index is looked up again for the image and the
    // scene number.
    const int j = static_cast<int>(std::find(scene.primitives, scene.primitives + scene.primitiveCount, p) - scene.primitives);
    PrimitiveList one;
    one.primitives = {p};
    one.images = {scene.primitiveImage ? scene.primitiveImage[j] : -1};
    one.sceneNumbers = {j};
    vqWriteBuffer(VQ_DEPTHBUFFER, opaqueDepth.data(), VQ_FORMAT_RAW32);
    RenderNormalPass(one);
    // Takes the depth right after the normal pass, before the next restore wipes it out, so
    // g_pDepthFrame holds the opaque scene plus this primitive when it is shaded.
    vqReadBuffer(VQ_DEPTHBUFFER, g_pDepthFrame, VQ_FORMAT_RAW32);
    vqWriteBuffer(VQ_DEPTHBUFFER, opaqueDepth.data(), VQ_FORMAT_RAW32);
    RenderIdPass(one);
    vqWriteBuffer(VQ_DEPTHBUFFER, opaqueDepth.data(), VQ_FORMAT_RAW32);
    RenderUvPass(scene, one);
    ShadeDeferredPixels(scene, one, true);
  }
  // After the loop g_pDepthFrame covers just the last translucent primitive. Drawing the whole
  // scene again with colour writes off rebuilds the full depth without touching the picture; depth
  // writes must be on for that.
  vqSetRenderState(VQRS_ZWRITE, 1);
  vqClear(VQ_CLEAR_DEPTH);
  vqSetRenderState(VQRS_COLORWRITE, 0);
  for (int j = 0; j < scene.primitiveCount; ++j)
    if (scene.primitives[j]) vqDrawPrimitive(scene.primitives[j]);
  vqSetRenderState(VQRS_COLORWRITE, 1);
  vqReadBuffer(VQ_DEPTHBUFFER, g_pDepthFrame, VQ_FORMAT_RAW32);
}

void MarkLustreGlow(PX_SCENE& scene) {
  // Puts the saved depth back and adds the translucent primitives to it, again without colour, so
  // that the glow is marked against the depth of the whole scene.
  vqWriteBuffer(VQ_DEPTHBUFFER, g_pDepthFrame, VQ_FORMAT_RAW32);
  vqSetRenderState(VQRS_COLORWRITE, 0);
  for (int j = 0; j < scene.primitiveCount; ++j)
    if (scene.primitives[j] && (scene.primitives[j]->flags & PRIM_TRANSLUCENT)) vqDrawPrimitive(scene.primitives[j]);
  vqSetRenderState(VQRS_COLORWRITE, 1);
  vqReadBuffer(VQ_DEPTHBUFFER, g_pDepthFrame, VQ_FORMAT_RAW32);
  const bool aa = g_lustre.antiAlias != 0;
  // Width and blur are scaled to supersampled pixels: a glow width of 3 with factor 2 becomes 6.
  const int f = aa ? SuperSampleFactor : 1;
  GlowJob job{g_pMaskFrame, g_pDepthFrame, g_lustre.imageWidth, g_lustre.imageHeight,
              g_lustre.glowWidth * f, static_cast<int>(g_lustre.glowBlur + 0.001f) * f, f, false};
  MarkGlowZones(job);
}

}  // namespace

int RenderScene(PX_SCENE* scene) {
  if (!CanRender(scene)) return 0;
  const int f = SuperSampleFactor;
  VQ_CAMERA& camera = scene->camera;
  // Must stay ahead of the viewport scaling below, or the factor would be applied twice.
  g_lustre.renderWidth = camera.viewportWidth * f;
  g_lustre.renderHeight = camera.viewportHeight * f;
  // The mask has one byte per pixel and starts empty for each frame.
  std::memset(g_pMaskFrame, 0, static_cast<size_t>(g_lustre.imageWidth) * g_lustre.imageHeight);
  const RenderSetup setup = PrepareRender(*scene);
  std::memcpy(g_lustre.backgroundColor, scene->backgroundColor, sizeof g_lustre.backgroundColor);
  vqSetClearColor(scene->backgroundColor[0], scene->backgroundColor[1], scene->backgroundColor[2]);
  PrepareBackground(*scene);
  vqSetBackgroundImage(BackgroundWindow());

  camera.viewportX *= f;
  camera.viewportY *= f;
  camera.viewportWidth *= f;
  camera.viewportHeight *= f;
  vqBeginScene(&camera);
  TakeLights(*scene);
  int translucent = 0;
  PrimitiveList opaque = OpaqueList(*scene, &translucent);

  vqClear(VQ_CLEAR_COLOR | VQ_CLEAR_DEPTH);
  RenderNormalPass(opaque);
  // Read before the id and uv passes draw, so the frame keeps the depth of the normal pass.
  vqReadBuffer(VQ_DEPTHBUFFER, g_pDepthFrame, VQ_FORMAT_RAW32);
  RenderIdPass(opaque);
  RenderUvPass(*scene, opaque);

  vqSetClearColor(scene->backgroundColor[0], scene->backgroundColor[1], scene->backgroundColor[2]);
  vqBeginScene(nullptr);
  vqReadBuffer(VQ_COLORBUFFER, g_pColorFrame, VQ_FORMAT_RAW32);
  const int mode = g_lustre.shadowMode;
  // Hard and soft shadows are made before shading, while the drop shadow waits until the
  // translucent primitives are in the picture. At most one of the two calls runs in a frame.
  if (mode == SHADOW_HARD || mode == SHADOW_SOFT) RunShadowPasses(*scene, setup);
  ShadeDeferredPixels(*scene, opaque, false);
  if (translucent > 0) RenderTranslucent(*scene);
  if (mode == SHADOW_DROP) RunShadowPasses(*scene, setup);
  if (g_lustre.glowMode == 1) MarkLustreGlow(*scene);
  if (g_lustre.show3DAxis) ComputeAxisCoordinates(*scene);

  vqPresent(0);
  // The camera belongs to the caller's scene, so the scaling is undone. No return lies between the
  // scaling and this point; an early exit added there would leave the viewport enlarged.
  camera.viewportX /= f;
  camera.viewportY /= f;
  camera.viewportWidth /= f;
  camera.viewportHeight /= f;
  return 1;
}
