/*
 * Saves canvases as picture files through the imaging library, either singly or as frames of an
 * animation. FromCanvas copies the pixels into a library image, and Write turns a library failure
 * into an exception.
 */
#include "image_files.h"

#include <imaging/image.h>

#include <memory>
#include <stdexcept>

namespace appfiles {
namespace {

// Frees a whole frame list from its head, so one pointer is enough for an animation.
struct ImageList {
  void operator()(imaging::Image* image) const { imaging::DestroyImages(image); }
};
using ImagePtr = std::unique_ptr<imaging::Image, ImageList>;

// Drops the alpha byte, so transparency is not carried over. The caller has to destroy the
// returned image.
imaging::Image* FromCanvas(const Canvas& canvas) {
  std::vector<unsigned char> bgr(static_cast<size_t>(canvas.width()) * canvas.height() * 3);
  const uint32_t* p = canvas.pixels();
  for (size_t i = 0; i < bgr.size() / 3; ++i) {
    bgr[i * 3] = p[i] & 0xFF;
    bgr[i * 3 + 1] = (p[i] >> 8) & 0xFF;
    bgr[i * 3 + 2] = (p[i] >> 16) & 0xFF;
  }
  imaging::Image* image = imaging::CreateImage(canvas.width(), canvas.height(), "BGR", bgr.data());
  if (!image) throw std::runtime_error(std::string("cannot make a picture: ") + imaging::LastError());
  return image;
}

void Write(imaging::Image* image, const std::string& path) {
  if (!imaging::WriteImage(image, path.c_str()))
    throw std::runtime_error("cannot write " + path + ": " + imaging::LastError());
}

}  // namespace

void WritePicture(const Canvas& canvas, const std::string& path) {
  ImagePtr image(FromCanvas(canvas));
  Write(image.get(), path);
}

void WriteAnimation(const std::vector<const Canvas*>& frames, int delay, const std::string& path) {
  if (frames.empty()) throw std::runtime_error("an animation needs frames: " + path);
  ImagePtr head(FromCanvas(*frames.front()));
  imaging::SetDelay(head.get(), delay);
  for (size_t i = 1; i < frames.size(); ++i) {
    imaging::Image* frame = FromCanvas(*frames[i]);
    imaging::SetDelay(frame, delay);
    // The frame now belongs to the list under `head` and is not freed separately.
    imaging::AppendFrame(head.get(), frame);
  }
  Write(head.get(), path);
}

}  // namespace appfiles
