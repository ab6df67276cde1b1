#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system.h"
#include "testsupport/temp_dir.h"

namespace {

void Capture(const char* text, void* context) { static_cast<std::vector<std::string>*>(context)->push_back(text); }

TEST(DebugOutput, GoesToTheHookAndToStderrOnlyWhenEnabled) {
  std::vector<std::string> captured;
  PlatformSetDebugOutputHook(Capture, &captured);
  {
    testsupport::ScopedEnv debug("LUMORA_DEBUG", "1");
    testing::internal::CaptureStderr();
    OutputDebugString("VQ:");
    OutputDebugString("render failed\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "VQ:render failed\n");
  }
  {
    testsupport::ScopedEnv debug("LUMORA_DEBUG", "");
    testing::internal::CaptureStderr();
    OutputDebugString("quiet\n");
    OutputDebugString(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
  PlatformSetDebugOutputHook(nullptr, nullptr);
  OutputDebugString("after the hook\n");
  EXPECT_EQ(captured, (std::vector<std::string>{"VQ:", "render failed\n", "quiet\n"}));
}

}  // namespace
