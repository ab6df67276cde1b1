// libFuzzer: project, material and light files of any bytes load whole or leave the record
// unchanged. The first byte picks the kind; a project input is laid over a valid project
// image so the checks after the size words are reached.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "load_mode.h"
#include "records/project_image.h"

namespace {

// A record in raw storage (an ImageDesc object would free slot buffers when destroyed).
struct RawRecord {
  std::unique_ptr<uint8_t[]> bytes = std::make_unique<uint8_t[]>(sizeof(ImageDesc));
  ImageDesc& get() { return *reinterpret_cast<ImageDesc*>(bytes.get()); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const char* const kNames[] = {"a.vpj", "a.mtl", "a.lit"};
  const char* name = kNames[data[0] % 3];
  std::vector<uint8_t> file(data + 1, data + size);
  if (data[0] % 3 == 0 && !file.empty() && file[0] == 0xFF) {
    // A valid project with the rest of the input written over it from byte 8.
    std::vector<uint8_t> project(kProjectFileSize, 0);
    const int32_t words[] = {kProjectFileSize, kRecordVersion};
    std::memcpy(project.data(), words, sizeof words);
    const int32_t scene = SceneDesc::kSize, anm = AnmDesc::kSize;
    std::memcpy(&project[offsetof(ImageDesc, oSceneDesc)], &scene, 4);
    std::memcpy(&project[offsetof(ImageDesc, oAnmDesc)], &anm, 4);
    std::memcpy(&project[offsetof(ImageDesc, oSceneDesc) + 4], words + 1, 4);
    std::memcpy(&project[offsetof(ImageDesc, oAnmDesc) + 4], words + 1, 4);
    const int32_t sides[] = {64, 64};
    std::memcpy(&project[offsetof(ImageDesc, oSceneDesc.iWidth)], sides, sizeof sides);
    std::memcpy(&project[offsetof(ImageDesc, oSceneDesc.iRenderWidth)], sides, sizeof sides);
    for (size_t i = 1; i < file.size() && 0x100 + i < project.size(); ++i) project[0x100 + i] = file[i];
    file = project;
  }
  RawRecord live;
  std::memset(live.bytes.get(), 0x3C, sizeof(ImageDesc));
  std::vector<uint8_t> before(live.bytes.get(), live.bytes.get() + sizeof(ImageDesc));
  const int loaded = engine::LoadBytesIntoRecord(name, file, live.get());
  if (!loaded && std::memcmp(before.data(), live.bytes.get(), before.size()) != 0) __builtin_trap();
  if (loaded && live.get().iSize != ImageDesc::kSize && data[0] % 3 == 0) __builtin_trap();
  return 0;
}
