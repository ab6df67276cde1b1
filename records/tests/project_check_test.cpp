// The project check: a well-formed record passes, each kind of damage is refused with the
// record read back unchanged, and LoadProjectImage leaves the live record alone on refusal.
#include "records/project_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "records/project_image.h"
#include "records/record_copy.h"

namespace {

std::unique_ptr<RecordCopy> Good() {
  ImageDesc blank;
  auto copy = std::make_unique<RecordCopy>(blank);
  ImageDesc& d = copy->get();
  d.iSize = ImageDesc::kSize;
  d.iVersion = d.oSceneDesc.iVersion = d.oAnmDesc.iVersion = kRecordVersion;
  d.oSceneDesc.iSize = SceneDesc::kSize;
  d.oAnmDesc.iSize = AnmDesc::kSize;
  d.oSceneDesc.iWidth = d.oSceneDesc.iHeight = 800;
  d.oSceneDesc.iRenderWidth = 600;
  d.oSceneDesc.iRenderHeight = 800;
  d.oSceneDesc.iOffsetX = 200;
  return copy;
}

struct Damage {
  const char* what;
  std::function<void(ImageDesc&)> apply;
};

TEST(ProjectCheck, AcceptsAWellFormedRecord) { EXPECT_EQ(CheckProjectRecord(Good()->get()), nullptr); }

TEST(ProjectCheck, RefusesEachKindOfDamage) {
  const std::vector<Damage> damages = {
      {"record version", [](ImageDesc& d) { d.iVersion = 0x10000; }},
      {"scene size", [](ImageDesc& d) { d.oSceneDesc.iSize = 3000; }},
      {"animation version", [](ImageDesc& d) { d.oAnmDesc.iVersion = 0; }},
      {"canvas too wide", [](ImageDesc& d) { d.oSceneDesc.iWidth = 801; }},
      {"canvas empty", [](ImageDesc& d) { d.oSceneDesc.iHeight = 0; }},
      {"content past the right", [](ImageDesc& d) { d.oSceneDesc.iOffsetX = 201; }},
      {"negative offset", [](ImageDesc& d) { d.oSceneDesc.iOffsetY = -1; }},
      {"offset overflow", [](ImageDesc& d) { d.oSceneDesc.iOffsetY = 0x7fffffff; }},
      {"style entries", [](ImageDesc& d) { d.oSceneDesc.oStyle.parameterCount = 17; }},
      {"text length", [](ImageDesc& d) { d.oTextMesh.textLength = 128; }},
      {"characters", [](ImageDesc& d) { d.oTextMesh.charCount = -1; }},
      {"transparent colours", [](ImageDesc& d) { d.oOutputDesc.iTransColorCount = 13; }},
      {"clips", [](ImageDesc& d) { d.oComposerDesc.iClipCount = 257; }},
      {"web images", [](ImageDesc& d) { d.oWebPage.iImageCount = 129; }},
      {"model path", [](ImageDesc& d) { std::memset(d.oSceneDesc.szModelPath, 'a', 128); }},
      {"animation path", [](ImageDesc& d) { std::memset(d.oAnmDesc.szAnimPath, 'a', 256); }},
      {"face name", [](ImageDesc& d) { std::memset(d.oTextMesh.faceName, 'a', 128); }},
      {"material opacity map", [](ImageDesc& d) { std::memset(d.oMaterial.szOpacityMapPath, 'a', 128); }},
      {"composer result", [](ImageDesc& d) { std::memset(d.oComposerDesc.szOutPath, 'a', 128); }},
  };
  for (const Damage& damage : damages) {
    auto record = Good();
    damage.apply(record->get());
    EXPECT_NE(CheckProjectRecord(record->get()), nullptr) << damage.what;
  }
}

TEST(ProjectCheck, ARefusedImageLeavesTheLiveRecordByteForByte) {
  auto live = Good();
  std::memset(live->get().oSceneDesc.szModelPath, 0, 128);
  std::strcpy(live->get().oSceneDesc.szModelPath, "live.scx");
  auto file = Good();
  file->get().oSceneDesc.iWidth = 1000;
  std::vector<uint8_t> bytes(kProjectFileSize);
  ProjectImageFromRecord(file->get(), bytes.data());
  std::vector<uint8_t> before(sizeof(ImageDesc));
  std::memcpy(before.data(), &live->get(), before.size());
  EXPECT_FALSE(LoadProjectImage(bytes.data(), bytes.size(), live->get(),
                                [](const ImageDesc& r) { return CheckProjectRecord(r) == nullptr; }));
  EXPECT_EQ(std::memcmp(before.data(), &live->get(), before.size()), 0);
  file->get().oSceneDesc.iWidth = 800;
  ProjectImageFromRecord(file->get(), bytes.data());
  EXPECT_TRUE(LoadProjectImage(bytes.data(), bytes.size(), live->get(),
                               [](const ImageDesc& r) { return CheckProjectRecord(r) == nullptr; }));
  EXPECT_STREQ(live->get().oSceneDesc.szModelPath, "");
}

}  // namespace
