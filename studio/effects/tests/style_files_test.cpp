// Style files: the engine's record for the file's effect code, references re-pointed.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "doubles.h"
#include "effects/style_files.h"
#include "platform/ptr32.h"
#include "scene/studio_state.h"

namespace {

namespace fs = std::filesystem;

// Checks how LoadStyleRecord turns a style file into a record, using small files written to a
// temporary folder. SetUp resets the host double and makes the folder, whose name holds the
// process id so that parallel runs stay apart, and TearDown deletes it with its contents. Each
// test writes its own file, loads it, and compares the result with the host double's values or
// with the global path buffers.
class StyleFiles : public testing::Test {
 protected:
  void SetUp() override {
    fx::ResetHost();
    dir_ = fs::temp_directory_path() / ("lumora_style_files_" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const void* bytes, size_t size) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary).write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    return path.string();
  }

  fs::path dir_;
};

// A record stores references as 32-bit handles, so they are turned back into pointers here. The
// tests then compare addresses, not the text in the buffers.
const char* Referenced(int32_t handle) { return static_cast<const char*>(Ptr32Get(static_cast<uint32_t>(handle))); }

TEST_F(StyleFiles, BadFilesReturnZeroAndOnlyRefusedCodesShowTheMessage) {
  const int32_t refused = fx::kRefusedCode;
  struct Case {
    const char* name;
    std::string path;
    int messages;
  };
  const Case cases[] = {
      {"missing", (dir_ / "none.sty").string(), 0},
      {"empty", Write("empty.sty", "", 0), 1},
      {"refused code", Write("refused.sty", &refused, sizeof refused), 1},
      {"code cut short", Write("short2.sty", &refused, 2), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The refusal counter has to start from zero for each case, or the empty file's message would
    // be counted again in the next one.
    fx::ResetHost();
    StyleRecord out;
    std::memset(&out, 0x5a, sizeof out);
    EXPECT_EQ(LoadStyleRecord(c.path.c_str(), &out), 0);
    EXPECT_EQ(fx::host().refusedMessages, c.messages);
  }
}

TEST_F(StyleFiles, AShortFileWithAGoodCodeGivesTheEnginesRecord) {
  const int32_t code = 0x1000b;
  // The file holds the four code bytes and nothing else, so the parameter count and defaults
  // checked below cannot come from it.
  const std::string path = Write("cool.sty", &code, sizeof code);
  StyleRecord out;
  ASSERT_EQ(LoadStyleRecord(path.c_str(), &out), 1);
  EXPECT_EQ(out.effectCode, 0x1000b);
  EXPECT_EQ(out.parameterCount, fx::kEntries);
  for (int k = 0; k < fx::kEntries; ++k) EXPECT_EQ(out.entries[k].defaultValue, fx::Default(k));
  EXPECT_EQ(fx::host().refusedMessages, 0);
}

TEST_F(StyleFiles, StaleFileReferencesArePointedAtTheBuffers) {
  struct Case {
    EffectCode code;
    int first, last;
    char* buffers[4];
  };
  const Case cases[] = {
      {EFFECT_SKETCH_TOON, 3, 6, {g_sketchTexturePaths[0], g_sketchTexturePaths[1], g_sketchTexturePaths[2], g_sketchTexturePaths[3]}},
      {EFFECT_GOLD, 7, 7, {g_reflectionMapPath}},
      {EFFECT_SILVER, 7, 7, {g_reflectionMapPath}},
      {EFFECT_COPPER, 7, 7, {g_reflectionMapPath}},
      {EFFECT_BUMP, 6, 6, {g_bumpMapPath}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    StyleRecord file;
    std::memset(&file, 0, sizeof file);
    file.effectCode = c.code;
    // Both fields get the stale handle, so a loader that kept either one would fail the address
    // checks.
    for (ParameterEntry& e : file.entries) e.value = e.defaultValue = 0x7ffffff0;  // a stale handle
    const std::string path = Write("ref.sty", &file, sizeof file);
    StyleRecord out;
    ASSERT_EQ(LoadStyleRecord(path.c_str(), &out), 1);
    // The buffers are counted from c.first: for the toon sketch, entries 3 to 6 match buffers 0 to
    // 3.
    for (int k = c.first; k <= c.last; ++k) {
      EXPECT_EQ(Referenced(out.entries[k].value), c.buffers[k - c.first]) << k;
      EXPECT_EQ(Referenced(out.entries[k].defaultValue), c.buffers[k - c.first]) << k;
    }
  }
}

TEST_F(StyleFiles, StyleCodeOfFileReadsBesideTheProgram) {
  EXPECT_EQ(StyleCodeOfFile("no such style file.sty"), -1);
}

}  // namespace
