// Output goldens: each line of golden/outputs.txt written as pxrender writes it, and every
// file compared with its stored reference: the same names, frames, delays, loop and pixels
// (colour within the picture goldens' tolerance, transparency alike).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "engine_fixture.h"
#include "imaging/image.h"
#include "output_options.h"
#include "record_fields.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"

namespace engine_test {
namespace {

namespace fs = std::filesystem;

// The trailing slash matters: the table's name and the reference folders are appended to this
// string directly.
const std::string kGolden = std::string(LUMORA_SOURCE_DIR) + "/engine/tests/golden/";

// One table line. The fields keep their order, because the test applies them one after another and
// a later one may build on an earlier one.
struct OutputLine {
  std::string name, file, range;
  bool cache = false;
  std::vector<std::string> fields;
};

// The first two words are the name and the output file; the rest may come in any order. A word
// such as --range=0-9 is cut after its 8-character prefix, leaving 0-9. A file that cannot be
// opened gives an empty table, which the size check in the test turns into a failure.
std::vector<OutputLine> ReadTable() {
  std::vector<OutputLine> lines;
  std::ifstream in(kGolden + "outputs.txt");
  for (std::string text; std::getline(in, text);) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream words(text);
    OutputLine line;
    words >> line.name >> line.file;
    for (std::string word; words >> word;) {
      if (word == "--cache") line.cache = true;
      else if (word.rfind("--range=", 0) == 0) line.range = word.substr(8);
      else line.fields.push_back(word);
    }
    lines.push_back(line);
  }
  return lines;
}

// A missing folder gives an empty set instead of an exception, so absent references show up as a
// plain mismatch of names.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  if (fs::exists(folder)) {
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  }
  return names;
}

struct Decoded {
  std::vector<std::vector<uint8_t>> frames;
  std::vector<int> delays;
  int width = 0, height = 0;
};

// Frames are coalesced first, so that a frame stored as a partial update becomes a full picture
// and fits the one buffer size taken from the first frame. If that yields no image, the result has
// zero size and no frames.
Decoded Decode(const fs::path& path) {
  Decoded d;
  imaging::Image* read = imaging::ReadImage(path.string().c_str());
  EXPECT_NE(read, nullptr) << path;
  imaging::Image* image = imaging::CoalesceFrames(read);
  imaging::DestroyImages(read);
  if (!image) return d;
  d.width = imaging::Columns(image);
  d.height = imaging::Rows(image);
  for (const imaging::Image* f = image; f; f = imaging::NextFrame(f)) {
    std::vector<uint8_t> bgra(static_cast<size_t>(d.width) * d.height * 4);
    EXPECT_TRUE(imaging::ExportPixels(f, 0, 0, d.width, d.height, "BGRA", bgra.data()));
    d.frames.push_back(std::move(bgra));
    d.delays.push_back(imaging::Delay(f));
  }
  imaging::DestroyImages(image);
  return d;
}

// Looks for the identifier of the GIF looping extension in the raw bytes, since Decoded holds
// nothing about looping. Only its presence counts, not the number of repeats.
bool Loops(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return bytes.find("NETSCAPE2.0") != std::string::npos;
}

// The sizes and frame counts are asserted before the pixel loop because it indexes both pictures
// with the first one's dimensions.
void Compare(const fs::path& written, const fs::path& reference) {
  const Decoded a = Decode(written), b = Decode(reference);
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  ASSERT_EQ(a.frames.size(), b.frames.size());
  EXPECT_EQ(a.delays, b.delays);
  EXPECT_EQ(Loops(written), Loops(reference));
  for (size_t k = 0; k < a.frames.size(); ++k) {
    SCOPED_TRACE(k);
    const size_t pixels = a.frames[k].size() / 4;
    size_t close = 0, far = 0, alpha = 0;
    for (size_t i = 0; i < pixels; ++i) {
      const uint8_t* p = &a.frames[k][i * 4];
      const uint8_t* q = &b.frames[k][i * 4];
      int worst = 0;
      // Transparent pixels carry no colour worth comparing.
      if (p[3] || q[3]) {
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(p[c] - q[c]));
      }
      // A worst channel difference of 4 to 16 counts neither as close nor as far.
      close += worst <= 3;
      far += worst > 16;
      alpha += std::abs(p[3] - q[3]) <= 3;
    }
    // Integer form of 99.5 percent: in a frame of 9216 pixels at least 9170 must be close, so 46
    // may miss, and at most 46 may be far off.
    EXPECT_GE(close * 1000, pixels * 995) << close << " of " << pixels << " within 3";
    EXPECT_LE(far * 1000, pixels * 5) << far << " of " << pixels << " beyond 16";
    EXPECT_GE(alpha * 1000, pixels * 995) << alpha << " of " << pixels << " with the same alpha";
  }
}

TEST(OutputGolden, FilesOfEachKindMatchTheirReferences) {
  const std::vector<OutputLine> table = ReadTable();
  // Keeps a missing or truncated table from passing with nothing compared.
  ASSERT_GE(table.size(), 8u);
  int compared = 0;
  for (const OutputLine& line : table) {
    SCOPED_TRACE(line.name);
    // pxrender's record: the studio's defaults, output part included.
    ResetImageDesc(1);
    // Copied by value before DefaultRecord sets up the record, then put back over its output part.
    const OutputDesc defaults = m_oImageDesc.oOutputDesc;
    ImageDesc& desc = DefaultRecord(96, 96);
    desc.oOutputDesc = defaults;
    for (const std::string& field : line.fields) {
      const size_t eq = field.find('=');
      std::string error;
      ASSERT_TRUE(pxrender::SetField(desc, field.substr(0, eq), field.substr(eq + 1), error)) << error;
      // Runs as soon as the effect code is set, so fields further along the line are applied after
      // the style is loaded.
      if (field.rfind("effectCode=", 0) == 0) GetStyleInfo2(desc.oSceneDesc.oStyle.effectCode, &desc, 0);
    }
    const fs::path folder = Scratch().path() / "outputs" / line.name;
    // Files left by an earlier run would otherwise enter the name set and the byte sum.
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::string error;
    ASSERT_TRUE(pxrender::SetOutput(desc, (folder / line.file).string(), line.range, line.cache, error)) << error;
    const fs::path reference = kGolden + "output/" + line.name;
    // Lines whose effect is not drawn are left out only after their fields and output request have
    // been accepted. The count at the end fails the test if this drops every line.
    if (!Draws(desc.oSceneDesc.oStyle.effectCode)) continue;
    pxrender::FrameCache cache;
    if (line.cache) {
      ASSERT_TRUE(cache.Fill(desc));
    }
    ASSERT_EQ(GenerateImage2(&desc), 1);
    const std::set<std::string> names = Names(folder);
    ASSERT_FALSE(names.empty());
    ASSERT_EQ(names, Names(reference)) << "no or other references: run engine/tests/regen_golden";
    // For a series the reported size is the sum over all its files, not the size of the last one.
    EXPECT_EQ(desc.oOutputDesc.iOutputBytes, [&] {
      uintmax_t sum = 0;
      for (const std::string& name : names) sum += fs::file_size(folder / name);
      return static_cast<int32_t>(sum);
    }());
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      Compare(folder / name, reference / name);
    }
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace engine_test
