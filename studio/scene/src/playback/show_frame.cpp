// One animation frame in the preview: copied from the frame cache when it is there, else
// rendered (or taken as the caller just rendered it) and stored.
#include <algorithm>
#include <cstring>

#include "engine/pictor2.h"
#include "platform/windowing.h"
#include "scene/frame_cache.h"
#include "scene/playback.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

namespace {

void ShowScene() {
  if (g_pMainFrame) g_pMainFrame->ShowImage(&m_oImageDesc, 0, 32);
}

void RenderFrame(int frame) {
  if (g_fullRender) {
    if (m_oImageDesc.oSceneDesc.iShowAxes) SetCoordinateAxes(&m_oImageDesc);
    GenerateImage2(&m_oImageDesc);
    ShowScene();
  } else {
    QuickPreview();
  }
  // Playing shows whether a pass still renders or plays from the cache.
  DebugTrace("frame %d rendered", frame);
}

}  // namespace

void ShowFrame(int frame, int render) {
  frame = std::max(0, std::min(frame, g_playerFrameCount - 1));
  AnmDesc& anm = m_oImageDesc.oAnmDesc;
  const SceneDesc& scene = m_oImageDesc.oSceneDesc;
  if (!FitsFrameCache(scene.iWidth, scene.iHeight)) {
    anm.iCurrentFrame = frame;
    RenderFrame(frame);
  } else {
    PrepareFrameCache();
    anm.iCurrentFrame = frame;
    uint8_t* buffer = WorkingBuffer(m_oImageDesc);
    uint8_t* cached = CachedFramePixels(frame);
    const size_t bytes = CachedFrameBytes();
    if (IsFrameCached(frame) && buffer) {
      std::memcpy(buffer, cached, bytes);
      ShowScene();
      DebugTrace("frame %d from the cache", frame);
    } else {
      if (render) RenderFrame(frame);
      buffer = WorkingBuffer(m_oImageDesc);
      if (cached && buffer) {
        std::memcpy(cached, buffer, bytes);
        MarkFrameCached(frame);
      }
    }
  }
  if (GetAsyncKeyState(VK_ESCAPE) & 0x8001) ClickPlayerButton("Stop");
}
