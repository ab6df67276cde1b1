#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>

#include "testsupport/gif_samples.h"
#include "gif_test_support.h"
#include "imagelib/film.h"
#include "imagelib/vexl.h"
#include "testsupport/temp_dir.h"

namespace {

using gifsamples::MakeGif;
using gifsamples::SampleFrame;

std::vector<uint32_t> Palette(size_t n) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < n; ++i) out.push_back(static_cast<uint32_t>((i * 0x9E3779B1u) & 0xFFFFFF));
  return out;
}

// A picture with smooth areas, as logos have, in n colours.
std::vector<uint8_t> Indices(int w, int h, size_t n, unsigned shift) {
  std::vector<uint8_t> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.push_back(static_cast<uint8_t>(((x + shift) / 4 + (y / 3) * 7) % n));
  return out;
}

std::string Animation(size_t colours, int frames, int w = 40, int h = 30) {
  std::vector<SampleFrame> list;
  for (int f = 0; f < frames; ++f) list.push_back({0, 0, w, h, Indices(w, h, colours, unsigned(f * 3)), 10 + f, 1});
  return MakeGif(w, h, Palette(colours), list);
}

class Vexlimize : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) { return dir.write(name, bytes).string(); }
  std::string Read(const std::string& name) { return dir.read(name); }
  // Files in the folder besides the one named, e.g. a left-over temporary file.
  size_t OtherFiles(const std::string& name) {
    size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) n += entry.path().filename() != name;
    return n;
  }
  int Run(const std::string& path, int colours) { return ::Vexlimize(const_cast<char*>(path.c_str()), colours); }

  testsupport::TempDir dir;
};

TEST_F(Vexlimize, KeepsPixelsFramesAndDelaysAtSeveralColourCounts) {
  for (size_t colours : {2u, 7u, 16u, 64u, 256u}) {
    SCOPED_TRACE(colours);
    const std::string input = Animation(colours, 3);
    const std::string path = Write("anim.gif", input);
    ASSERT_EQ(Run(path, 256), 1);
    auto before = giftest::DecodeBytes(input), after = giftest::DecodeBytes(Read("anim.gif"));
    ASSERT_TRUE(after.ok) << after.message;
    ASSERT_EQ(after.pages.size(), 3u);
    EXPECT_EQ(after.pages, before.pages);
    EXPECT_EQ(OtherFiles("anim.gif"), 0u);

    // Already optimal: a second pass does not grow the file.
    const std::string once = Read("anim.gif");
    ASSERT_EQ(Run(path, 256), 1);
    EXPECT_LE(Read("anim.gif").size(), once.size());
    EXPECT_EQ(giftest::DecodeBytes(Read("anim.gif")).pages, before.pages);
  }
}

TEST_F(Vexlimize, SingleFrameFilesWithAMinimalTableDoNotGrow) {
  for (size_t colours : {2u, 4u, 32u}) {
    const std::string input = MakeGif(50, 20, Palette(colours), {SampleFrame{0, 0, 50, 20, Indices(50, 20, colours, 0), 0,
                                                                             0, -1, false, false}});
    const std::string path = Write("still.gif", input);
    ASSERT_EQ(Run(path, 256), 1);
    EXPECT_LE(Read("still.gif").size(), input.size()) << colours;
    EXPECT_EQ(giftest::DecodeBytes(Read("still.gif")).pages, giftest::DecodeBytes(input).pages);
  }
}

TEST_F(Vexlimize, ReducesColoursWhenAsked) {
  const std::string path = Write("many.gif", Animation(200, 2));
  ASSERT_EQ(Run(path, 8), 1);
  auto after = giftest::DecodeBytes(Read("many.gif"));
  ASSERT_TRUE(after.ok);
  ASSERT_EQ(after.pages.size(), 2u);
  // Each frame's colour table holds at most the colours asked.
  for (const auto& page : after.pages) EXPECT_LE(std::set<uint32_t>(page.pixels.begin(), page.pixels.end()).size(), 8u);
}

TEST_F(Vexlimize, OtherFormatsBecomeGifUnderTheirOldName) {
  // A Sun raster file read by rasterin comes back as GIF data.
  std::string ras = std::string("\x59\xA6\x6A\x95", 4);
  for (uint32_t v : {2u, 1u, 8u, 4u, 1u, 0u, 0u}) ras += std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  ras += std::string("\x10\x20\x30\x40", 4);
  const std::string path = Write("pic.ras", ras);
  ASSERT_EQ(Run(path, 256), 1);
  auto after = giftest::DecodeBytes(Read("pic.ras"));
  ASSERT_TRUE(after.ok);
  EXPECT_EQ(after.pages[0].pixels, (std::vector<uint32_t>{0x101010, 0x202020}));
}

TEST_F(Vexlimize, FailuresLeaveTheOriginalAndNoTemporaryFile) {
  const std::string text = "not an image at all";
  const std::string unknown = Write("note.gif", text);
  EXPECT_EQ(Run(unknown, 256), 0);
  EXPECT_EQ(Read("note.gif"), text);
  EXPECT_EQ(::Vexlimize(nullptr, 256), 0);
  EXPECT_EQ(Run((dir / "missing.gif").string(), 256), 0);

  // The GIF module refuses a colour count it cannot make.
  const std::string input = Animation(4, 2);
  const std::string path = Write("anim.gif", input);
  EXPECT_EQ(Run(path, 0), 0);
  EXPECT_EQ(Run(path, 300), 0);
  EXPECT_EQ(Read("anim.gif"), input);
  EXPECT_EQ(OtherFiles("anim.gif"), 1u) << "only note.gif beside it";
  EXPECT_STRNE(glib::VexlFilm()->GetMessage(), "");
}

TEST_F(Vexlimize, LoadsTheFilterModulesBesideTheLibrary) {
  std::string folder = glib::VexlFilterFolder();
  EXPECT_EQ(folder, std::string(LUMORA_APP_DIR) + "\\bin");
  Run(Write("x.gif", Animation(2, 1)), 256);
  ASSERT_NE(glib::VexlFilm(), nullptr);
  glib::FilterManager& manager = glib::VexlFilm()->GetFilterManager();
  EXPECT_NE(manager.FormatByExtension("a.gif"), nullptr);
  EXPECT_NE(manager.FormatByExtension("a.xpm"), nullptr);
  EXPECT_NE(manager.FormatByExtension("a.png"), nullptr);
}

}  // namespace
