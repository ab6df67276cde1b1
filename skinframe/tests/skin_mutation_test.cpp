// Damaged copies of a valid skin: each one loads or is refused with a loader code, without
// crashing or leaking (run under the sanitizers).
#include <random>

#include "content_test_base.h"

namespace {

using namespace skin_test;

class SkinMutation : public ContentTest {};

std::string Mutate(std::string cnt, std::mt19937& random) {
  int edits = 1 + static_cast<int>(random() % 4);
  for (int i = 0; i < edits; ++i) {
    switch (random() % 4) {
      case 0:
        cnt[random() % cnt.size()] = static_cast<char>(random());
        break;
      case 1:
        cnt.resize(random() % cnt.size());
        break;
      case 2:  // a child record field
        if (cnt.size() > 72) cnt[72 + random() % (cnt.size() - 72)] ^= static_cast<char>(1 << (random() % 8));
        break;
      default:  // the chunk size, keeping the checksum valid
        if (cnt.size() >= 36) cnt[32 + random() % 4] = static_cast<char>(random());
        break;
    }
    if (cnt.empty()) break;
  }
  return cnt;
}

TEST_F(SkinMutation, DamagedSkinsLoadOrAreRefusedWithACode) {
  std::mt19937 random(20240611);
  const std::string valid = CntBytes(SampleChildren());
  WriteSkin(dir_, valid);
  int refused = 0;
  for (int round = 0; round < 400; ++round) {
    std::string cnt = Mutate(valid, random);
    dir_.write("Test.cnt", cnt);
    TestContent content;
    int code = LoadCode(content, round % 5 == 0 ? 0 : CNT_REGION_NONE);
    EXPECT_GE(code, -1);
    EXPECT_LE(code, CNTERR_WINDOW);
    if (code >= 0) ++refused;
    else EXPECT_LE(content.GetTotalChild(), static_cast<int>(SampleChildren().size()) + 1);
    content.Close();
  }
  EXPECT_GT(refused, 0);
}

}  // namespace
