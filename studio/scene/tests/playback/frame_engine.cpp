/*
 * Takes the place of the rendering engine by defining its entry points, so scene code can run
 * without drawing anything. GenerateImage2 is the one that does work: it notes what it was asked
 * for in a shared list and paints the output buffers with a byte derived from the frame number.
 * Tests call StartAnimatedScene first, drive the cache or output code, then compare the list and
 * the bytes with what they expect. The list lives as long as the process, so it has to be cleared
 * between phases.
 */
#include "frame_engine.h"

#include <cstring>

#include "engine/pictor2.h"
#include "scene/frame_cache.h"
#include "scene/playback.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"
#include "shell/shell_globals.h"

namespace frame_engine {

// Built on first use and returned by reference, so callers can clear it as well as read it.
std::vector<Render>& Renders() {
  static std::vector<Render> renders;
  return renders;
}

void StartAnimatedScene(int w, int h, int frames, int playerFrames) {
  g_pMainFrame = nullptr;
  // The reset comes before the assignments below, which would otherwise be overwritten.
  ResetImageDesc(1);
  g_fullRender = 1;
  SceneDesc& scene = m_oImageDesc.oSceneDesc;
  scene.iWidth = scene.iRenderWidth = w;
  scene.iHeight = scene.iRenderHeight = h;
  std::strcpy(m_oImageDesc.oAnmDesc.szAnimPath, ".\\System\\Anim\\spin.scx");
  m_oImageDesc.oAnmDesc.iFrameCount = frames;
  m_oImageDesc.oAnmDesc.iCurrentFrame = 0;
  g_playerFrameCount = playerFrames;
  // The cache is shared between tests, and frames left in it would hide renders that the next test
  // expects.
  FreeFrameCache();
  Renders().clear();
}

}  // namespace frame_engine

int Pictor2Initialize(void) { return 1; }
int Pictor2Shutdown(void) { return 1; }

int GenerateImage2(ImageDesc* desc) {
  SceneDesc& scene = desc->oSceneDesc;
  const OutputDesc& out = desc->oOutputDesc;
  int inRange = 0;
  // Counts the entries equal to 1, up to the size recorded with the table. Without a table the
  // count stays 0.
  if (const int32_t* table = out.pInRange.get())
    for (size_t k = 0; k < out.pInRange.count(); ++k) inRange += table[k] == 1;
  // Values are copied at this moment, as callers change the flags between renders. The axis points
  // below are numbered from the length of the list: 1 to 8 after the first render, 2 to 9 after
  // the second.
  frame_engine::Renders().push_back({desc->oAnmDesc.iCurrentFrame, scene.iRenderFlags, out.iOutputFlags, inRange});
  const size_t bytes = static_cast<size_t>(scene.iWidth) * scene.iHeight * 4;
  uint8_t mark = frame_engine::Mark(desc->oAnmDesc.iCurrentFrame);
  // A missing or too small buffer is left alone, for instance after a test enlarges the size
  // without new buffers; the render is still recorded and reported as done.
  if (uint8_t* pixels = scene.pOutBuffer.get(); pixels && bytes <= scene.pOutBuffer.size())
    std::memset(pixels, mark, bytes);
  if (uint8_t* pixels = scene.pOutBuffer2.get(); pixels && bytes <= scene.pOutBuffer2.size())
    std::memset(pixels, static_cast<uint8_t>(~mark), bytes);
  // Like the engine: the projected axes are written back at every render.
  for (int k = 0; k < 8; ++k) scene.aiAxisPoints[k] = static_cast<int>(frame_engine::Renders().size()) + k;
  return 1;
}

// From here on the functions ignore their arguments and return constants. They add nothing to the
// list, so a count of renders is a count of GenerateImage2 calls.
int GetStyleInfo2(EffectCode, ImageDesc*, int) { return 1; }
int GetFrameCount2(const char*) { return 0; }
int HasAnimationTypeCntFile(const char*, int) { return 0; }
int HasFFDRoot(void) { return 0; }
int IsValidModel(const char*) { return 0; }
int SetCurrentModel(const char*) { return 0; }
int FontivaSetMaterial(void) { return 0; }
int GetFirstPrimitiveMaterial(MaterialRecord*) { return 0; }
int CleanOriginalData(void) { return 1; }
int PT2Drag(ImageDesc*, HWND) { return 32; }
int ReleaseDirectXRender(void) { return 1; }
