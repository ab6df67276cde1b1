// The play states of the preview and the player bar's part in them.
#include <algorithm>

#include "panels/frame_player_bar.h"
#include "panels/page_objects.h"
#include "scene/page_sync.h"
#include "scene/playback.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

int g_playerActive;
int g_playing;
int g_playerFrameCount;
int g_playerFrame;
int g_renderOnStop = 1;

namespace {

constexpr int kAnimationPage = 6;

int FrameInterval() { return 1000 / std::max(1, m_oImageDesc.oAnmDesc.iFrameRate); }

}  // namespace

int OutputFrameCount() { return std::max(1, m_oImageDesc.oAnmDesc.iFrameCount); }

void ClickPlayerButton(const char* name) {
  if (!g_pPlayerBar) return;
  int child = g_pPlayerBar->GetChildByName(name);
  if (child >= 0) g_pPlayerBar->ChildClick(child, name);
}

void StartPlayback() {
  g_playerActive = 1;
  g_playing = 1;
  if (g_pPlayerBar) g_pPlayerBar->SetInterval(FrameInterval());
}

void StopPlayback() {
  if (g_pPlayerBar) g_pPlayerBar->SetInterval(-1);
  g_playing = 0;
  m_oImageDesc.oAnmDesc.iCurrentFrame = 0;
  if (g_renderOnStop == 1) RenderAndShow(0);
  if (g_colourAnimation && g_pMainFrame && g_pMainFrame->currentPage == kAnimationPage &&
      g_pMainFrame->advanceOpen[kAnimationPage])
    SyncPageFromDesc(kAnimationPage, 0);
}

void SetCurrentFrame(int frame) {
  g_playing = 0;
  m_oImageDesc.oAnmDesc.iCurrentFrame = frame;
}

void UpdatePlayerFrames() {
  if (!g_pPlayerBar) return;
  float positions = static_cast<float>(OutputFrameCount());
  g_pPlayerBar->SetFrames(positions, static_cast<float>(g_playerFrameCount) / positions);
  if (g_playing) g_pPlayerBar->SetInterval(FrameInterval());
}

void RestartPlayback() {
  UpdatePlayerFrames();
  if (g_playerActive == 1 && g_playing == 0) ShowFrame(m_oImageDesc.oAnmDesc.iCurrentFrame, 0);
}

void RestartPlayerBar() {
  UpdatePlayerFrames();
  if (!g_pPlayerBar) return;
  int play = g_pPlayerBar->GetChildByName("Play");
  g_pPlayerBar->SetChildButtonState(play, 1);
  g_pPlayerBar->ChildClick(play, "Play");
  g_pPlayerBar->SetChildButtonState(play, 0);
}

void UpdatePlayerAvailability() {
  const SceneDesc& scene = m_oImageDesc.oSceneDesc;
  if (scene.iWidth <= 256 && scene.iHeight <= 256) {
    if (g_pPlayerBar) g_pPlayerBar->EnablePlay(1);
    return;
  }
  if (g_pPlayerBar) g_pPlayerBar->EnablePlay(0);
  if (g_playing) ClickPlayerButton("Pause");
}

void StopAndReset() {
  if (g_pMainFrame) g_pMainFrame->ShowPlayerBar(0);
  AnmDesc& anm = m_oImageDesc.oAnmDesc;
  if (anm.szAnimPath[0] && g_modelKind == MODEL_TEXT_ANIMATION) RebuildTextModel(g_colourAnimation, 1);
  else anm.szAnimPath[0] = '\0';
  ClickPlayerButton("Stop");
  anm.iCurrentFrame = 0;
  anm.iFrameCount = 1;
  m_oImageDesc.oOutputDesc.iFrameRange = 0;
  RenderAndShow(1);
  g_playerActive = 0;
}
