/*
 * Returns the studio to an empty scene. The player stops first, then one render with the clearing
 * flags runs on the old description, and only after that is the description reset and the zoom,
 * page and undo state with it. Steps that need the frame or a panel are skipped when there is
 * none.
 */
#include "engine/pictor2.h"
#include "scene/playback.h"
#include "scene/model_updates.h"
#include "scene/open_file.h"
#include "scene/page_setters.h"
#include "scene/page_state.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"
#include "scene/studio_state.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

void NewProject() {
  CMainFrame* frame = g_pMainFrame;
  // Off for this one click and on again straight after, so later stops behave as usual.
  g_renderOnStop = 0;
  ClickPlayerButton("Stop");
  g_renderOnStop = 1;
  g_playerActive = 0;
  SceneDesc& s = m_oImageDesc.oSceneDesc;
  s.iMatTarget = 3;
  // These flags serve the single clearing render below; RENDER_NORMAL is put back right after it.
  s.iRenderFlags = (s.iRenderFlags & ~RENDER_NORMAL) | RENDER_MATERIAL | RENDER_CLEAR;
  GenerateImage2(&m_oImageDesc);
  s.iRenderFlags = (s.iRenderFlags & ~(RENDER_MATERIAL | RENDER_CLEAR)) | RENDER_NORMAL;
  if (frame) frame->ShowPlayerBar(0);
  ResetImageDesc(1);
  g_materialApplied = 0;
  if (frame) {
    frame->zoom = 1.0f;
    frame->SelectZoomItem(1);
  }
  if (g_pageSetters.animation) g_pageSetters.animation->SetToggle("%NAni", 1, 0);
  for (int page = 0; page < kPageStateCount; ++page) {
    g_pageShowsDesc[page] = 0;
    g_pageLastGroup[page] = -1;
    g_pageResync[page] = 1;
  }
  g_customSizeMode = 0;
  g_customZoom = 1.0f;
  CleanOriginalData();
  if (frame) {
    frame->undoSinceMark = 0;
    frame->undoBack = 0;
    // -1 means no undo slot is in use; KeepOtherPartMaterial, for one, returns early on a negative
    // index.
    frame->undoIndex = -1;
  }
  g_materialAllowed = 1;
  if (frame) frame->SyncViewCombos();
  if (g_pageSetters.effect) g_pageSetters.effect->ClearStyleModifiedFlags();
  TextMeshRequest& t = m_oImageDesc.oTextMesh;
  if (g_pageSetters.text) g_pageSetters.text->ResetTextSettings(t.text, t.faceName, &t.charset);
}
