// Golden pictures: each line of golden/goldens.txt rendered as pxrender renders it and
// compared with its picture. Lines whose style the plug-ins do not draw yet have none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine_fixture.h"
#include "imaging/image.h"
#include "record_fields.h"

namespace engine_test {
namespace {

const std::string kGolden = std::string(LUMORA_SOURCE_DIR) + "/engine/tests/golden/";

struct GoldenLine {
  std::string name;
  std::vector<std::string> fields;
};

// The first word of a line is the picture's name and the others are key=value fields. Words are
// split at white space, so a value cannot contain a space. A table that cannot be opened gives an
// empty list, which the size check in the test catches.
std::vector<GoldenLine> ReadTable() {
  std::vector<GoldenLine> lines;
  std::ifstream in(kGolden + "goldens.txt");
  for (std::string text; std::getline(in, text);) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream words(text);
    GoldenLine line;
    words >> line.name;
    for (std::string field; words >> field;) {
      // A field such as szModelPath=@ball.scx gets the golden folder in place of the @ sign.
      for (size_t at; (at = field.find('@')) != std::string::npos;) field.replace(at, 1, kGolden);
      for (size_t at; (at = field.find('%')) != std::string::npos;) field.replace(at, 1, ENGINE_TEST_ANIMATIONS);
      line.fields.push_back(field);
    }
    lines.push_back(line);
  }
  return lines;
}

TEST(Golden, PicturesMatchWithinTolerance) {
  const std::vector<GoldenLine> table = ReadTable();
  ASSERT_GE(table.size(), 10u);
  int compared = 0;
  for (const GoldenLine& line : table) {
    SCOPED_TRACE(line.name);
    ImageDesc& desc = DefaultRecord(96, 96);
    for (const std::string& field : line.fields) {
      // Splits at the first equals sign, so a value may contain others.
      const size_t eq = field.find('=');
      std::string error;
      ASSERT_TRUE(pxrender::SetField(desc, field.substr(0, eq), field.substr(eq + 1), error)) << error;
      // The style's defaults are loaded as soon as its code is set, so fields later in the line
      // override them, while earlier ones may be overwritten.
      if (field.rfind("effectCode=", 0) == 0) GetStyleInfo2(desc.oSceneDesc.oStyle.effectCode, &desc, 0);
    }
    const int result = GenerateImage2(&desc);
    const std::string path = kGolden + line.name + ".png";
    imaging::Image* golden = imaging::ReadImage(path.c_str());
    // A style that is not drawn must make the render return 0, and its line needs no picture.
    if (!Draws(desc.oSceneDesc.oStyle.effectCode)) {
      EXPECT_EQ(result, 0);
      imaging::DestroyImages(golden);
      continue;
    }
    ASSERT_EQ(result, 1);
    ASSERT_NE(golden, nullptr) << "no golden picture: run engine/tests/regen_golden";
    const Picture content = Content(desc);
    ASSERT_EQ(imaging::Columns(golden), content.width);
    ASSERT_EQ(imaging::Rows(golden), content.height);
    std::vector<uint8_t> expected(static_cast<size_t>(content.width) * content.height * 4);
    ASSERT_TRUE(imaging::ExportPixels(golden, 0, 0, content.width, content.height, "BGRA", expected.data()));
    imaging::DestroyImages(golden);
    size_t close = 0, far = 0;
    const size_t pixels = expected.size() / 4;
    for (size_t i = 0; i < pixels; ++i) {
      int worst = 0;
      // Takes the largest difference among blue, green and red, leaving alpha out. A difference of
      // 10 counts as neither close nor far.
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(expected[i * 4 + c]) - int(content.bgra[i * 4 + c])));
      close += worst <= 3;
      far += worst > 16;
    }
    // Integer form of 99.5 percent. Of 96 x 96 = 9216 pixels, at least 9170 must be within 3, and
    // at most 46 may be beyond 16.
    EXPECT_GE(close * 1000, pixels * 995) << close << " of " << pixels << " within 3";
    EXPECT_LE(far * 1000, pixels * 5) << far << " of " << pixels << " beyond 16";
    ++compared;
  }
  // Fails if every line was skipped as not drawn.
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace engine_test
