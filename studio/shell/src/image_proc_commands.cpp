// The image-processing page's ParameterCommands: the two colour columns, the glow and the
// drop shadow, each stored in the scene and rendered again.
#include "panels/page_objects.h"
#include "scene/page_sync.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"
#include "scene/studio_state.h"
#include "scene/value_conversions.h"
#include "shell/light_commands.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

namespace {

ColorColumn& Column(int n) {
  ImageProcDesc& proc = m_oImageDesc.oImageProcDesc;
  return (n & 1) ? proc.oColumn1 : proc.oColumn2;
}

void RedrawPreview(CMainFrame* frame) { frame->InvalidateChild(frame->Child(FC_DISPLAY)); }

// The colour-column values; both columns' ids pair up as (column 1, column 2) = (odd, even).
bool ColumnValue(int n, int value) {
  switch (n) {
    case 0x52f: case 0x530: Column(n).fBrightness = BrightnessOf(value); return true;
    case 0x531: case 0x532: Column(n).iContrast = value; return true;
    case 0x539: case 0x53a: Column(n).fHue = static_cast<float>(value); return true;
    case 0x53b: case 0x53c: Column(n).fSaturation = static_cast<float>(value); return true;
    default: return false;
  }
}

// The glow and drop-shadow values that render again without more.
bool EffectValue(int n, int value) {
  SceneDesc& scene = m_oImageDesc.oSceneDesc;
  switch (n) {
    case 0x534: m_oImageDesc.fGlowStrength = GlowStrengthOf(value); return true;
    case 0x535: scene.iGlowSize = value; return true;
    case 0x544: scene.iGlowOn = value == 1 ? 1 : 0; return true;
    case 0x53e: scene.fShadowBlur = ShadowBlurOf(value); return true;
    case 0x53f: scene.fShadowOpacity = PercentOf(value); return true;
    case 0x541: scene.fShadowOffsetX = ShadowOffsetOf(value); return true;
    case 0x542: scene.fShadowOffsetY = ShadowOffsetOf(value); return true;
    default: return false;
  }
}

// Drop shadow on or off. The light page's copy of the shadow mode follows, so that applying
// the lights afterwards keeps the drop shadow the image-processing page shows.
void DropShadow(bool on) {
  SceneDesc& scene = m_oImageDesc.oSceneDesc;
  if (on) {
    scene.iShadowMode = kShadowDrop;
    scene.iShadowLights = 0;
    g_lightShadowMode = kShadowDrop;
  } else {
    scene.iShadowMode = kShadowNone;
    if ((g_lightShadowMode & kShadowKindMask) == kShadowDrop) g_lightShadowMode &= ~kShadowKindMask;
  }
  g_imageProcShadowMode = scene.iShadowMode;
  RenderAndShow(1);
}

}  // namespace

int ImageProcCommand(CMainFrame* frame, int id, LPARAM lParam) {
  const int value = static_cast<int>(lParam);
  const int n = id - 0x10000000;
  SceneDesc& scene = m_oImageDesc.oSceneDesc;
  if (ColumnValue(n, value)) {
    RefreshView(1);
  } else if (EffectValue(n, value)) {
    RenderAndShow(1);
  } else {
    switch (n) {
      case 0x52d:
      case 0x52e:
        if (ResetImageProcessing(id)) RefreshView(1);
        break;
      case 0x533:
      case 0x53d:
        ResetImageProcessing(id);
        RenderAndShow(1);
        break;
      case 0x536:
        if (g_pAdImageProc) g_pAdImageProc->ShowSubPanel(value);
        SyncPageFromDesc(PAGE_IMAGE_PROCESSING, value);
        if (value == 1) SyncPageFromDesc(PAGE_IMAGE_PROCESSING, 2);
        break;
      case 0x540: DropShadow(value != 0); break;
      case 0x543:
      case 0x545:
        ColorRefToFloats(static_cast<uint32_t>(value), n == 0x543 ? scene.fGlowColor : scene.fShadowColor);
        RenderAndShow(1);
        RedrawPreview(frame);
        break;
      default: break;
    }
  }
  return 1;
}
