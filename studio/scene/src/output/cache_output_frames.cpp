// The frames of an output range in the preview's frame cache: those already there are only
// marked, the others rendered from a scratch copy, all sampled as the player samples them.
#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/pictor2.h"
#include "in_range_table.h"
#include "platform/dialogs.h"
#include "scene/frame_cache.h"
#include "scene/output.h"
#include "scene/playback.h"
#include "scene/scene_globals.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

namespace {

constexpr int kFrameNotCachedText = 5189;
constexpr int kSceneCaption = 5157;

}  // namespace

void CacheOutputFrames() {
  int32_t* inRange = InRangeTable();
  if (!inRange) return;
  const int frames = std::min(g_playerFrameCount, InRangeFrames());
  const float step = static_cast<float>(g_playerFrameCount) / static_cast<float>(OutputFrameCount());
  if (FrameCacheKeyChanged()) RenewFrameCacheKey();
  auto copy = std::make_unique<ImageDesc>(m_oImageDesc);
  // The frames only go to the cache: the copy asks for no file.
  copy->oOutputDesc.iOutputFlags = 0;
  const int range = copy->oOutputDesc.iFrameRange;
  const int lo = static_cast<int>(static_cast<float>(range & 0xffff) * step);
  const int hi = static_cast<int>(static_cast<float>((range >> 16) & 0xffff) * step);
  float f = lo < 0 ? 0.0f : static_cast<float>(lo);
  const size_t bytes = CachedFrameBytes();
  for (int k = 0; k < OutputFrameCount(); ++k, f += step) {
    const int e = static_cast<int>(f);
    if (e >= frames) continue;
    if (e < lo || e > hi) {
      inRange[e] = 0;
    } else if (IsFrameCached(e)) {
      inRange[e] = 1;
    } else if (uint8_t* place = CachedFramePixels(e)) {
      copy->oAnmDesc.iCurrentFrame = e;
      GenerateImage2(copy.get());
      if (const uint8_t* rendered = WorkingBuffer(*copy)) {
        std::memcpy(place, rendered, bytes);
        MarkFrameCached(e);
        inRange[e] = 1;
      }
    } else {
      ShowResMessage(g_pMainFrame ? g_pMainFrame->GetHWND() : nullptr, kFrameNotCachedText, kSceneCaption, MB_OK);
    }
  }
}
