/*
 * Turns one output request into files. ProduceOutput builds a short-lived Producer over the job,
 * and Run picks one route by the output flags: scene file, animated preview, frame range, size
 * estimate or single still. The range routes gather their frames in memory, from the studio's
 * cache or by calling job.render, before WriteOutputFile sees them. Rendered frames all pass
 * through the one canvas, so each is copied out before the next render.
 */
#include "output_request.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine_log.h"
#include "file_bytes.h"
#include "output_pixels.h"
#include "output_writer.h"
#include "platform/ptr32.h"
#include "scene_export.h"

namespace engine {
namespace {

constexpr int32_t kAnyOutput = OUTPUT_RENDER | OUTPUT_UNCHANGED | OUTPUT_ESTIMATE | OUTPUT_SCENE_FILE |
                               OUTPUT_CACHED_GIF | OUTPUT_CACHED_SERIES | OUTPUT_RENDERED_GIF | OUTPUT_RENDERED_SERIES;
constexpr int32_t kRanges = OUTPUT_CACHED_GIF | OUTPUT_CACHED_SERIES | OUTPUT_RENDERED_GIF | OUTPUT_RENDERED_SERIES;
constexpr int kPreviewSide = 256;

struct Frames {
  std::vector<imaging::GifFrame> list;
  std::vector<int> numbers;  // range index of each frame, for series names
};

class Producer {
 public:
  explicit Producer(const OutputJob& job)
      : job_(job), desc_(*job.desc), out_(desc_.oOutputDesc), s_(desc_.oSceneDesc),
        rect_(OutputRect(desc_, s_.iWidth, s_.iHeight)), mask_(TransparencyImageMask(out_, rect_.w, rect_.h)) {}

  // Flags may be combined, so the order of the tests is the precedence: a scene file wins over
  // everything, the preview over a plain range. An estimate whose file cannot be read falls
  // through to writing the still.
  bool Run(long& written) {
    const int32_t flags = out_.iOutputFlags;
    if (flags & OUTPUT_SCENE_FILE) {
      const long bytes = WriteSceneFile(job_.model, desc_, out_.szOutputPath);
      if (bytes < 0) return false;
      written += bytes;
      return true;
    }
    // Both sides must fit: 256 x 200 is a preview, 257 x 200 goes on to Range.
    const bool preview = (flags & OUTPUT_RENDERED_GIF) && s_.iRenderFlags == 0 && s_.iWidth <= kPreviewSide &&
                         s_.iHeight <= kPreviewSide;
    if (preview) return Preview(written);
    if (flags & kRanges) return Range(flags, written);
    if ((flags & OUTPUT_ESTIMATE) && !(flags & (OUTPUT_RENDER | OUTPUT_UNCHANGED))) {
      // The range call just before wrote the file; its size is the estimate.
      std::vector<uint8_t> existing;
      if (ReadFileBytes(out_.szOutputPath, existing)) {
        written = static_cast<long>(existing.size());
        return true;
      }
    }
    return Write(out_.iOutputKind, out_.szOutputPath, {Current(false)}, written);
  }

 private:
  imaging::GifFrame Current(bool outputVersion) const {
    return OutputFrame(desc_, job_.canvas, s_.iWidth, rect_, mask_, outputVersion);
  }

  bool Write(int32_t kind, const char* path, const std::vector<imaging::GifFrame>& frames, long& written) const {
    const long bytes = WriteOutputFile(out_, kind, path, frames, (out_.iGifOptions & GIF_LOOP) != 0,
                                       (out_.iGifOptions & GIF_OPTIMIZE) != 0);
    if (bytes < 0) return false;
    written += bytes;
    return true;
  }

  // GIF delays are whole hundredths of a second: 15 frames a second gives 100 / 15 = 6. A rate of
  // zero or less counts as 1, which avoids a division by zero.
  int Delay() const { return 100 / std::max(1, desc_.oAnmDesc.iFrameRate); }
  int FrameCount() const { return std::max(1, desc_.oAnmDesc.iFrameCount); }

  bool Rendered(int engineFrame, Frames& frames, int number) {
    if (!job_.render(engineFrame)) return false;
    frames.list.push_back(Current(false));
    frames.list.back().delay = Delay();
    frames.numbers.push_back(number);
    return true;
  }

  // Renders the whole animation whatever the frame range says, and overrides the record's colour
  // count and loop setting. One failed render ends it before anything is written.
  bool Preview(long& written) {
    Frames frames;
    for (int k = 0; k < FrameCount(); ++k) {
      if (!Rendered(OutputEngineFrame(k, job_.playerFrames, FrameCount()), frames, k)) return false;
    }
    OutputDesc preview = out_;
    preview.iGifColors = 256;
    const long bytes = WriteOutputFile(preview, OUTPUT_GIF, out_.szOutputPath, frames.list, true, false);
    if (bytes < 0) return false;
    written += bytes;
    return true;
  }

  // Frames of the studio's cache: the in-range table and the block, both checked against
  // their registered sizes; null when they cannot be used.
  const uint8_t* CacheBlock(const int32_t*& inRange, int& count) const {
    count = out_.iCacheFrameCount;
    const size_t frameBytes = static_cast<size_t>(s_.iWidth) * s_.iHeight * 4;
    inRange = static_cast<const int32_t*>(Ptr32Get(out_.pInRange.handle));
    const auto* block = static_cast<const uint8_t*>(Ptr32Get(out_.pCachedFrames.handle));
    // Dividing the block size by the frame size, instead of multiplying the count, keeps this test
    // free of overflow.
    if (count <= 0 || !inRange || !block || Ptr32Size(out_.pInRange.handle) < static_cast<size_t>(count) * 4 ||
        Ptr32Size(out_.pCachedFrames.handle) / frameBytes < static_cast<size_t>(count)) {
      return nullptr;
    }
    return block;
  }

  // Takes the frames whose table entry is exactly 1 and numbers them from 0; Range then adds the
  // first index. False sends Range to rendering instead.
  bool Cached(Frames& frames) {
    const int32_t* inRange = nullptr;
    int count = 0;
    const uint8_t* block = CacheBlock(inRange, count);
    if (!block) {
      EngineLog("the frame cache cannot be used: the frames are rendered");
      return false;
    }
    const bool outputVersions = (s_.iRenderFlags & RENDER_OUTPUT_PREVIEW) && out_.iTransparencyMode != 0;
    const size_t frameBytes = static_cast<size_t>(s_.iWidth) * s_.iHeight * 4;
    const uint8_t* pixels = nullptr;
    for (int e = 0; e < count; ++e) {
      if (inRange[e] != 1) continue;
      pixels = block + frameBytes * e;
      frames.list.push_back(OutputFrame(desc_, pixels, s_.iWidth, rect_, mask_, outputVersions));
      frames.list.back().delay = Delay();
      frames.numbers.push_back(static_cast<int>(frames.numbers.size()));
    }
    if (!pixels) return false;
    std::memcpy(job_.canvas, pixels, frameBytes);
    return true;
  }

  // The first index sits in the low 16 bits, the last in the high 16: 0x00090002 means 2..9, and
  // an animation of 8 frames cuts the last to 7.
  bool Range(int32_t flags, long& written) {
    const int first = out_.iFrameRange & 0xffff;
    const int last = std::min((out_.iFrameRange >> 16) & 0xffff, FrameCount() - 1);
    const bool gif = flags & (OUTPUT_CACHED_GIF | OUTPUT_RENDERED_GIF);
    Frames frames;
    if (!(flags & (OUTPUT_CACHED_GIF | OUTPUT_CACHED_SERIES)) || !Cached(frames)) {
      frames = {};
      if (first > last) {
        EngineLog("frame range %d..%d is empty: nothing is written", first, last);
        return false;
      }
      for (int k = first; k <= last; ++k) {
        if (!Rendered(OutputEngineFrame(k, job_.playerFrames, FrameCount()), frames, k)) return false;
      }
    } else {
      for (int& n : frames.numbers) n += first;
    }
    if (gif) return Write(OUTPUT_GIF, out_.szOutputPath, frames.list, written);
    // A series stops at its first failure; files already written stay and their bytes remain
    // counted.
    for (size_t i = 0; i < frames.list.size(); ++i) {
      const std::string name = SeriesName(out_.szOutputPath, frames.numbers[i]);
      if (!Write(out_.iOutputKind, name.c_str(), {frames.list[i]}, written)) return false;
    }
    return true;
  }

  const OutputJob& job_;
  const ImageDesc& desc_;
  const OutputDesc& out_;
  const SceneDesc& s_;
  // Must stay declared before mask_: members initialise in declaration order, and the mask needs
  // this size.
  PixelRect rect_;
  std::vector<uint8_t> mask_;
};

}  // namespace

bool WantsOutput(const ImageDesc& desc) {
  const OutputDesc& o = desc.oOutputDesc;
  return (o.iOutputFlags & kAnyOutput) && o.szOutputPath[0];
}

// Spreads the player's frames evenly, rounding down: k = 3 of 20 with 50 player frames gives 150 /
// 20 = 7. The 64-bit product cannot overflow.
int OutputEngineFrame(int k, int playerFrames, int frameCount) {
  if (playerFrames <= 0 || frameCount <= 0) return 0;
  return static_cast<int>(static_cast<int64_t>(k) * playerFrames / frameCount);
}

bool ProduceOutput(const OutputJob& job, long& written) {
  written = 0;
  return Producer(job).Run(written);
}

}  // namespace engine
