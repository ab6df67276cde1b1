// One palette for all frames of a GIF: ImageMagick's colour reduction over the opaque pixels
// of every frame at once, so frames share their colours and nothing is dithered.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "imaging/gif.h"
#include "magick.h"

namespace imaging {

using detail::Exception;
using detail::SetLastError;

namespace {

bool FrameShapeOk(const GifFrame& frame) {
  return frame.width > 0 && frame.height > 0 &&
         frame.bgra.size() == static_cast<size_t>(frame.width) * frame.height * 4;
}

}  // namespace

bool QuantizeFrames(const std::vector<GifFrame>& frames, int colours, bool reserveTransparent, Palette& palette,
                    std::vector<std::vector<uint8_t>>& indices) {
  if (!detail::EnsureStarted()) return false;
  if (colours < 2 || colours > 256 || frames.empty()) {
    SetLastError("bad colour count or no frames");
    return false;
  }
  // The opaque pixels of all frames as one strip; reduction works on its colours alone.
  std::vector<uint8_t> strip;
  for (const GifFrame& frame : frames) {
    if (!FrameShapeOk(frame)) {
      SetLastError("bad frame size");
      return false;
    }
    for (size_t i = 0; i < frame.bgra.size(); i += 4) {
      if (frame.bgra[i + 3]) strip.insert(strip.end(), {frame.bgra[i], frame.bgra[i + 1], frame.bgra[i + 2]});
    }
  }
  palette = Palette{};
  const int opaqueColours = reserveTransparent ? colours - 1 : colours;
  std::vector<uint8_t> reduced;
  if (!strip.empty()) {
    // Rows of a bounded width (the library limits an image's sides); the tail repeats the
    // last pixel, which adds no colour.
    const size_t count = strip.size() / 3;
    const size_t columns = std::min<size_t>(count, 1024), rows = (count + columns - 1) / columns;
    while (strip.size() < columns * rows * 3) strip.insert(strip.end(), strip.end() - 3, strip.end());
    Exception exception;
    ::Image* image = ConstituteImage(columns, rows, "BGR", CharPixel, strip.data(), exception.get());
    if (exception.Failed("quantise") || !image) {
      if (image) ::DestroyImage(image);
      return false;
    }
    QuantizeInfo info;
    GetQuantizeInfo(&info);
    info.number_colors = static_cast<size_t>(opaqueColours);
    info.dither = MagickFalse;
    info.dither_method = NoDitherMethod;
    const bool quantised = QuantizeImage(&info, image) != MagickFalse;
    reduced.resize(strip.size());
    const bool exported =
        quantised && ExportImagePixels(image, 0, 0, columns, rows, "BGR", CharPixel, reduced.data(), exception.get());
    ::DestroyImage(image);
    if (!exported || exception.Failed("quantise")) {
      if (!quantised) SetLastError("colour reduction failed");
      return false;
    }
  }
  std::unordered_map<uint32_t, uint8_t> lookup;
  size_t next = 0;
  indices.assign(frames.size(), {});
  for (size_t f = 0; f < frames.size(); ++f) {
    const GifFrame& frame = frames[f];
    std::vector<uint8_t>& out = indices[f];
    out.resize(static_cast<size_t>(frame.width) * frame.height);
    for (size_t p = 0; p < out.size(); ++p) {
      if (!frame.bgra[p * 4 + 3]) continue;  // filled in below, once the palette is complete
      const uint32_t rgb = (uint32_t{reduced[next + 2]} << 16) | (uint32_t{reduced[next + 1]} << 8) | reduced[next];
      next += 3;
      auto [it, added] = lookup.emplace(rgb, static_cast<uint8_t>(palette.colours.size()));
      if (added) {
        if (palette.colours.size() >= static_cast<size_t>(opaqueColours)) {
          SetLastError("colour reduction gave too many colours");
          return false;
        }
        palette.colours.push_back(rgb);
      }
      out[p] = it->second;
    }
  }
  if (reserveTransparent) {
    palette.transparent = static_cast<int>(palette.colours.size());
    palette.colours.push_back(0);
    for (size_t f = 0; f < frames.size(); ++f) {
      for (size_t p = 0; p < indices[f].size(); ++p) {
        if (!frames[f].bgra[p * 4 + 3]) indices[f][p] = static_cast<uint8_t>(palette.transparent);
      }
    }
  }
  if (palette.colours.empty()) palette.colours.push_back(0);
  return true;
}

void MapToPalette(std::vector<GifFrame>& frames, const Palette& palette, const std::vector<std::vector<uint8_t>>& indices) {
  for (size_t f = 0; f < frames.size() && f < indices.size(); ++f) {
    for (size_t p = 0; p < indices[f].size(); ++p) {
      uint8_t* px = &frames[f].bgra[p * 4];
      if (!px[3]) continue;
      const uint32_t rgb = palette.colours[indices[f][p]];
      px[0] = static_cast<uint8_t>(rgb);
      px[1] = static_cast<uint8_t>(rgb >> 8);
      px[2] = static_cast<uint8_t>(rgb >> 16);
    }
  }
}

}  // namespace imaging
