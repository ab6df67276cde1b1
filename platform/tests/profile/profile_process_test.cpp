// Writers in several processes take turns: no key written by one is lost to another's
// rewrite of the file. The test program runs itself as the writers (ProfileChild.Run).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "testsupport/child_process.h"
#include "testsupport/start_together.h"
#include "testsupport/temp_dir.h"

namespace {

// LUMORA_PROFILE_CHILD = "<file> <prefix> <count>".
TEST(ProfileChild, Run) {
  const char* task = std::getenv("LUMORA_PROFILE_CHILD");
  if (!task) GTEST_SKIP() << "runs only as a writer of ProfileProcesses";
  char file[1024], prefix[32];
  int count = 0;
  ASSERT_EQ(std::sscanf(task, "%1023s %31s %d", file, prefix, &count), 3);
  // Start together with the other writers, so that their writes interleave.
  ASSERT_TRUE(testsupport::StartTogether(file).Arrive(prefix));
  for (int i = 0; i < count; ++i) {
    std::string key = std::string(prefix) + "_" + std::to_string(i);
    ASSERT_TRUE(WritePrivateProfileString("Shared", key.c_str(), key.c_str(), file));
  }
}

TEST(ProfileProcesses, ConcurrentWritersLoseNoKey) {
  testsupport::TempDir temp;
  const std::string file = (temp / "shared.ini").string();
  const int kWriters = 3, kKeys = 25;
  std::vector<testsupport::ChildProcess> children;
  std::vector<std::string> names;
  for (int w = 0; w < kWriters; ++w) {
    names.push_back("w" + std::to_string(w));
    std::string task = file + " " + names.back() + " " + std::to_string(kKeys);
    children.emplace_back(std::vector<std::string>{"/proc/self/exe", "--gtest_filter=ProfileChild.Run"},
                          testsupport::ChildOptions({"LUMORA_PROFILE_CHILD=" + task}));
    ASSERT_TRUE(children.back().started());
  }
  EXPECT_TRUE(testsupport::StartTogether(file).Release(names));
  for (auto& child : children) EXPECT_EQ(child.Wait(testsupport::kWaitBound, "a writer to finish"), 0);
  for (int w = 0; w < kWriters; ++w) {
    for (int i = 0; i < kKeys; ++i) {
      std::string key = "w" + std::to_string(w) + "_" + std::to_string(i);
      char value[32];
      GetPrivateProfileString("Shared", key.c_str(), "", value, sizeof value, file.c_str());
      EXPECT_EQ(value, key);
    }
  }
}

}  // namespace
