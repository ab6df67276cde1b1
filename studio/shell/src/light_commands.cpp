// The light page's ParameterCommands on g_currentLight and the scene's shadow values: each
// stores its value and applies the lights (scene render and light thumbnail).
#include "shell/light_commands.h"

#include "frame_rows.h"
#include "panels/page_objects.h"
#include "scene/material_routines.h"
#include "scene/page_sync.h"
#include "scene/playback.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"
#include "scene/studio_state.h"
#include "scene/value_conversions.h"
#include "shell/command_families.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

int g_selectedLight;

namespace {

SceneDesc& Scene() { return m_oImageDesc.oSceneDesc; }
// Only the bits under kShadowKindMask count as casting lights; other bits of iShadowLights are
// ignored.
bool AnyCaster() { return (Scene().iShadowLights & kShadowKindMask) != 0; }
// Replaces just the bits under the mask, so the colour mode that command 0x51a keeps in the other
// bits survives a change of kind.
void SetShadowKind(int kind) { g_lightShadowMode = (g_lightShadowMode & ~kShadowKindMask) | kind; }
int BlurKind() { return Scene().fShadowBlur == 0.0f ? kShadowHard : kShadowSoft; }

void ApplyLights() {
  ApplyLight(1);
  RenderPageThumbnail(PAGE_LIGHT);
}

void RedrawPreview(CMainFrame* frame) { frame->InvalidateChild(frame->Child(FC_DISPLAY)); }

// Switching a light off also takes away its shadow, and switching it on again does not bring the
// shadow back: CastShadow has to set that bit anew.
void LightOn(int light, bool on) {
  if (on) {
    g_currentLight.iLightFlags |= 1 << light;
  } else {
    g_currentLight.iLightFlags &= ~(1 << light);
    Scene().iShadowLights &= ~(1 << light);
    // The kind falls back to none only when the last caster is gone; while another light still
    // casts, the shared kind must stay.
    if (!AnyCaster()) SetShadowKind(kShadowNone);
  }
  ApplyLight(1);
  SyncLightPage();
  RenderPageThumbnail(PAGE_LIGHT);
}

void CastShadow(int light, bool on) {
  if (on) {
    // The blur is shared by the lights, so the kind follows from its present value: exactly 0
    // gives a hard shadow, anything else a soft one.
    SetShadowKind(BlurKind());
    Scene().iShadowLights |= 1 << light;
  } else {
    Scene().iShadowLights &= ~(1 << light);
    if (!AnyCaster()) SetShadowKind(kShadowNone);
  }
  ApplyLights();
}

void SelectLight(CMainFrame* frame, int light) {
  if (light < 0 || light > 3) return;
  g_selectedLight = light;
  // Keeps the bits under the mask and replaces the rest with a single selection bit, 16 places
  // above the light's number: light 2 sets bit 18, 0x40000.
  g_currentLight.iLightFlags = (g_currentLight.iLightFlags & kShadowKindMask) | (1 << (light + 16));
  SyncLightPage();
  RenderPageThumbnail(PAGE_LIGHT);
  frame->ResetViewModes();
  // Mouse mode 11 selects the light cursor in kCursorFiles; it is set after ResetViewModes so that
  // it is the mode that remains.
  frame->mouseMode = 11;
}

void SetAngle(float* angles, int value) {
  if (g_selectedLight >= 0 && g_selectedLight < 4) angles[g_selectedLight] = static_cast<float>(value);
  ApplyLights();
}

// The light apply's own first steps: the panel's values into the scene before the selected
// gallery item is read.
void TakePanelValues() {
  SceneDesc& scene = Scene();
  if (g_pAdLight) {
    int blur = 0, opacity = 0, angle1 = 0, angle2 = 0;
    g_pAdLight->GetValues(&blur, &opacity, &angle1, &angle2);
    // Without a valid selection the angles go to light 0, which keeps the index inside the arrays.
    const int light = g_selectedLight >= 0 && g_selectedLight < 4 ? g_selectedLight : 0;
    // Blur and opacity are shared values, so the panel's numbers are taken only when the chosen
    // light casts a shadow.
    if (scene.iShadowLights & kShadowKindMask & (1 << light)) {
      scene.fShadowBlur = ShadowBlurOf(blur);
      SetShadowKind(BlurKind());
      scene.fShadowOpacity = PercentOf(opacity);
    }
    // Copied after SetShadowKind, so the scene receives the kind that belongs to the new blur.
    scene.iShadowMode = g_lightShadowMode;
    g_currentLight.fLightAngle1[light] = static_cast<float>(angle1);
    g_currentLight.fLightAngle2[light] = static_cast<float>(angle2);
  } else {
    scene.iShadowMode = g_lightShadowMode;
  }
}

}  // namespace

int LightCommand(CMainFrame* frame, int id, LPARAM lParam) {
  const int value = static_cast<int>(lParam);
  // The light's number is the distance from the start of its range: id 0x10000509 gives n 0x509
  // and, less 0x507, light 2.
  const int n = id - 0x10000000;
  SceneDesc& scene = Scene();
  if (n >= 0x504 && n <= 0x506) {
    // The panel's values must be in the scene before ProjectCommand handles the id.
    if (n == 0x506) TakePanelValues();
    return ProjectCommand(frame, id, lParam);
  }
  if (n >= 0x507 && n <= 0x50a) {
    LightOn(n - 0x507, value != 0);
  } else if (n >= 0x50b && n <= 0x50e) {
    CastShadow(n - 0x50b, value != 0);
  } else if (n >= 0x51b && n <= 0x51e) {
    ColorRefToFloats(static_cast<uint32_t>(value), g_currentLight.fLightColor[n - 0x51b]);
    ApplyLights();
    RedrawPreview(frame);
  } else {
    switch (n) {
      case 0x50f:
        ColorRefToFloats(static_cast<uint32_t>(value), scene.fShadowColor);
        // The colour is stored in any case, but without a caster there is no shadow to redraw and
        // the render is spared.
        if (AnyCaster()) {
          ApplyLights();
          RedrawPreview(frame);
        }
        break;
      case 0x511: SelectLight(frame, value); break;
      case 0x512: SetAngle(g_currentLight.fLightAngle1, value); break;
      case 0x513: SetAngle(g_currentLight.fLightAngle2, value); break;
      case 0x515:
        ResetLightSection(SelectedGroupEntries(*frame, PAGE_LIGHT) > 0 ? 1 : 0);
        ApplyLight(1);
        break;
      case 0x516:
        scene.fShadowBlur = ShadowBlurOf(value);
        SetShadowKind(BlurKind());
        ApplyLights();
        break;
      case 0x517:
        scene.fShadowOpacity = PercentOf(value);
        ApplyLights();
        break;
      case 0x518: ResetLight(); break;
      case 0x519: RestoreSavedLight(); break;
      case 0x51a:
        // The value works inversely: 0 sets the first colour mode, any other value clears it. The
        // kind bits are kept both ways.
        g_lightShadowMode = value == 0 ? static_cast<int>((g_lightShadowMode & kShadowKindMask) | kFirstColourMode)
                                       : g_lightShadowMode & kShadowKindMask;
        ApplyLights();
        break;
      default: break;
    }
  }
  return 1;
}
