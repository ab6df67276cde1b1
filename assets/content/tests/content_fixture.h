// What the content tests share: the program folder as the current directory with the engine
// started, the shipped galleries read back, pictures read through the imaging adapter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "manifest.h"

namespace contenttest {

inline const std::string kApp = LUMORA_APP_DIR;

// The eight galleries as they were written (pages 1..8 in order); an empty page when a file
// cannot be read.
const std::vector<thumbgen::GalleryManifest>& ShippedGalleries();
const thumbgen::GalleryManifest& Page(int page);

struct Frame {
  int width = 0, height = 0;
  std::vector<uint8_t> bgra;
};
// Every frame of a picture file (a path relative to the program folder); empty when unreadable.
std::vector<Frame> ReadFrames(const std::string& path);

bool Exists(const std::string& path);
std::string Lower(std::string text);

}  // namespace contenttest
