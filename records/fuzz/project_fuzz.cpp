// libFuzzer: project files of any bytes go through the load, the project check and the take
// over of the live record's slots. A refused file leaves the live record byte for byte; an
// accepted one written again and reloaded writes the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "records/project_check.h"
#include "records/project_image.h"
#include "records/record_copy.h"

namespace {

bool Accept(const ImageDesc& record) { return CheckProjectRecord(record) == nullptr; }

// A well-formed project image with the input laid over it from `at` on, so that the checks
// after the size words are reached.
std::vector<uint8_t> Overlay(const uint8_t* data, size_t size, size_t at) {
  std::vector<uint8_t> image(kProjectFileSize, 0);
  auto put = [&image](size_t offset, int32_t value) { std::memcpy(&image[offset], &value, 4); };
  put(0, kProjectFileSize);
  put(4, kRecordVersion);
  put(offsetof(ImageDesc, oSceneDesc), SceneDesc::kSize);
  put(offsetof(ImageDesc, oSceneDesc) + 4, kRecordVersion);
  put(offsetof(ImageDesc, oAnmDesc), AnmDesc::kSize);
  put(offsetof(ImageDesc, oAnmDesc) + 4, kRecordVersion);
  put(offsetof(ImageDesc, oSceneDesc.iWidth), 64);
  put(offsetof(ImageDesc, oSceneDesc.iHeight), 64);
  put(offsetof(ImageDesc, oSceneDesc.iRenderWidth), 64);
  put(offsetof(ImageDesc, oSceneDesc.iRenderHeight), 64);
  for (size_t i = 0; i < size && at + i < image.size(); ++i) image[at + i] = data[i];
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  std::vector<uint8_t> file;
  if (data[0] & 1) {
    file.assign(data + 1, data + size);
  } else {
    size_t at = (static_cast<size_t>(data[1]) << 8 | data[2]) % kProjectFileSize;
    file = Overlay(data + 3, size - 3, at);
  }
  // Raw bytes, never an ImageDesc object: its destructor would free the slot buffers.
  const std::vector<uint8_t> start(sizeof(ImageDesc), 0x3C);
  RecordCopy live(*reinterpret_cast<const ImageDesc*>(start.data()));
  std::vector<uint8_t> before(sizeof(ImageDesc));
  std::memcpy(before.data(), &live.get(), before.size());
  if (!LoadProjectImage(file.data(), file.size(), live.get(), Accept)) {
    if (std::memcmp(before.data(), &live.get(), before.size()) != 0) __builtin_trap();
    return 0;
  }
  std::vector<uint8_t> first(kProjectFileSize), second(kProjectFileSize);
  ProjectImageFromRecord(live.get(), first.data());
  RecordCopy again(live.get());
  if (!LoadProjectImage(first.data(), first.size(), again.get(), Accept)) __builtin_trap();
  ProjectImageFromRecord(again.get(), second.data());
  if (first != second) __builtin_trap();
  return 0;
}
