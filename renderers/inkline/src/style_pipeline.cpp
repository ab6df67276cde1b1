/*
 * Renders one scene in the current style and presents it. Sizes are enlarged first when
 * anti-aliasing is on, then the frame is prepared and the style's passes run, and the sizes go
 * back before the result is presented. The steps share state through g_renderer, g_params and the
 * global work frames, so order matters: the frames take their size from g_renderer after the
 * enlargement.
 */
#include "style_pipeline.h"

#include <cstring>

#include "axis_coordinates.h"
#include "background.h"
#include "inkline_params.h"
#include "parameter_file.h"
#include "pipeline_steps.h"
#include "renderer_common/work_frames.h"
#include "super_sample.h"
#include "vq/vq.h"

namespace {

bool StyleInRange(int style) { return style >= 0 && style < kInklineStyleCount; }

// Preparation steps 2 to 7: the work frames, the cleared kit buffers and the start states.
bool PrepareFrame(PX_SCENE& scene) {
  const int w = g_renderer.width, h = g_renderer.height;
  if (!MakeColorDepthFrames(w, h)) {
    vqDebugPrintf("INKLINE work frames: out of memory at %d x %d", w, h);
    return false;
  }
  vqDebugPrintf("INKLINE g_pMaskFrame HeapAlloc");
  if (!g_pMaskFrame || !g_maskExtent.is(w, h)) {
    if (!MakeMaskFrame(w, h)) {
      vqDebugPrintf("INKLINE g_pMaskFrame HeapAlloc: out of memory");
      return false;
    }
    vqDebugPrintf("INKLINE g_pMaskFrame HeapAlloc Succeed");
  }
  vqDebugPrintf("INKLINE g_pMaskFrame HeapAlloc: %u", static_cast<unsigned>(g_maskExtent.pixels()));
  // The mask frame is reused between renders of the same size, so what the last one left has to be
  // cleared. The fill is one byte per pixel.
  std::memset(g_pMaskFrame, 0, g_maskExtent.pixels());
  if (g_params.shadowMode != 0 && !MakeShadowFrames(w, h)) {
    vqDebugPrintf("INKLINE shadow frames: out of memory at %d x %d", w, h);
    return false;
  }
  vqSetClearColor(scene.backgroundColor[0], scene.backgroundColor[1], scene.backgroundColor[2]);
  vqBeginScene(&scene.camera);
  ClearStrokeBatch();
  SetBackgroundOffsets(scene.backgroundOffsetX, scene.backgroundOffsetY);
  vqSetRenderState(VQRS_FILLMODE, VQ_FILL_SOLID);
  vqSetRenderState(VQRS_PERSPECTIVE, 0);
  vqSetRenderState(VQRS_TEXTUREBLEND, g_params.textureBlend);
  return true;
}

bool RunPasses(PX_SCENE& scene, int blur) {
  const int style = g_params.style;
  // This has to come before the message below, which indexes g_tables.styles with the style.
  if (!StyleInRange(style)) return false;
  Pass missing;
  if (MissingPass(style, &missing)) {
    vqDebugPrintf("INKLINE style %d \"%s\": pass %s not available", style, g_tables.styles[style].name,
                  PassName(missing));
    return false;
  }
  PipelineFrame frame = {scene, style, blur, BackgroundInUse()};
  return RunStyleSteps(frame);
}

}  // namespace

bool IsStrokeOnlyStyle(int style) {
  switch (style) {
    case 0: case 1: case 2: case 3: case 4: case 6: case 9: case 10: case 16: return true;
    default: return false;
  }
}

int RunStylePipeline(PX_SCENE& scene) {
  SuperSampleState sizes;
  if (!SuperSampleBegin(scene.camera, sizes)) return 0;
  // The passes run only on a frame whose buffers could all be made.
  bool rendered = PrepareFrame(scene) && RunPasses(scene, sizes.blur);
  // This has to run before SuperSampleEnd: the viewport is still multiplied here, and the factor
  // is passed along with it.
  if (rendered && g_renderer.show3DAxis)
    ComputeAxisCoordinates(scene.camera, g_renderer.viewport[2], g_renderer.viewport[3], sizes.factor);
  // Every render that enlarged the sizes puts them back, a refused one too.
  if (!SuperSampleEnd(scene.camera, sizes)) rendered = false;
  if (!rendered) return 0;
  vqPresent(0);
  return 1;
}
