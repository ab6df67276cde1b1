// The light page's state put into the scene and shown, with the shown animation frame kept.
#include "scene/playback.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "scene/scene_transfer.h"
#include "scene/studio_state.h"

void ApplyLight(int pushUndo) {
  SceneDesc& scene = m_oImageDesc.oSceneDesc;
  scene.iShadowMode = g_lightShadowMode;
  SetSceneLight(&m_oImageDesc, &g_currentLight);
  scene.iRenderFlags = (scene.iRenderFlags & ~RENDER_CLEAR) | RENDER_LIGHTS_CHANGED;
  // A model showing an applied material keeps it through the render.
  const bool material = g_materialApplied && g_materialAllowed;
  if (material) scene.iRenderFlags |= RENDER_MATERIAL;
  RenderAndShow(pushUndo);
  if (material) scene.iRenderFlags &= ~RENDER_MATERIAL;
  const bool animated = m_oImageDesc.oAnmDesc.szAnimPath[0] || g_colourAnimation;
  if (animated && !g_playing && g_playerFrameCount != 0) ShowFrame(m_oImageDesc.oAnmDesc.iCurrentFrame, 0);
}
