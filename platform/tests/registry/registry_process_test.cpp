// Values written by one process are seen by another: the test program runs itself as the
// other process, selecting RegistryChild.Run with a gtest filter.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "registry_fixture.h"
#include "testsupport/child_process.h"
#include "testsupport/start_together.h"

namespace {

const char kKey[] = "Software\\Maker\\Shared";

// LUMORA_REGISTRY_CHILD = "write <prefix> <count>" or "expect <name> <text>".
TEST(RegistryChild, Run) {
  const char* task = std::getenv("LUMORA_REGISTRY_CHILD");
  if (!task) GTEST_SKIP() << "runs only as the other process of RegistryProcesses";
  char verb[16], name[64], text[64];
  ASSERT_EQ(std::sscanf(task, "%15s %63s %63s", verb, name, text), 3);
  HKEY key;
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, kKey, &key), ERROR_SUCCESS);
  if (std::string(verb) == "write") {
    // Start together with the other writers (see StartTogether), so that their writes interleave.
    if (const char* barrier = std::getenv("LUMORA_REGISTRY_BARRIER")) {
      ASSERT_TRUE(testsupport::StartTogether(barrier).Arrive(name));
    }
    for (int i = 0; i < std::atoi(text); ++i) {
      std::string value = std::string(name) + "_" + std::to_string(i);
      ASSERT_EQ(RegSetValueEx(key, value.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                              static_cast<DWORD>(value.size() + 1)),
                ERROR_SUCCESS);
    }
  } else {
    char buffer[64] = {};
    DWORD size = sizeof buffer;
    ASSERT_EQ(RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size), ERROR_SUCCESS);
    EXPECT_STREQ(buffer, text);
  }
  RegCloseKey(key);
}

// A quiet child's output is dropped (for runs that are meant to fail).
testsupport::ChildProcess StartChild(const std::string& task, bool quiet = false) {
  testsupport::ChildOptions options({"LUMORA_REGISTRY_CHILD=" + task});
  if (quiet) options.out = options.err = "/dev/null";
  return testsupport::ChildProcess({"/proc/self/exe", "--gtest_filter=RegistryChild.Run"}, options);
}

int WaitFor(testsupport::ChildProcess child) { return child.Wait(testsupport::kWaitBound, "the other process"); }

using RegistryProcesses = RegistryTest;

TEST_F(RegistryProcesses, ValuesCrossBetweenProcesses) {
  ASSERT_EQ(WaitFor(StartChild("write child 1")), 0);
  HKEY key;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  char buffer[32] = {};
  DWORD size = sizeof buffer;
  ASSERT_EQ(RegQueryValueEx(key, "child_0", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size), ERROR_SUCCESS);
  EXPECT_STREQ(buffer, "child_0");

  ASSERT_EQ(RegSetValueEx(key, "fromParent", 0, REG_SZ, reinterpret_cast<const BYTE*>("hello"), 6), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(WaitFor(StartChild("expect fromParent hello")), 0);
  EXPECT_NE(WaitFor(StartChild("expect fromParent other", true)), 0);  // the child really checks
}

TEST_F(RegistryProcesses, ConcurrentWritersLoseNoValue) {
  const int kWriters = 3, kValues = 20;
  const std::string barrier = (temp_.path() / "barrier").string();
  testsupport::ScopedEnv barrierEnv("LUMORA_REGISTRY_BARRIER", barrier);
  std::vector<testsupport::ChildProcess> children;
  std::vector<std::string> names;
  for (int w = 0; w < kWriters; ++w) {
    names.push_back("w" + std::to_string(w));
    children.push_back(StartChild("write " + names.back() + " " + std::to_string(kValues)));
  }
  EXPECT_TRUE(testsupport::StartTogether(barrier).Release(names));
  for (auto& child : children) EXPECT_EQ(WaitFor(std::move(child)), 0);
  HKEY key;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  for (int w = 0; w < kWriters; ++w) {
    for (int i = 0; i < kValues; ++i) {
      std::string name = "w" + std::to_string(w) + "_" + std::to_string(i);
      EXPECT_EQ(RegQueryValueEx(key, name.c_str(), nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS) << name;
    }
  }
  RegCloseKey(key);
}

}  // namespace
