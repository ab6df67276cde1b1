#include <gmock/gmock.h>

#include "kit_fixture.h"
#include "kit_memory.h"

using ::testing::MatchesRegex;

namespace {

class ContextTest : public KitTest {};

TEST_F(ContextTest, InitSetsUpContext) {
  Init(5, 3);
  EXPECT_EQ(vqGetContext(), ctx_);
  EXPECT_EQ(ctx_->width, 5);
  EXPECT_EQ(ctx_->height, 3);
  EXPECT_EQ(ctx_->colorBits, 32);
  EXPECT_EQ(ctx_->depthBits, 32);
  EXPECT_EQ(ctx_->ready, 1);
  EXPECT_EQ(ctx_->window, nullptr);
  EXPECT_EQ(ctx_->extFlag, 1);
  EXPECT_EQ(ctx_->linearDepth, 0);
  EXPECT_EQ(ctx_->clipping, 1);
  float m[16];
  vqMatIdentity(m);
  for (const float* t : {ctx_->world, ctx_->view, ctx_->projection}) {
    for (int i = 0; i < 16; ++i) EXPECT_EQ(t[i], m[i]);
  }
  for (int i = 0; i < 8; ++i) EXPECT_EQ(ctx_->lightOn[i], 0);
  EXPECT_TRUE(debug_.text().empty());
}

TEST_F(ContextTest, SecondInitReplacesAndReleasesTheFirst) {
  Init(4, 4);
  VQ_CONTEXT* second = vqInitRenderer(0, 8, 2, 0);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(vqGetContext(), second);
  EXPECT_EQ(second->width, 8);
  // The leak checker of the sanitizer build fails this test if the first context stays.
}

TEST_F(ContextTest, CloseLeavesNoContext) {
  Init(2, 2);
  vqCloseRenderer();
  EXPECT_EQ(vqGetContext(), nullptr);
  vqCloseRenderer();  // nothing to close
  EXPECT_EQ(vqClear(3), 0);
  EXPECT_EQ(vqPresent(1), 0);
  uint32_t dst[4];
  EXPECT_EQ(vqReadBuffer(1, dst, 1), 0);
  EXPECT_EQ(vqWriteBuffer(1, dst, 1), 0);
}

TEST_F(ContextTest, FailedInitKeepsPreviousContext) {
  // Allocation order: context record, colour, depth, background.
  const struct {
    int successes;
    const char* regex;
  } cases[] = {
      {0, "VQ:Cannot allocate heap memory\\.\\(Rnd_hal:[0-9]+\\)\nVQ:VQ/Hal InitRenderer FAIL!\n"},
      {1, "VQ:Buffer not init \\(Rnd_hal:[0-9]+\\)\nVQ:VQ/Hal InitRenderer FAIL!\n"},
      {2, "VQ:Buffer not init \\(Rnd_hal:[0-9]+\\)\nVQ:VQ/Hal InitRenderer FAIL!\n"},
      {3, "VQ:Buffer not init \\(Rnd_hal:[0-9]+\\)\nVQ:VQ/Hal InitRenderer FAIL!\n"},
  };
  Init(3, 3);
  vqSetClearColor(0, 0, 1);
  vqClear(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.successes);
    debug_.clear();
    vq::KitFailAllocationsAfter(c.successes);
    EXPECT_EQ(vqInitRenderer(0, 16, 16, 32), nullptr);
    vq::KitFailAllocationsAfter(-1);
    EXPECT_THAT(debug_.text(), MatchesRegex(c.regex));
    EXPECT_EQ(vqGetContext(), ctx_);
    EXPECT_EQ(Pixel(2, 2), 0xFF0000FFu);
  }
}

TEST_F(ContextTest, RefusesUnusableSizes) {
  for (auto [w, h] : {std::pair{0, 4}, {4, -1}, {40000, 2}}) {
    debug_.clear();
    EXPECT_EQ(vqInitRenderer(0, w, h, 32), nullptr);
    EXPECT_NE(debug_.text().find("VQ/Hal InitRenderer FAIL!"), std::string::npos);
    EXPECT_EQ(vqGetContext(), nullptr);
  }
}

TEST_F(ContextTest, ClearFlags) {
  Init(3, 2);
  vqSetClearColor(1.0f, 0.5f, 0.0f);
  ASSERT_EQ(vqClear(3), 1);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(Pixel(x, y), 0xFFFF7F00u);
      EXPECT_EQ(Depth(x, y), 0xFFFFFFFFu);
    }
  }
  ctx_->colorBuffer[4] = 7;
  ctx_->depthBuffer[4] = 9;
  EXPECT_EQ(vqClear(0), 1);
  EXPECT_EQ(ctx_->colorBuffer[4], 7u);
  EXPECT_EQ(ctx_->depthBuffer[4], 9u);
  vqSetClearColor(0.0f, 0.0f, 1.0f);
  EXPECT_EQ(vqClear(1), 1);
  EXPECT_EQ(ctx_->colorBuffer[4], 0xFF0000FFu);
  EXPECT_EQ(ctx_->depthBuffer[4], 9u);
  EXPECT_EQ(vqClear(2), 1);
  EXPECT_EQ(ctx_->depthBuffer[4], 0xFFFFFFFFu);
}

TEST_F(ContextTest, PresentWithoutWindowShowsNothing) {
  Init(2, 2);
  EXPECT_EQ(vqPresent(1), 1);
  EXPECT_EQ(vqPresent(0), 1);
}

TEST(DebugChannel, MessageFormsAndCut) {
  DebugCapture capture;
  vqDebugPrintf("Invalid parameters (%s).", "vqSetLight");
  EXPECT_EQ(capture.text(), "VQ:Invalid parameters (vqSetLight).\n");
  capture.clear();
  vqDebugPrintf("%s", std::string(400, 'x').c_str());
  EXPECT_EQ(capture.text(), "VQ:" + std::string(255, 'x') + "\n");
}

}  // namespace
