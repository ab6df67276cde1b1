// The .scx scene file: "LSCX", version 1, little-endian chunks padded to 4 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model.h"

namespace engine {

inline constexpr char kScxMagic[4] = {'L', 'S', 'C', 'X'};
inline constexpr uint32_t kScxVersion = 1;
inline constexpr size_t kScxHeaderSize = 16;
inline constexpr size_t kScxNameSize = 32;

// Reads a whole file image. On failure `error` says what is wrong and where (byte offset).
bool ReadScx(const uint8_t* data, size_t size, Model& model, std::string& error);
// Serialises every part of the model.
std::vector<uint8_t> WriteScx(const Model& model);

// Reads and writes through the platform's file layer (Windows-style paths).
bool ReadScxFile(const char* path, Model& model, std::string& error);
bool WriteScxFile(const char* path, const Model& model);

}  // namespace engine
