// The test scenes against their golden images (made by inkline_render --golden), within 2 per
// channel. A mismatch leaves the actual and the difference pictures beside the tests.
#include <filesystem>

#include "scene_fixture.h"

namespace inkline_test {
namespace {

constexpr int kTolerance = 2;

class InklineGolden : public InklineScene {};

TEST_F(InklineGolden, TestScenesMatchTheirGoldenImages) {
  const std::string folder = host_.dir().str();
  ASSERT_TRUE(testscenes::WriteBackgroundPicture(folder + "/tile.png"));
  const std::filesystem::path failures = std::filesystem::path(LUMORA_APP_DIR).parent_path() / "tests" / "golden-failures";
  for (const testscenes::GoldenCase& c : testscenes::GoldenCases(folder)) {
    SCOPED_TRACE(c.name);
    const RenderResult result = Render(c.request);
    ASSERT_EQ(result.rendered, 1);
    Picture golden;
    ASSERT_TRUE(testscenes::ReadPicture(std::string(INKLINE_GOLDEN_DIR) + "/" + c.name + ".png", &golden));
    Picture difference;
    const int largest = testscenes::LargestDifference(result.color, golden, &difference);
    EXPECT_GE(largest, 0) << "size differs";
    EXPECT_LE(largest, kTolerance);
    if (largest < 0 || largest > kTolerance) {
      std::filesystem::create_directories(failures);
      testscenes::WritePicture((failures / (std::string(c.name) + "-actual.png")).string(), result.color);
      if (largest >= 0) testscenes::WritePicture((failures / (std::string(c.name) + "-difference.png")).string(), difference);
      ADD_FAILURE() << "pictures written to " << failures;
    }
  }
}

}  // namespace
}  // namespace inkline_test
