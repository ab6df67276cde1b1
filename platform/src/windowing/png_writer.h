// A small PNG encoder: 8-bit RGB, no filtering, stored (uncompressed) deflate blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::windowing {

// Encodes BGRA rows (top row first; alpha ignored) as a PNG file image.
std::vector<uint8_t> EncodePng(const uint8_t* bgra, int width, int height, ptrdiff_t stride);
bool WritePngFile(const std::string& path, const std::vector<uint8_t>& png);

}  // namespace platform::windowing
