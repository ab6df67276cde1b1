// GIF decoding into full-canvas pages and encoding of pages with a bounded palette.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "imagelib/glib_records.h"
#include "platform/image_limits.h"

namespace vxgif {

// Limits for hostile files: one frame, and all pages of a file together.
constexpr uint64_t kMaxFramePixels = platform::kMaxImagePixels;
constexpr uint64_t kMaxTotalPixels = 2 * platform::kMaxImagePixels;

// Appends one page per frame, each the whole canvas as a viewer shows it. Transparent
// pixels get the exchange's background colour and the transparent mark. On failure the
// message says why and no page is left behind.
bool DecodeGif(const std::vector<uint8_t>& file, glib::ImageDataExchange* x);

struct EncodeOptions {
  int colours = 256;      // 1 to 256
  bool optimise = false;  // frame differences and the smaller of two encodings per frame
};

// The GIF file for the pages (all of the first page's size or cut to it). False with a
// message when the pages cannot be written.
bool EncodeGif(const glib::ImageDataExchange& x, const EncodeOptions& options, std::string& out,
               std::string& error);

}  // namespace vxgif
