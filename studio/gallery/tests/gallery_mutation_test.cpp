// Damaged gallery files: a bounded, seeded mutation loop over the sample file. Every read
// either succeeds and round-trips, or fails with a clear message and leaves nothing bound.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "gallery/gallery.h"
#include "gallery_test_support.h"
#include "testsupport/temp_dir.h"

namespace {

constexpr int kIterations = 2000;
constexpr unsigned kSeed = 20240611;

// Bytes that matter to the format, mixed with arbitrary ones.
using namespace std::string_literals;
const std::string kInteresting = "\n\r=[]0123456789-_\0\xff abcgroupentry"s;

std::string Mutate(std::string text, std::mt19937& rng) {
  auto pick = [&](size_t n) { return n == 0 ? size_t{0} : std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  const int steps = 1 + static_cast<int>(pick(4));
  for (int s = 0; s < steps; ++s) {
    const size_t at = pick(text.size() + 1);
    switch (pick(6)) {
      case 0:  // overwrite a byte
        if (at < text.size()) text[at] = kInteresting[pick(kInteresting.size())];
        break;
      case 1:  // insert a byte
        text.insert(at, 1, pick(2) ? kInteresting[pick(kInteresting.size())] : static_cast<char>(pick(256)));
        break;
      case 2:  // delete a run
        text.erase(at, pick(40));
        break;
      case 3:  // duplicate a run
        text.insert(at, text.substr(pick(text.size() + 1), pick(80)));
        break;
      case 4:  // grow a count
        text.insert(at, std::string(pick(12), '9'));
        break;
      case 5:  // a long line
        text.insert(at, std::string(200 + pick(200), 'L'));
        break;
    }
  }
  return text;
}

TEST(GalleryMutation, DamagedFilesFailCleanlyOrRoundTrip) {
  const std::string sample = gallery_test::Fixture("sample.cfg");
  ASSERT_FALSE(sample.empty());
  std::mt19937 rng(kSeed);
  testsupport::TempDir dir;
  const std::string path = (dir / "m.cfg").string();
  int failures = 0;
  for (int i = 0; i < kIterations; ++i) {
    const std::string damaged = Mutate(sample, rng);
    dir.write("m.cfg", damaged);
    CGallery gallery;
    if (gallery.Read(path.c_str())) {
      // Whatever was accepted is written so that it reads back the same.
      const std::string once = gallery_test::Written(gallery);
      CGallery again;
      ASSERT_EQ(gallery_test::ReadText(again, once), 1) << "iteration " << i << ": " << again.LastError().message;
      ASSERT_EQ(gallery_test::Written(again), once) << "iteration " << i;
    } else {
      ++failures;
      const GalleryError& error = gallery.LastError();
      ASSERT_TRUE(error.status == GalleryStatus::MissingKey || error.status == GalleryStatus::BadValue)
          << "iteration " << i;
      ASSERT_FALSE(error.message.empty());
      ASSERT_FALSE(error.key.empty());
      ASSERT_TRUE(gallery.GetPath().empty());
    }
  }
  // The loop must exercise both outcomes to mean anything.
  EXPECT_GT(failures, 0);
  EXPECT_LT(failures, kIterations);
}

}  // namespace
