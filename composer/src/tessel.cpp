// The four exports: the mode of each call, the error of the last one, the break and the
// progress callback. One UI thread calls them; the state is the module's own.
#include "composer/tessel.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "clip_frames.h"
#include "composition.h"
#include "imaging/image.h"
#include "platform/system.h"
#include "result_file.h"

#define TESSEL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

int g_lastError = 0;
bool g_stop = false;
ComposerProgressCallback g_callback = nullptr;

struct Deleter {
  void operator()(imaging::Image* image) const { imaging::DestroyImages(image); }
};
using ImageList = std::unique_ptr<imaging::Image, Deleter>;

imaging::Image* MakeFrame(const tessel::Composition& composition, size_t i) {
  const std::vector<uint8_t> bgra = composition.Render(i);
  imaging::Image* frame = imaging::CreateImage(composition.width(), composition.height(), "BGRA", bgra.data());
  if (frame) imaging::SetDelay(frame, composition.Planned(i).delay);
  return frame;
}

imaging::Image* Probe(ComposerDesc& desc) {
  const int k = desc.iClipCount - 1;
  if (k < 0 || k >= ComposerDesc::kMaxClips) {
    g_lastError = COMPOSER_ERROR_TABLE;
    return nullptr;
  }
  const std::string path = tessel::ClipPath(desc, k);
  tessel::ClipFrames clip;
  if (path.empty()) {
    g_lastError = COMPOSER_ERROR_TABLE;
  } else if (!tessel::ReadClip(path, clip)) {
    g_lastError = COMPOSER_ERROR_CLIP;
  } else {
    desc.iClipFrames[k] = static_cast<int32_t>(clip.frames.size());
  }
  return nullptr;
}

// Every frame, told to the callback one by one; a break keeps the frames made so far.
imaging::Image* Play(const tessel::Composition& composition) {
  ImageList list;
  for (size_t i = 0; i < composition.FrameCount(); ++i) {
    imaging::Image* frame = MakeFrame(composition, i);
    if (!frame) {
      g_lastError = COMPOSER_ERROR_TOO_LARGE;
      return nullptr;
    }
    if (list) imaging::AppendFrame(list.get(), frame);
    else list.reset(frame);
    if (g_callback) g_callback(frame);
    if (g_stop) return list.release();
  }
  if (g_callback) g_callback(nullptr);
  return list.release();
}

imaging::Image* OneFrame(const tessel::Composition& composition, int number) {
  if (number < 1 || static_cast<size_t>(number) > composition.FrameCount()) return nullptr;
  imaging::Image* frame = MakeFrame(composition, static_cast<size_t>(number - 1));
  if (!frame) g_lastError = COMPOSER_ERROR_TOO_LARGE;
  else if (g_callback) g_callback(frame);
  return frame;
}

}  // namespace

TESSEL_EXPORT imaging::Image* IPComposer(ComposerDesc* desc) {
  g_lastError = 0;
  if (!desc) {
    g_lastError = COMPOSER_ERROR_TABLE;
    return nullptr;
  }
  const int32_t flags = desc->iFlags;
  if (flags & COMPOSER_PROBE) return Probe(*desc);
  if (!(flags & (COMPOSER_WRITE | COMPOSER_PLAY | COMPOSER_ONE_FRAME))) {
    g_lastError = COMPOSER_ERROR_TABLE;
    return nullptr;
  }
  tessel::Composition composition;
  g_lastError = composition.Prepare(*desc);
  if (g_lastError) {
    char line[64];
    std::snprintf(line, sizeof line, "the composer refuses the clip table: error %d", g_lastError);
    OutputDebugString(line);
    return nullptr;
  }
  if (flags & COMPOSER_WRITE) {
    const std::string path(desc->szOutPath, strnlen(desc->szOutPath, sizeof desc->szOutPath));
    if (!tessel::WriteResultGif(composition, path, (flags & COMPOSER_LOOP) != 0)) g_lastError = COMPOSER_ERROR_WRITE;
    return nullptr;
  }
  if (flags & COMPOSER_ONE_FRAME) return OneFrame(composition, desc->iFrame);
  return Play(composition);
}

TESSEL_EXPORT void IPComposerBreak(int stop) { g_stop = stop != 0; }

TESSEL_EXPORT int IPComposerGetLastError(void) { return g_lastError; }

TESSEL_EXPORT void IPComposerSetProgressCallback(ComposerProgressCallback callback) { g_callback = callback; }
