// The current style into the scene, rendered with an undo step.
#include "effects/apply_style.h"

#include <cstring>

#include "scene/playback.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "scene/scene_transfer.h"
#include "scene/studio_state.h"

void ApplyCurrentStyle(int withUndo) {
  SceneDesc& scene = m_oImageDesc.oSceneDesc;
  if (!scene.szModelPath[0]) return;
  if (g_currentStyle.effectCode == EFFECT_BUMP) {
    // The bump switch decides whether the chosen image goes into the scene.
    if (g_bumpEnabled) {
      std::memmove(g_bumpMapPath, g_bumpChosenPath, sizeof g_bumpMapPath);
      g_bumpMapPath[sizeof g_bumpMapPath - 1] = '\0';
      std::memcpy(scene.szBumpPath, g_bumpMapPath, sizeof scene.szBumpPath);
    } else {
      g_bumpMapPath[0] = '\0';
      scene.szBumpPath[0] = '\0';
    }
  }
  SetSceneStyle(&m_oImageDesc, &g_currentStyle);
  RenderAndShow(withUndo);
  const AnmDesc& anim = m_oImageDesc.oAnmDesc;
  if (anim.szAnimPath[0] && anim.iFrameCount != 0) ShowFrame(anim.iCurrentFrame, 0);
}
