// LUMORA_CODEPAGE is read once at start-up, so each case runs in a fresh copy of this test
// program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/codepage.h"

extern char** environ;

namespace {

TEST(CodePageEnvironment, ChildReportsTheActiveCodePage) {
  const char* expected = std::getenv("LUMORA_EXPECTED_ACP");
  if (!expected) GTEST_SKIP() << "runs inside StartUpSettingChoosesTheCodePage";
  EXPECT_EQ(GetACP(), UINT(std::atoi(expected)));
}

int RunChild(const char* setting, const char* expected) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("LUMORA_CODEPAGE=", 0) != 0) env.push_back(*e);
  if (setting) env.push_back(std::string("LUMORA_CODEPAGE=") + setting);
  env.push_back(std::string("LUMORA_EXPECTED_ACP=") + expected);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string filter = "--gtest_filter=CodePageEnvironment.ChildReportsTheActiveCodePage";
  char program[] = "/proc/self/exe";
  char* argv[] = {program, filter.data(), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child;
  int error = posix_spawn(&child, program, &quiet, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&quiet);
  if (error != 0) return -1;
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CodePageEnvironment, StartUpSettingChoosesTheCodePage) {
  struct Case {
    const char* setting;  // NULL: unset
    const char* expected;
  };
  const Case cases[] = {{nullptr, "1252"}, {"932", "932"},  {"950", "950"},
                        {"65001", "1252"}, {"abc", "1252"}, {"932x", "1252"}};
  for (const Case& c : cases)
    EXPECT_EQ(RunChild(c.setting, c.expected), 0) << (c.setting ? c.setting : "(unset)");
}

}  // namespace
