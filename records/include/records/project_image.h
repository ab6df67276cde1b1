// The project file (.vpj) image of a scene record and its checks, for the project writer and
// the engine's load. The file holds the record without the last 58 slots of the second
// mesh-slot array; its pointer slots are another run's and never reach the live record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "records/image_desc.h"
#include "records/live_slots.h"

// The checks a project image must pass: exactly kProjectFileSize bytes whose size word is
// kProjectFileSize, version 0x20000, and the scene and animation parts of their own sizes.
inline bool IsProjectImage(const uint8_t* bytes, size_t size) {
  if (!bytes || size != static_cast<size_t>(kProjectFileSize)) return false;
  auto word = [bytes](size_t offset) {
    int32_t value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
  };
  return word(0) == kProjectFileSize && word(4) == kRecordVersion &&
         word(offsetof(ImageDesc, oSceneDesc)) == SceneDesc::kSize &&
         word(offsetof(ImageDesc, oAnmDesc)) == AnmDesc::kSize;
}

// Where a byte of the record stands in its project image: parts after the gap stand earlier
// by the gap's length.
constexpr size_t ProjectImageOffset(size_t recordOffset) {
  return recordOffset >= kProjectGapEnd ? recordOffset - (kProjectGapEnd - kProjectGapBegin) : recordOffset;
}

// Writes the project image of `record` (size word kProjectFileSize).
inline void ProjectImageFromRecord(const ImageDesc& record, uint8_t* bytes) {
  const auto* source = reinterpret_cast<const uint8_t*>(&record);
  std::memcpy(bytes, source, kProjectGapBegin);
  std::memcpy(bytes + kProjectGapBegin, source + kProjectGapEnd, sizeof(ImageDesc) - kProjectGapEnd);
  const int32_t size = kProjectFileSize;
  std::memcpy(bytes, &size, sizeof size);
}

// Replaces `live` by the record of a project image, keeping the live record's pointer slots
// and the bytes the file does not hold. false, and `live` unchanged, when the image fails
// IsProjectImage or `accept` refuses the loaded record.
template <typename Accept>
bool LoadProjectImage(const uint8_t* bytes, size_t size, ImageDesc& live, Accept accept) {
  if (!IsProjectImage(bytes, size)) return false;
  // Built in raw storage: an ImageDesc object going out of scope would free the slot
  // buffers its handles name, which are the live record's.
  auto storage = std::make_unique<uint8_t[]>(sizeof(ImageDesc));
  std::memcpy(storage.get(), &live, sizeof(ImageDesc));
  std::memcpy(storage.get(), bytes, kProjectGapBegin);
  std::memcpy(storage.get() + kProjectGapEnd, bytes + kProjectGapBegin, sizeof(ImageDesc) - kProjectGapEnd);
  auto* loaded = reinterpret_cast<ImageDesc*>(storage.get());
  loaded->iSize = ImageDesc::kSize;
  KeepLiveSlots(loaded, &live);
  if (!accept(*loaded)) return false;
  std::memcpy(static_cast<void*>(&live), loaded, sizeof(ImageDesc));
  return true;
}
