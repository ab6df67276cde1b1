#include "output_writer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine_log.h"
#include "file_bytes.h"
#include "imaging/image.h"
#include "platform/files.h"

namespace engine {
namespace {

struct Rect {
  int x, y, w, h;
};

// The crop in canvas pixels cut by the canvas; all zero: the content rectangle.
Rect OutputRect(const ImageDesc& desc, int width, int height) {
  const SceneDesc& s = desc.oSceneDesc;
  const int* crop = desc.oOutputDesc.aiCrop;
  if (!crop[0] && !crop[1] && !crop[2] && !crop[3]) return {s.iOffsetX, s.iOffsetY, s.iRenderWidth, s.iRenderHeight};
  const int l = std::clamp(crop[0], 0, width), t = std::clamp(crop[1], 0, height);
  const int r = std::clamp(crop[2], 0, width), b = std::clamp(crop[3], 0, height);
  return {l, t, std::max(0, r - l), std::max(0, b - t)};
}

}  // namespace

bool WantsStillOutput(const ImageDesc& desc) {
  const OutputDesc& o = desc.oOutputDesc;
  return (o.iOutputFlags & (OUTPUT_RENDER | OUTPUT_UNCHANGED)) && o.szOutputPath[0];
}

long WriteStillOutput(const ImageDesc& desc, const uint8_t* canvas, int width, int height) {
  const OutputDesc& o = desc.oOutputDesc;
  if (o.iOutputKind != OUTPUT_PNG) {
    EngineLog("output kind %d is not written by this engine yet", o.iOutputKind);
    return -1;
  }
  const Rect r = OutputRect(desc, width, height);
  if (r.w <= 0 || r.h <= 0) {
    EngineLog("output rectangle is empty");
    return -1;
  }
  const bool alpha = o.iTransparencyMode == 1;
  const int channels = alpha ? 4 : 3;
  std::vector<uint8_t> pixels(static_cast<size_t>(r.w) * r.h * channels);
  for (int y = 0; y < r.h; ++y) {
    for (int x = 0; x < r.w; ++x) {
      const uint8_t* p = canvas + (static_cast<size_t>(r.y + y) * width + r.x + x) * 4;
      std::copy_n(p, channels, &pixels[(static_cast<size_t>(y) * r.w + x) * channels]);
    }
  }
  imaging::Image* image = imaging::CreateImage(r.w, r.h, alpha ? "BGRA" : "BGR", pixels.data());
  if (!image) {
    EngineLog("output picture cannot be made: %s", imaging::LastError());
    return -1;
  }
  const std::string temporary = TemporarySibling(o.szOutputPath);
  bool ok = imaging::WriteImage(image, temporary.c_str());
  imaging::DestroyImages(image);
  if (ok) ok = MoveFileEx(temporary.c_str(), o.szOutputPath, MOVEFILE_REPLACE_EXISTING) != FALSE;
  if (!ok) {
    EngineLog("output %s cannot be written: %s", o.szOutputPath, imaging::LastError());
    DeleteFile(temporary.c_str());
    return -1;
  }
  std::vector<uint8_t> written;
  return ReadFileBytes(o.szOutputPath, written) ? static_cast<long>(written.size()) : -1;
}

}  // namespace engine
