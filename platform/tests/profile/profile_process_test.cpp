// Writers in several processes take turns: no key written by one is lost to another's
// rewrite of the file. The test program runs itself as the writers (ProfileChild.Run).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <cstdio>

#include "platform/profile.h"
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
  std::fclose(std::fopen((std::string(file) + ".ready." + prefix).c_str(), "w"));
  const std::string go = std::string(file) + ".go";
  for (int wait = 0; wait < 20000 && access(go.c_str(), F_OK) != 0; ++wait) usleep(500);
  for (int i = 0; i < count; ++i) {
    std::string key = std::string(prefix) + "_" + std::to_string(i);
    ASSERT_TRUE(WritePrivateProfileString("Shared", key.c_str(), key.c_str(), file));
  }
}

TEST(ProfileProcesses, ConcurrentWritersLoseNoKey) {
  testsupport::TempDir temp;
  const std::string file = (temp / "shared.ini").string();
  const int kWriters = 3, kKeys = 25;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    std::string task = file + " w" + std::to_string(w) + " " + std::to_string(kKeys);
    pid_t pid = fork();
    if (pid == 0) {
      setenv("LUMORA_PROFILE_CHILD", task.c_str(), 1);
      execl("/proc/self/exe", "profile-child", "--gtest_filter=ProfileChild.Run", static_cast<char*>(nullptr));
      _exit(127);
    }
    children.push_back(pid);
  }
  for (int w = 0; w < kWriters; ++w) {
    std::string ready = file + ".ready.w" + std::to_string(w);
    for (int wait = 0; wait < 20000 && access(ready.c_str(), F_OK) != 0; ++wait) usleep(500);
  }
  temp.write("shared.ini.go", "");
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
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
