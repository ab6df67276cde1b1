/*
 * Checks how a web project is kept in memory, written to a .vpa file, read back and deleted
 * together with its pictures. Chunks are added first, then UpdateHeader records the totals, and
 * WriteWebProject needs both that header and a name. The expected files are put together byte by
 * byte from small helpers instead of the program's records, so a change in record layout shows up
 * as a difference. Reading and deleting work from a file on disk, and deletion is limited to plain
 * names inside the WebProject folder.
 */
#include "publish/web_project_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files.h"
#include "support/debug_capture.h"
#include "testsupport/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Runs a test inside a fresh folder that stands for the program folder.
class WebProjectFileTest : public testing::Test {
 protected:
  void SetUp() override {
    char old[1024] = {};
    GetCurrentDirectory(sizeof old, old);
    old_ = old;
    // The project names used in the tests are relative, so WebProject must exist below the current
    // directory before anything is written.
    fs::create_directories(dir_ / "WebProject");
    SetCurrentDirectory(dir_.str().c_str());
  }
  void TearDown() override { SetCurrentDirectory(old_.c_str()); }

  // The web project the library builds for item "logo" at position 3.
  static void BuildLibraryProject(CWebProjectFile& project) {
    // Drops old chunks and the header, so the helper gives the same project for an object that was
    // used before.
    project.Clear();
    VpaGifChunk gif = {};
    CWebProjectFile::InitGifChunk(&gif);
    std::strcpy(gif.kind, "gif");
    std::strcpy(gif.itemName, "logo");
    std::strcpy(gif.projectPath, "project\\usr\\logo#3.vpj");
    std::strcpy(gif.picturePath, "WebProject\\logo#3.gif");
    project.AddChunk(&gif);
    VpaOptionChunk options = {};
    project.AddChunk(CWebProjectFile::InitOptionChunk(&options));
    // Comes after both chunks, because the header states their number and total size.
    project.UpdateHeader();
  }

  // Little-endian bytes of an int, written independently of the records.
  static std::string Le(uint32_t v) {
    // The lowest byte goes first: 916 is 0x394 and becomes 94 03 00 00.
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  }
  // Pads with zeros to the fixed field width. The text must not be longer than the field, or the
  // unsigned subtraction wraps round.
  static std::string Field(const std::string& text, size_t size) { return text + std::string(size - text.size(), '\0'); }
  // The head of 8 bytes and the fields of 10, 128 and three times 256 make 914 bytes, while the
  // chunk states 916.
  static std::string GifChunkBytes(const std::string& project, const std::string& picture, const std::string& gif) {
    return std::string("\x20\x48\x43\x47", 4) + Le(916) + Field("gif", 10) + Field("logo", 128) +
           Field(project, 256) + Field(picture, 256) + Field(gif, 256);
  }
  // Here the stated size matches the bytes: 8 for the head and 16 zeros make 24.
  static std::string OptionChunkBytes() { return std::string("\x20\x48\x43\x45", 4) + Le(24) + std::string(16, '\0'); }
  // Twelve bytes: the file tag, the stated total size and the number of chunks.
  static std::string Header(uint32_t total, uint32_t count) { return std::string("\x20\x41\x50\x56", 4) + Le(total) + Le(count); }

  testsupport::TempDir dir_;
  std::string old_;
};

TEST_F(WebProjectFileTest, ALibraryProjectIs950BytesStating952AndTwoChunks) {
  CWebProjectFile project;
  BuildLibraryProject(project);
  project.SetName("WebProject\\logo#3.vpa");
  ASSERT_EQ(project.WriteWebProject(), 1);

  const std::string bytes = dir_.read("WebProject/logo#3.vpa");
  const std::string golden = Header(952, 2) + GifChunkBytes("project\\usr\\logo#3.vpj", "WebProject\\logo#3.gif", "") +
                             OptionChunkBytes();
  // 12 for the header, 914 for the GIF chunk and 24 for the options make 950. The header says 952
  // because it adds up the stated sizes, 12 + 916 + 24.
  ASSERT_EQ(golden.size(), 950u);
  EXPECT_EQ(bytes.size(), 950u);
  EXPECT_TRUE(bytes == golden) << "the file differs from the independent byte layout";
  EXPECT_FALSE(fs::exists(dir_ / "WebProject/logo#3.vpa~")) << "the temporary file stays behind";
}

TEST_F(WebProjectFileTest, APathNamesTheFileWithItsExtensionReplaced) {
  CWebProjectFile project;
  BuildLibraryProject(project);
  dir_.write("WebProject/shot.gif", "GIF89a");
  project.SetCopyPaths("WebProject\\shot.gif", "WebProject\\copy.gif");
  // Only the part after the last point is replaced, so x.project.vpj becomes x.project.vpa and
  // keeps its inner point.
  ASSERT_EQ(project.WriteWebProject("WebProject\\x.project.vpj"), 1);
  EXPECT_STREQ(project.Name(), "WebProject\\x.project.vpa");
  EXPECT_TRUE(fs::exists(dir_ / "WebProject/x.project.vpa"));
  EXPECT_EQ(dir_.read("WebProject/copy.gif"), "GIF89a") << "the gallery picture is copied after the write";
}

TEST_F(WebProjectFileTest, NothingIsWrittenWithoutHeaderOrName) {
  CWebProjectFile project;
  VpaOptionChunk options = {};
  project.AddChunk(CWebProjectFile::InitOptionChunk(&options));
  project.SetName("WebProject\\a.vpa");
  // A chunk and a name are present, so the missing header is the only reason to refuse. The second
  // attempt turns this round, with a header but an empty name.
  EXPECT_EQ(project.WriteWebProject(), 0) << "no header yet";
  project.UpdateHeader();
  project.SetName("");
  EXPECT_EQ(project.WriteWebProject(), 0) << "no name";
  EXPECT_FALSE(fs::exists(dir_ / "WebProject/a.vpa"));
}

TEST_F(WebProjectFileTest, AFailedWriteKeepsThePreviousFile) {
  dir_.write("WebProject/keep.vpa", "previous");
  // The data goes to a temporary name ending in ~ before it takes the place of the old file. A
  // folder of that name makes the first step fail, and the old contents must survive.
  fs::create_directories(dir_ / "WebProject/keep.vpa~");  // the temporary name cannot be a file
  CWebProjectFile project;
  BuildLibraryProject(project);
  project.SetName("WebProject\\keep.vpa");
  EXPECT_EQ(project.WriteWebProject(), 0);
  EXPECT_EQ(dir_.read("WebProject/keep.vpa"), "previous");
}

TEST_F(WebProjectFileTest, ChunksAreFoundByTagAndOthersIgnored) {
  CWebProjectFile project;
  BuildLibraryProject(project);
  // The head claims 320 bytes, but the array is much shorter, so a chunk with this tag must be
  // passed over without copying its stated size.
  VpaChunkHead foreign[3] = {{kImageChunkTag, 320}};
  project.AddChunk(foreign);
  project.AddChunk(nullptr);
  EXPECT_EQ(project.ChunkCount(), 2);

  VpaOptionChunk options = {};
  CWebProjectFile::InitOptionChunk(&options);
  options.optimise = 1;
  options.loop = 0x10;
  options.sizeBytes = 12345;
  options.colorCount = 64;
  // Takes the place of the stored chunk with the same tag.
  EXPECT_EQ(project.SetChunk(&options), 1);
  VpaOptionChunk read = {};
  CWebProjectFile::InitOptionChunk(&read);
  EXPECT_EQ(project.GetChunk(&read), 1);
  // Compares the whole record, so fields not set above have to come back unchanged as well.
  EXPECT_EQ(std::memcmp(&read, &options, sizeof read), 0);

  VpaGifChunk gif = {};
  CWebProjectFile::InitGifChunk(&gif);
  ASSERT_EQ(project.GetChunk(&gif), 1);
  EXPECT_STREQ(gif.projectPath, "project\\usr\\logo#3.vpj");
  project.Clear();
  // The record still holds the project path from the earlier call, so only the return value tells
  // that no chunk was found.
  EXPECT_EQ(project.GetChunk(&gif), 0);
  EXPECT_EQ(project.Header().magic, 0);
}

TEST_F(WebProjectFileTest, AnOptionChunkBeforeTheGifChunkIsReadAndDeleted) {
  // With the options first, the GIF chunk starts at 12 + 24 = 36 instead of 12. A reader that
  // relied on a fixed position would take the wrong bytes for the path.
  dir_.write("WebProject/p.vpa", Header(952, 2) + OptionChunkBytes() +
                                     GifChunkBytes("project\\usr\\p#1.vpj", "WebProject\\p#1.gif", "WebProject\\pO.gif"));
  dir_.write("WebProject/p#1.gif", "a");
  dir_.write("WebProject/pO.gif", "b");
  char out[256] = {};
  CWebProjectFile::ReadProjectPath("WebProject\\p.vpa", out);
  EXPECT_STREQ(out, "project\\usr\\p#1.vpj");
  EXPECT_TRUE(fs::exists(dir_ / "WebProject/p.vpa")) << "reading keeps the file";

  // The GIF chunk names both the picture and the exported GIF, and both go along with the project
  // file.
  CWebProjectFile::DeleteWithFiles("WebProject\\p.vpa");
  EXPECT_FALSE(fs::exists(dir_ / "WebProject/p.vpa"));
  EXPECT_FALSE(fs::exists(dir_ / "WebProject/p#1.gif"));
  EXPECT_FALSE(fs::exists(dir_ / "WebProject/pO.gif"));
}

TEST_F(WebProjectFileTest, AFileOfAnotherMagicIsNeitherReadNorDeleted) {
  std::string bytes = Header(952, 2) + GifChunkBytes("project\\usr\\q.vpj", "WebProject\\q.gif", "") + OptionChunkBytes();
  // One changed byte in the file tag is enough, while all chunks behind it stay valid.
  bytes[0] = 'X';
  dir_.write("WebProject/q.vpa", bytes);
  dir_.write("WebProject/q.gif", "a");
  // Filled beforehand to show that a refused file leaves the caller's buffer alone.
  char out[256] = "unchanged";
  CWebProjectFile::ReadProjectPath("WebProject\\q.vpa", out);
  EXPECT_STREQ(out, "unchanged");
  CWebProjectFile::DeleteWithFiles("WebProject\\q.vpa");
  EXPECT_TRUE(fs::exists(dir_ / "WebProject/q.vpa"));
  EXPECT_TRUE(fs::exists(dir_ / "WebProject/q.gif"));
}

TEST_F(WebProjectFileTest, ATruncatedFileIsKept) {
  const std::string whole = Header(952, 2) + GifChunkBytes("project\\usr\\t.vpj", "WebProject\\t.gif", "") + OptionChunkBytes();
  // 945 of 950 bytes remain, so the cut falls inside the last chunk. The GIF chunk is complete,
  // yet the project file must still be kept.
  dir_.write("WebProject/t.vpa", whole.substr(0, whole.size() - 5));
  CWebProjectFile::DeleteWithFiles("WebProject\\t.vpa");
  EXPECT_TRUE(fs::exists(dir_ / "WebProject/t.vpa"));
  // Neither call has a result to check; the test only requires that a null or missing name returns
  // normally.
  CWebProjectFile::DeleteWithFiles(nullptr);
  CWebProjectFile::DeleteWithFiles("WebProject\\missing.vpa");
}

TEST_F(WebProjectFileTest, OnlyPlainNamesInTheWebProjectFolderAreDeleted) {
  struct Case {
    const char* named;   // the exported GIF path in the file
    const char* onDisk;  // where that name would land, relative to the test folder
    bool deleted;
  };
  fs::create_directories(dir_ / "other");
  // Held in a named string because the table below keeps only a pointer to its characters.
  const std::string outside = (dir_ / "other/abs.gif").string();
  // The folder is matched without regard to case but as a whole name, so webproject passes and
  // WebProjectX does not. Parent steps, a doubled separator, a drive letter and an absolute path
  // are refused, even where the name would end up inside the folder, as with d.gif.
  const Case cases[] = {
      {"WebProject\\a.gif", "WebProject/a.gif", true},
      {"webproject/b.gif", "WebProject/b.gif", true},
      {"..\\up.gif", "../up.gif", false},
      {"WebProject\\..\\c.gif", "c.gif", false},
      {"WebProject\\\\d.gif", "WebProject/d.gif", false},
      {"other\\e.gif", "other/e.gif", false},
      {"C:\\f.gif", "f.gif", false},
      {outside.c_str(), "other/abs.gif", false},
      {"WebProjectX\\g.gif", "WebProjectX/g.gif", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    const fs::path victim = dir_.path() / c.onDisk;
    fs::create_directories(victim.parent_path());
    { std::ofstream(victim) << "x"; }
    // The picture path is empty, so the exported GIF is the only name under test. The deleted
    // cases also show that an empty path leaves no debug line.
    dir_.write("WebProject/v.vpa", Header(952, 2) + GifChunkBytes("project\\usr\\v.vpj", "", c.named) + OptionChunkBytes());
    DebugCapture debug;
    CWebProjectFile::DeleteWithFiles("WebProject\\v.vpa");
    EXPECT_EQ(!fs::exists(victim), c.deleted);
    EXPECT_EQ(debug.Lines().empty(), c.deleted) << "a kept name leaves a debug line";
    EXPECT_FALSE(fs::exists(dir_ / "WebProject/v.vpa")) << "the project file itself goes";
    std::error_code ignored;
    // Needed for the kept files: ../up.gif lies beside the temporary folder, not in it.
    fs::remove(victim, ignored);
  }
}

TEST_F(WebProjectFileTest, AnEmptyGifPathDeletesOnlyThePictureAndTheFile) {
  dir_.write("WebProject/e.vpa", Header(952, 2) + GifChunkBytes("project\\usr\\e.vpj", "WebProject\\e.gif", "") + OptionChunkBytes());
  dir_.write("WebProject/e.gif", "a");
  dir_.write("WebProject/other.gif", "b");
  CWebProjectFile::DeleteWithFiles("WebProject\\e.vpa");
  EXPECT_FALSE(fs::exists(dir_ / "WebProject/e.gif"));
  EXPECT_FALSE(fs::exists(dir_ / "WebProject/e.vpa"));
  // An empty path must not be taken for the folder or for other files in it.
  EXPECT_TRUE(fs::exists(dir_ / "WebProject/other.gif"));
}

TEST_F(WebProjectFileTest, AProjectPathWithoutItsEndIsCutAt255Characters) {
  std::string bytes = Header(952, 2) + GifChunkBytes("", "WebProject\\l.gif", "") + OptionChunkBytes();
  // The header, the chunk head, the kind and the item name come first, so the project path starts
  // at 158.
  const size_t projectAt = 12 + 8 + 10 + 128;
  // All three path fields are filled, 768 bytes in a row, so a reader looking for a closing zero
  // would run on into the option chunk.
  for (size_t i = 0; i < 256 + 256 + 256; ++i) bytes[projectAt + i] = 'p';  // no end in any field
  dir_.write("WebProject/l.vpa", bytes);
  char out[300];
  // The buffer is larger than the 256 bytes allowed and filled with a marker, so a write past the
  // limit would show.
  std::memset(out, '#', sizeof out);
  CWebProjectFile::ReadProjectPath("WebProject\\l.vpa", out);
  // 255 characters and the closing zero fill positions 0 to 255, which makes out[256] the first
  // one that must keep its marker.
  EXPECT_EQ(std::strlen(out), 255u);
  EXPECT_EQ(out[256], '#') << "nothing beyond 256 bytes is written";
}

}  // namespace
