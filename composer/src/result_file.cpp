#include "result_file.h"

#include "imaging/gif.h"
#include "platform/files.h"

namespace tessel {
namespace {

// A sibling name keeping the folder, so the rename stays on one file system.
std::string TemporaryName(const std::string& path) { return path + "~composing"; }

}  // namespace

bool WriteResultGif(const Composition& composition, const std::string& path, bool loop) {
  if (path.empty()) return false;
  std::vector<imaging::GifFrame> frames;
  frames.reserve(composition.FrameCount());
  for (size_t i = 0; i < composition.FrameCount(); ++i) {
    imaging::GifFrame frame{composition.width(), composition.height(), composition.Render(i),
                            composition.Planned(i).delay};
    // GIF pixels are opaque or transparent; a dissolve into transparency turns at half way.
    for (size_t p = 3; p < frame.bgra.size(); p += 4) frame.bgra[p] = frame.bgra[p] >= 128 ? 255 : 0;
    frames.push_back(std::move(frame));
  }
  imaging::GifOptions options;
  options.loop = loop ? 0 : -1;
  options.optimise = true;
  const std::string temporary = TemporaryName(path);
  bool ok = imaging::WriteGif(temporary.c_str(), frames, options);
  if (ok) ok = MoveFileEx(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
  if (!ok) DeleteFile(temporary.c_str());
  return ok;
}

}  // namespace tessel
