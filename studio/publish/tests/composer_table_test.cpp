/*
 * Checks the clip table as plain data: adding with its probe of the file, swapping, removing and
 * reading. The table is one shared ComposerDesc of parallel arrays indexed from 0, with
 * g_clipDelayFromFile beside it to be kept in step. A swap moves only what belongs to the clips
 * and leaves the transitions in place, while a removal shifts both.
 */
#include "publish/composer_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/gif_samples.h"
#include "testsupport/temp_dir.h"

namespace {

using gifsamples::SampleFrame;

// A GIF of `frames` 4 x 4 frames, each of one palette colour, with the given delays.
std::string ClipGif(const std::vector<int>& delays) {
  std::vector<SampleFrame> frames;
  for (size_t i = 0; i < delays.size(); ++i) {
    SampleFrame f;
    f.width = f.height = 4;
    // The palette has four colours, so the index wraps to stay within it.
    f.indices.assign(16, uint8_t(i % 4));
    f.delay = delays[i];
    frames.push_back(f);
  }
  return gifsamples::MakeGif(4, 4, {0xff0000, 0x00ff00, 0x0000ff, 0xffffff}, frames);
}

class ComposerTableTest : public testing::Test {
 protected:
  void SetUp() override {
    while (ComposerTable().iClipCount > 0) RemoveComposerClip(0);
  }
  void TearDown() override { SetUp(); }
  std::string Clip(const std::string& name, const std::vector<int>& delays) {
    return dir_.write(name, ClipGif(delays)).string();
  }
  testsupport::TempDir dir_;
};

TEST_F(ComposerTableTest, AnAddedClipIsProbedAndTakesItsFilesDelay) {
  struct Case {
    std::vector<int> delays;
    int frames, clipDelay;
  };
  // Frames of 5 and 9 share no delay, so the clip gets 10 instead of either value.
  const Case cases[] = {{{7, 7, 7}, 3, 7}, {{5}, 1, 5}, {{5, 9}, 2, 10} /* no common delay */};
  ComposerDesc& desc = ComposerTable();
  int n = 0;
  for (const Case& c : cases) {
    const std::string path = Clip("c" + std::to_string(n) + ".gif", c.delays);
    ASSERT_EQ(AddComposerClip(path.c_str()), 1);
    ++n;
    SCOPED_TRACE(n);
    EXPECT_EQ(desc.iClipCount, n);
    EXPECT_STREQ(desc.pszClipFile[n - 1].get(), path.c_str());
    EXPECT_EQ(desc.iClipFrames[n - 1], c.frames);
    EXPECT_EQ(desc.iClipRange[n - 1], c.frames << 16 | 1);
    EXPECT_EQ(desc.iTransKind[n - 1], 2);
    EXPECT_EQ(desc.iDissolveLen[n - 1], 0);
    EXPECT_EQ(desc.iClipDelay[n - 1], c.clipDelay);
    EXPECT_EQ(desc.iTransDelay[n - 1], 100);
    EXPECT_EQ(desc.iFlags & 0x2, 0) << "the probe bit is taken back";
  }
}

TEST_F(ComposerTableTest, AFullTableTakesNoMoreClips) {
  const std::string path = Clip("a.gif", {4});
  // Only the count is raised and the slots stay empty, which is enough to make the add refuse.
  ComposerTable().iClipCount = ComposerDesc::kMaxClips;
  EXPECT_EQ(AddComposerClip(path.c_str()), 0);
  EXPECT_EQ(ComposerTable().iClipCount, ComposerDesc::kMaxClips);
  // The count goes back to 0 before the cleanup, which would otherwise remove clips from slots
  // that were never filled.
  ComposerTable().iClipCount = 0;
}

// Three clips whose every field differs, so that a moved value shows where it came from.
class ThreeClips : public ComposerTableTest {
 protected:
  void SetUp() override {
    ComposerTableTest::SetUp();
    ComposerDesc& desc = ComposerTable();
    for (int i = 0; i < 3; ++i) {
      // Clip i has i + 2 frames, so the three have 2, 3 and 4. Their files all say delay 3, which
      // the lines below replace with values that differ by position.
      paths_.push_back(Clip("clip" + std::to_string(i) + ".gif", std::vector<int>(i + 2, 3)));
      ASSERT_EQ(AddComposerClip(paths_.back().c_str()), 1);
      desc.iClipDelay[i] = 11 + i;
      desc.iTransKind[i] = i == 1 ? 1 : 2;
      desc.iDissolveLen[i] = 21 + i;
      desc.iTransDelay[i] = 31 + i;
      g_clipDelayFromFile[i] = i == 0;
    }
  }
  std::vector<std::string> paths_;
};

TEST_F(ThreeClips, AMovedClipTakesItsPathFramesRangeAndDelay) {
  // Frames 2, 3 become 3, 2 and delays 11, 12 become 12, 11. The flag that was set for clip 0 has
  // to arrive at position 1.
  SwapComposerClips(0, 1);
  const ComposerDesc& desc = ComposerTable();
  EXPECT_STREQ(desc.pszClipFile[0].get(), paths_[1].c_str());
  EXPECT_STREQ(desc.pszClipFile[1].get(), paths_[0].c_str());
  EXPECT_EQ(desc.iClipFrames[0], 3);
  EXPECT_EQ(desc.iClipFrames[1], 2);
  EXPECT_EQ(desc.iClipRange[0], 3 << 16 | 1);
  EXPECT_EQ(desc.iClipDelay[0], 12);
  EXPECT_EQ(desc.iClipDelay[1], 11);
  EXPECT_EQ(g_clipDelayFromFile[0], 0);
  EXPECT_EQ(g_clipDelayFromFile[1], 1);
  // The transitions stay between their positions.
  EXPECT_EQ(desc.iTransKind[1], 1);
  EXPECT_EQ(desc.iDissolveLen[0], 21);
  EXPECT_EQ(desc.iTransDelay[0], 31);
}

TEST_F(ThreeClips, ARemovalMovesTheLaterClipsWithTheirTransitions) {
  // The return value is the number of clips left. Slot i now holds what slot i + 1 had, so its
  // frames are (i + 1) + 2 and its delay is 11 + (i + 1).
  EXPECT_EQ(RemoveComposerClip(0), 2);
  const ComposerDesc& desc = ComposerTable();
  EXPECT_EQ(desc.iClipCount, 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_STREQ(desc.pszClipFile[i].get(), paths_[i + 1].c_str());
    EXPECT_EQ(desc.iClipFrames[i], i + 3);
    EXPECT_EQ(desc.iClipDelay[i], 12 + i);
    EXPECT_EQ(desc.iTransKind[i], i == 0 ? 1 : 2);
    EXPECT_EQ(desc.iDissolveLen[i], 22 + i);
    EXPECT_EQ(desc.iTransDelay[i], 32 + i) << "a transition's delay moves with its kind and length";
    EXPECT_EQ(g_clipDelayFromFile[i], 0);
  }
  // The slot freed at the end must give up its path; ComposerClipPath then returns an empty
  // string, not null.
  EXPECT_EQ(desc.pszClipFile[2].get(), nullptr);
  EXPECT_STREQ(ComposerClipPath(2), "");
  EXPECT_EQ(RemoveComposerClip(5), 2) << "a position past the clips removes nothing";
}

TEST_F(ThreeClips, ReadingAClipGivesTheFieldsItsBitsAsk) {
  // The -1 marks fields that were not read: the first call asks for clip fields, so the transition
  // fields must still hold it until the second call.
  ComposerClipInfo info = {nullptr, -1, -1, -1, -1, -1, -1};
  ReadComposerClip(&info, 1, kClipFields);
  EXPECT_STREQ(info.name, "clip1.gif") << "the path after its last backslash";
  EXPECT_EQ(info.frames, 3);
  EXPECT_EQ(info.clipDelay, 12);
  EXPECT_EQ(info.transKind, -1);
  EXPECT_EQ(info.transDelay, -1);
  ReadComposerClip(&info, 1, kTransitionFields);
  EXPECT_EQ(info.transKind, 1);
  EXPECT_EQ(info.dissolveLen, 22);
  EXPECT_EQ(info.transDelay, 32);
  // A negative position must return without writing, so the -7 stays.
  ComposerClipInfo untouched = {nullptr, -7, -7, -7, -7, -7, -7};
  ReadComposerClip(&untouched, -1, kClipFields);
  EXPECT_EQ(untouched.frames, -7);
}

}  // namespace
