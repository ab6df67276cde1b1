#include "clip_frames.h"

#include <memory>

#include "imaging/image.h"

namespace tessel {
namespace {

struct Deleter {
  void operator()(imaging::Image* image) const { imaging::DestroyImages(image); }
};
using ImageList = std::unique_ptr<imaging::Image, Deleter>;

}  // namespace

bool ReadClip(const std::string& path, ClipFrames& clip) {
  clip = {};
  ImageList read(imaging::ReadImage(path.c_str()));
  if (!read) return false;
  ImageList whole(imaging::CoalesceFrames(read.get()));
  if (!whole) return false;
  clip.width = imaging::Columns(whole.get());
  clip.height = imaging::Rows(whole.get());
  if (clip.width <= 0 || clip.height <= 0) return false;
  for (const imaging::Image* f = whole.get(); f; f = imaging::NextFrame(f)) {
    if (imaging::Columns(f) != clip.width || imaging::Rows(f) != clip.height) return false;
    std::vector<uint8_t> bgra(static_cast<size_t>(clip.width) * clip.height * 4);
    if (!imaging::ExportPixels(f, 0, 0, clip.width, clip.height, "BGRA", bgra.data())) return false;
    clip.frames.push_back(std::move(bgra));
  }
  return !clip.frames.empty();
}

}  // namespace tessel
