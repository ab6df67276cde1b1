// Load mode: projects, materials and lights into the record through GenerateImage2.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "engine_fixture.h"
#include "records/project_image.h"

namespace engine_test {
namespace {

// The temporary stream closes at the end of the statement, so the file is complete before the
// engine opens it. An existing file is replaced, which lets the cases reuse one name.
void WriteBytes(const std::string& path, const void* data, size_t size) {
  std::ofstream(path, std::ios::binary).write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Load mode takes its file from the model path, and the flag turns GenerateImage2 from rendering
// to reading. Returns the engine's result, 1 for loaded and 0 for refused. The path must fit
// szModelPath, and both fields stay set afterwards.
int Load(ImageDesc& desc, const std::string& path) {
  std::strcpy(desc.oSceneDesc.szModelPath, path.c_str());
  desc.oSceneDesc.iRenderFlags = RENDER_LOAD;
  return GenerateImage2(&desc);
}

// A project whose every section differs from the defaults.
std::vector<uint8_t> SavedProject(ImageDesc& desc) {
  // Called for its effect on the shared record, which is the one both tests pass in as desc.
  DefaultRecord(200, 160);
  SetText(desc, "Saved", EFFECT_QUICK_PREVIEW);
  // The animation section needs its own size to be accepted on loading: a 0 there is one of the
  // refused cases below.
  desc.oAnmDesc.iSize = AnmDesc::kSize;
  desc.oAnmDesc.iVersion = kRecordVersion;
  desc.oSceneDesc.fCamAzimuth = 10;
  desc.oAnmDesc.fPosition[2] = 12;
  desc.oImageProcDesc.oColumn1.fHue = 30;
  desc.oMaterial.fColor[1] = 0.25f;
  desc.fGlowStrength = 0.5f;
  std::strcpy(desc.oOutputDesc.szOutputPath, "out.png");
  // The file is shorter than the record, because the gap between kProjectGapBegin and
  // kProjectGapEnd is left out of it.
  std::vector<uint8_t> bytes(kProjectFileSize);
  ProjectImageFromRecord(desc, bytes.data());
  return bytes;
}

TEST(LoadMode, AProjectLoadsIntoEqualSectionsKeepingTheLiveSlots) {
  ImageDesc& desc = m_oImageDesc;
  std::vector<uint8_t> bytes = SavedProject(desc);
  // A stale handle from another run in the file's pointer slots.
  const uint32_t stale = 0x7777;
  // Record offsets can be used on the file's bytes here because the scene section lies ahead of
  // the gap.
  std::memcpy(&bytes[offsetof(ImageDesc, oSceneDesc.pOutBuffer)], &stale, 4);
  const std::string path = (Scratch() / "saved.vpj").string();
  WriteBytes(path, bytes.data(), bytes.size());

  // Resets the record to another size, so the 200, the text and the other values checked below can
  // only have come from the file.
  DefaultRecord(128, 128);
  // Both handles are noted before the load. Handles belong to the running process, so the load
  // must keep these and ignore the file's, 0x7777 included.
  const uint32_t liveBuffer = desc.oSceneDesc.pOutBuffer.handle;
  const uint32_t liveSlot = desc.oTextMesh.weldedSlots[59].vertices.elements.handle;
  ASSERT_EQ(Load(desc, path), 1);
  EXPECT_EQ(desc.iSize, ImageDesc::kSize);
  EXPECT_EQ(desc.oSceneDesc.pOutBuffer.handle, liveBuffer);
  EXPECT_EQ(desc.oTextMesh.weldedSlots[59].vertices.elements.handle, liveSlot);
  EXPECT_EQ(desc.oSceneDesc.iWidth, 200);
  EXPECT_EQ(desc.oSceneDesc.fCamAzimuth, 10.0f);
  EXPECT_EQ(desc.oAnmDesc.fPosition[2], 12.0f);
  EXPECT_STREQ(desc.oTextMesh.text, "Saved");
  EXPECT_EQ(desc.oImageProcDesc.oColumn1.fHue, 30.0f);
  EXPECT_EQ(desc.oMaterial.fColor[1], 0.25f);
  EXPECT_EQ(desc.fGlowStrength, 0.5f);
  EXPECT_STREQ(desc.oOutputDesc.szOutputPath, "out.png");
  // Sections after the gap come back at their record offsets.
  std::vector<uint8_t> again(kProjectFileSize);
  ProjectImageFromRecord(desc, again.data());
  std::memcpy(&bytes[offsetof(ImageDesc, oSceneDesc.pOutBuffer)], &liveBuffer, 4);
  const size_t pointerSlots[] = {offsetof(ImageDesc, oSceneDesc.pOutBuffer2), offsetof(ImageDesc, oSceneDesc.iRenderFlags)};
  for (size_t at : pointerSlots) std::memcpy(&bytes[at], &again[at], 4);
  // Past the gap a section sits earlier in the file than in the record by the gap's length, hence
  // the subtraction. The comparison starts at the output section and runs to the end of the file,
  // stopping at the first differing byte and printing its offset.
  for (size_t i = offsetof(ImageDesc, oOutputDesc) - (kProjectGapEnd - kProjectGapBegin); i < again.size(); ++i) {
    ASSERT_EQ(again[i], bytes[i]) << i;
  }
}

TEST(LoadMode, BadProjectsAreRefusedAndTheRecordStays) {
  ImageDesc& desc = m_oImageDesc;
  const std::vector<uint8_t> good = SavedProject(desc);
  struct Case {
    const char* name;
    size_t offset;  // where a word is replaced; SIZE_MAX: the file is cut
    int32_t word;
  };
  // Each row spoils one thing in an otherwise good file, so a refusal can be put down to that row.
  // The offsets are the record's and are applied to the file unchanged, which works for sections
  // ahead of the gap; a row for a later section would need the gap's length taken off.
  const Case cases[] = {
      {"size word", 0, 21532},
      {"version word", 4, 0x10000},
      {"scene size", offsetof(ImageDesc, oSceneDesc), 3144},
      {"animation size", offsetof(ImageDesc, oAnmDesc), 0},
      {"canvas too wide", offsetof(ImageDesc, oSceneDesc.iWidth), 801},
      {"content outside", offsetof(ImageDesc, oSceneDesc.iOffsetX), 150},
      {"short file", SIZE_MAX, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = good;
    // One missing byte is enough, so the file's length has to be right to the byte.
    if (c.offset == SIZE_MAX) bytes.pop_back();
    else std::memcpy(&bytes[c.offset], &c.word, 4);
    const std::string path = (Scratch() / "bad.vpj").string();
    WriteBytes(path, bytes.data(), bytes.size());
    DefaultRecord(128, 128);
    // Sets the path and the flag by hand instead of calling Load, because the snapshot must be
    // taken after they are written and before the engine runs.
    std::strcpy(desc.oSceneDesc.szModelPath, path.c_str());
    desc.oSceneDesc.iRenderFlags = RENDER_LOAD;
    std::vector<uint8_t> before(sizeof(ImageDesc));
    std::memcpy(before.data(), &desc, before.size());
    EXPECT_EQ(GenerateImage2(&desc), 0);
    // Compares the whole record, so a load that copied some sections before finding the bad word
    // would fail here.
    EXPECT_EQ(std::memcmp(before.data(), &desc, before.size()), 0);
  }
}

TEST(LoadMode, MaterialsAndLightsGoIntoTheScene) {
  ImageDesc& desc = DefaultRecord();
  MaterialRecord material{};
  material.iSize = MaterialRecord::kSize;
  material.fColor[0] = 0.5f;
  material.fGloss = 77;
  // Differs from the scene's target of 2 set below, so the check after the load can tell which of
  // the two was kept.
  material.iTarget = 1;
  std::strcpy(material.szTexturePath, "tex.bmp");
  const std::string mtl = (Scratch() / "m.mtl").string();
  // The file is the bare record, byte for byte, with no header of its own; the same goes for the
  // lights.
  WriteBytes(mtl, &material, sizeof material);
  desc.oSceneDesc.iMatTarget = 2;
  ASSERT_EQ(Load(desc, mtl), 1);
  EXPECT_EQ(desc.oSceneDesc.fMatColor[0], 0.5f);
  EXPECT_EQ(desc.oSceneDesc.fGloss, 77.0f);
  EXPECT_STREQ(desc.oSceneDesc.szTexturePath, "tex.bmp");
  EXPECT_EQ(desc.oSceneDesc.iMatTarget, 2);  // the part stays the scene's

  LightRecord lights{};
  lights.iSize = LightRecord::kSize;
  lights.iVersion = kRecordVersion;
  lights.iLightFlags = 0x9;
  // Values away from the start of the arrays, so a load that took just the first light would show.
  lights.fLightColor[3][2] = 0.75f;
  lights.fLightAngle2[1] = 33;
  const std::string lit = (Scratch() / "l.lit").string();
  WriteBytes(lit, &lights, sizeof lights);
  ASSERT_EQ(Load(desc, lit), 1);
  EXPECT_EQ(desc.oSceneDesc.iLightFlags, 0x9);
  EXPECT_EQ(desc.oSceneDesc.fLightColor[3][2], 0.75f);
  EXPECT_EQ(desc.oSceneDesc.fLightAngle2[1], 33.0f);

  struct Bad {
    const char* name;
    std::string file;
    std::vector<uint8_t> bytes;
  };
  // This line only sizes the buffer. The bytes are copied after the version has been changed, so
  // that is the one difference from the lights that loaded above.
  std::vector<uint8_t> wrongVersion(sizeof lights);
  lights.iVersion = 0x10000;
  std::memcpy(wrongVersion.data(), &lights, sizeof lights);
  // Leaves off the last four bytes, making the file one word shorter than a material record.
  std::vector<uint8_t> shortMaterial(sizeof material - 4);
  std::memcpy(shortMaterial.data(), &material, shortMaterial.size());
  const Bad bad[] = {
      {"light version", "v.lit", wrongVersion},
      {"short material", "s.mtl", shortMaterial},
      {"unknown kind", "x.txt", {1, 2, 3}},
  };
  // The ending of the name picks the kind of file, so x.txt is refused as neither a project, a
  // material, lights nor a model.
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    const std::string path = (Scratch() / b.file).string();
    WriteBytes(path, b.bytes.data(), b.bytes.size());
    std::vector<uint8_t> before(sizeof(ImageDesc));
    // The path is written before the snapshot, since it is part of the record compared. No flag is
    // set here: the loop relies on the RENDER_LOAD left by the last call of Load.
    std::strcpy(desc.oSceneDesc.szModelPath, path.c_str());
    std::memcpy(before.data(), &desc, before.size());
    EXPECT_EQ(GenerateImage2(&desc), 0);
    EXPECT_EQ(std::memcmp(before.data(), &desc, before.size()), 0);
  }
  EXPECT_EQ(Load(desc, (Scratch() / "missing.mtl").string()), 0);
  // A model file is accepted in load mode too, and after a run of refusals the engine still loads.
  EXPECT_EQ(Load(desc, ".\\System\\sphere.scx"), 1);
}

}  // namespace
}  // namespace engine_test
