// libFuzzer: a project-sized input loaded as load mode loads a .vpj; when it loads, its scene
// is drawn small (the background: no renderer runs here) and written with the project's own
// output fields. A failed output must leave no temporary file; a successful one writes bytes.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "background.h"
#include "compose.h"
#include "load_mode.h"
#include "output_request.h"
#include "record_checks.h"
#include "records/project_image.h"

namespace {

constexpr int kSide = 24;
constexpr int kMaxFrames = 6;

struct RawRecord {
  std::unique_ptr<uint8_t[]> bytes = std::make_unique<uint8_t[]>(sizeof(ImageDesc));
  ImageDesc& get() { return *reinterpret_cast<ImageDesc*>(bytes.get()); }
};

const std::string& Folder() {
  static const std::string folder = [] {
    char name[] = "/tmp/project_output_fuzz.XXXXXX";
    if (!mkdtemp(name)) __builtin_trap();
    static std::string made = name;
    std::atexit([] { rmdir(made.c_str()); });
    return made;
  }();
  return folder;
}

// Empties the folder; true when a temporary name was left in it.
bool EmptyFolder() {
  bool temporary = false;
  DIR* dir = opendir(Folder().c_str());
  if (!dir) __builtin_trap();
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    temporary |= name.find("~writing") != std::string::npos;
    std::remove((Folder() + "/" + name).c_str());
  }
  closedir(dir);
  return temporary;
}

// A valid project with the input written over its record: first over the output part from
// its flags on, so that short inputs reach the writers, then over the rest from byte 0x100.
std::vector<uint8_t> Project(const uint8_t* data, size_t size) {
  RawRecord raw;
  uint8_t* record = raw.bytes.get();
  std::memset(record, 0, sizeof(ImageDesc));
  const size_t output = offsetof(ImageDesc, oOutputDesc.iOutputFlags);
  const size_t head = std::min(size, sizeof(ImageDesc) - output);
  if (head) std::memcpy(record + output, data, head);
  for (size_t i = head; i < size && 0x100 + i - head < sizeof(ImageDesc); ++i) record[0x100 + i - head] = data[i];
  ImageDesc& desc = raw.get();
  desc.iVersion = kRecordVersion;
  desc.oSceneDesc.iSize = SceneDesc::kSize;
  desc.oSceneDesc.iVersion = kRecordVersion;
  desc.oAnmDesc.iSize = AnmDesc::kSize;
  desc.oSceneDesc.iWidth = desc.oSceneDesc.iHeight = kSide;
  desc.oSceneDesc.iRenderWidth = desc.oSceneDesc.iRenderHeight = kSide;
  desc.oSceneDesc.iOffsetX = desc.oSceneDesc.iOffsetY = 0;
  std::vector<uint8_t> project(kProjectFileSize);
  ProjectImageFromRecord(desc, project.data());
  return project;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kProjectFileSize) return 0;
  RawRecord live;
  std::memset(live.bytes.get(), 0, sizeof(ImageDesc));
  // The input as the whole file when it starts like one, else laid over a valid project.
  const int32_t words[] = {kProjectFileSize, kRecordVersion};
  std::vector<uint8_t> file = size >= 8 && std::memcmp(data, words, 8) == 0 ? std::vector<uint8_t>(data, data + size)
                                                                             : Project(data, size);
  if (!engine::LoadBytesIntoRecord("a.vpj", file, live.get())) return 0;

  ImageDesc& desc = live.get();
  engine::SanitiseRecord(desc);
  SceneDesc& s = desc.oSceneDesc;
  // Small, with nothing read from files the input names; the output goes to the scratch folder.
  s.iWidth = s.iHeight = kSide;
  s.iRenderWidth = std::clamp(s.iRenderWidth, 1, kSide);
  s.iRenderHeight = std::clamp(s.iRenderHeight, 1, kSide);
  s.iOffsetX = std::clamp(s.iOffsetX, 0, kSide - s.iRenderWidth);
  s.iOffsetY = std::clamp(s.iOffsetY, 0, kSide - s.iRenderHeight);
  s.szBgImagePath[0] = '\0';
  desc.oAnmDesc.iFrameCount = std::min(desc.oAnmDesc.iFrameCount, kMaxFrames);
  OutputDesc& o = desc.oOutputDesc;
  o.szTransImagePath[0] = '\0';
  std::snprintf(o.szOutputPath, sizeof o.szOutputPath, "%s/out", Folder().c_str());

  std::vector<uint8_t> canvas(static_cast<size_t>(kSide) * kSide * 4);
  auto draw = [&](int) {
    std::vector<uint8_t> content;
    engine::DrawBackground(s, s.iRenderWidth, s.iRenderHeight, content);
    engine::PlaceInCanvas(content, s.iRenderWidth, s.iRenderHeight, s.iOffsetX, s.iOffsetY, kSide, kSide, canvas.data());
    return true;
  };
  draw(0);
  if (!engine::WantsOutput(desc)) return 0;
  engine::OutputJob job;
  job.desc = &desc;
  job.canvas = canvas.data();
  job.render = draw;
  long written = 0;
  const bool ok = engine::ProduceOutput(job, written);
  if (EmptyFolder()) __builtin_trap();
  if (ok && written <= 0) __builtin_trap();
  if (!ok && written != 0 && !(o.iOutputFlags & (0x8 | 0x40))) __builtin_trap();
  return 0;
}
