// Writing the frame range of the scene: one frame as a still, a range as an animated GIF or
// a numbered series. Ranges of images at most 256 x 256 hand the engine the preview's frame
// cache, so frames rendered for playback are not rendered again.
#include <algorithm>
#include <memory>

#include "engine/pictor2.h"
#include "in_range_table.h"
#include "output_crop.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "scene/export_choices.h"
#include "scene/save_output.h"
#include "scene/frame_cache.h"
#include "scene/output.h"
#include "scene/path_format.h"
#include "scene/playback.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

namespace {

constexpr int kRangeReversedText = 5192;
constexpr int kSceneCaption = 5157;

HWND MainWindow() { return g_pMainFrame ? g_pMainFrame->GetHWND() : nullptr; }

// The range flag for the output kind; 0 for a kind that has no range.
int32_t RangeFlag(int32_t kind, bool small) {
  if (kind == OUTPUT_GIF) return small ? OUTPUT_CACHED_GIF : OUTPUT_RENDERED_GIF;
  if (kind == OUTPUT_BMP || kind == OUTPUT_JPG || kind == OUTPUT_PNG)
    return small ? OUTPUT_CACHED_SERIES : OUTPUT_RENDERED_SERIES;
  return 0;
}

// The cache serves the copy only when its frames have the copy's size: a custom size is
// written at its real size, which the preview's frames may not have.
bool CacheServes(const ImageDesc& copy) {
  const SceneDesc& live = m_oImageDesc.oSceneDesc;
  return copy.oSceneDesc.iWidth == live.iWidth && copy.oSceneDesc.iHeight == live.iHeight &&
         CachedFrameCount() == g_playerFrameCount && g_playerFrameCount > 0;
}

}  // namespace

void RenderOutputFrames(const char* path) {
  auto copy = std::make_unique<ImageDesc>(m_oImageDesc);
  OutputDesc& out = copy->oOutputDesc;
  const int first = out.iFrameRange & 0xffff;
  const int last = (out.iFrameRange >> 16) & 0xffff;
  if (first > last) {
    ShowResMessage(MainWindow(), kRangeReversedText, kSceneCaption, MB_OK);
    return;
  }
  out.pInRange.handle = 0;
  out.pCachedFrames.handle = 0;
  if (first == last) {
    MarkOutputChange(copy.get());
    int frame = first;
    if (g_playerActive && g_exportFrameChoice == FRAMES_TYPED_RANGE) {
      float ratio = static_cast<float>(g_playerFrameCount) / static_cast<float>(OutputFrameCount());
      frame = std::max(0, static_cast<int>(ratio * static_cast<float>(last + 1)) - 1);
    }
    copy->oAnmDesc.iCurrentFrame = frame;
    ApplyCustomSize(copy.get(), 0);
  } else {
    ApplyCustomSize(copy.get(), 0);
    const SceneDesc& scene = copy->oSceneDesc;
    const bool small = FitsFrameCache(scene.iWidth, scene.iHeight);
    const int32_t flag = RangeFlag(out.iOutputKind, small);
    if (!flag) return;
    out.iOutputFlags |= flag;
    out.iCacheFrameCount = g_playerFrameCount;
    if (small) {
      PrepareFrameCache();
      NewInRangeTable(g_playerFrameCount);
      if (CacheServes(*copy) && InRangeTable()) {
        CacheOutputFrames();
        out.pInRange.handle = InRangeHandle();
        out.pCachedFrames.handle = FrameCacheHandle();
      }
    }
  }
  copy->oSceneDesc.iRenderFlags &= ~(RENDER_NORMAL | RENDER_LOAD);
  if (!FormatPath(out.szOutputPath, "%s", path)) return;  // a cut path would name another file
  SetOutputCrop(copy.get());
  GenerateImage2(copy.get());
  OutputDesc& live = m_oImageDesc.oOutputDesc;
  if ((live.iOutputFlags & OUTPUT_ESTIMATE) && first != last &&
      (out.iOutputKind == OUTPUT_BMP || out.iOutputKind == OUTPUT_JPG))
    live.iOutputBytes = out.iOutputBytes;
  SetCurrentDirectory(g_appFolder);
}
