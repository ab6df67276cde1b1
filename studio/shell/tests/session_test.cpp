// A whole headless session of the studio under AddressSanitizer with leak checking: every step
// page and popup, an animation played and Exit. The run must end with 0 and no sanitizer
// report, leave no drop target registered, and keep its settings in q7l2.ini, written whole;
// a read-only q7l2.ini is left as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/app_copy.h"
#include "support/studio_process.h"
#include "testsupport/temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The keys of one section of an ini text, in order, as "key=value".
std::vector<std::string> Section(const std::string& ini, const std::string& name) {
  std::vector<std::string> lines;
  std::istringstream in(ini);
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') {
      inside = line == "[" + name + "]";
      continue;
    }
    if (inside && !line.empty()) lines.push_back(line);
  }
  return lines;
}

std::set<std::string> TopLevelNames(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

class StudioSession : public testing::Test {
 protected:
  StudioSession() {
    fs::copy_file(STUDIO_SESSION, app.path() / "studio_session");
    ini = app.path() / "q7l2.ini";
  }
  // Runs the session to its end; the exit code.
  int Run() {
    std::vector<std::string> env = {
        "LUMORA_DISPLAY=headless", "XDG_RUNTIME_DIR=" + runtime.str(), "XDG_CONFIG_HOME=" + config.str(),
        "TMPDIR=" + temp.str(), "LUMORA_OPENER=/bin/true",
        "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0",
        "LSAN_OPTIONS=suppressions=" + std::string(LSAN_SUPPRESSIONS) + ":print_suppressions=0"};
    int code = RunOnce(env);
    // Under heavy load the leak checker's own tracer sometimes dies while stopping the threads
    // at exit; that says nothing about leaks, so such a run is made once more.
    if (Said("LeakSanitizer has encountered a fatal error") && !Said("detected memory leaks")) {
      std::fputs(output.c_str(), stderr);
      std::fputs("the leak checker failed; running the session again\n", stderr);
      code = RunOnce(env);
    }
    return code;
  }
  int RunOnce(const std::vector<std::string>& env) {
    StudioProcess studio(app.str(), env, {}, (app.path() / "studio_session").string());
    int code = studio.WaitExit(600);
    output = studio.Output();
    return code;
  }
  bool Said(const std::string& text) const { return output.find(text) != std::string::npos; }
  void ExpectCleanRun() {
    for (const char* report : {"Sanitizer", "runtime error", "NOT DONE", "still running", "stayed open"})
      EXPECT_FALSE(Said(report)) << report << "\n" << output;
    EXPECT_TRUE(Said("session: drop targets 0, external locks 0")) << output;
  }

  testsupport::AppCopy app;
  testsupport::TempDir runtime, config, temp;
  fs::path ini;
  std::string output;
};

TEST_F(StudioSession, EveryPageAndPopupThenExitEndsCleanAndKeepsTheSettings) {
  std::set<std::string> before = TopLevelNames(app.path());
  ASSERT_EQ(Run(), 0) << output;
  ExpectCleanRun();
  for (int page = 1; page <= 12; ++page) EXPECT_TRUE(Said("session: tab " + std::to_string(page) + "\n")) << page;
  for (int page = 1; page <= 10; ++page) EXPECT_TRUE(Said("session: page " + std::to_string(page) + "\n")) << page;
  for (const char* step : {"text item applied", "save to gallery", "new category", "custom size", "full-size view",
                           "help item 1032", "flat image object", "background picture", "animation applied", "play",
                           "stop", "exit"})
    EXPECT_TRUE(Said(std::string("session: ") + step + "\n")) << step;

  std::string text = ReadAll(ini);
  std::vector<std::string> pageDown = Section(text, "PageDown");
  ASSERT_EQ(pageDown.size(), 8u) << text;
  for (int page = 1; page <= 8; ++page) {
    const std::string& entry = pageDown[page - 1];
    std::string key = "Ad" + std::to_string(page) + "=";
    ASSERT_EQ(entry.compare(0, key.size(), key), 0) << entry;
    std::string value = entry.substr(key.size());
    EXPECT_TRUE(value == "0" || value == "1" || value == "255") << entry;
  }
  std::vector<std::string> savePath = Section(text, "SavePath");
  for (const char* key : {"Path=", "Model=", "Project="}) {
    bool found = false;
    for (const std::string& entry : savePath) found = found || entry.rfind(key, 0) == 0;
    EXPECT_TRUE(found) << key << "\n" << text;
  }
  // Each write replaced the file whole: nothing of a temporary is left beside it.
  for (const std::string& name : TopLevelNames(app.path()))
    if (!before.count(name)) EXPECT_EQ(name.find("q7l2"), std::string::npos) << name;
}

TEST_F(StudioSession, AReadOnlySettingsFileStaysAsItWas) {
  std::string original = ReadAll(ini);
  ASSERT_FALSE(original.empty());
  fs::permissions(ini, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ASSERT_EQ(Run(), 0) << output;
  ExpectCleanRun();
  EXPECT_EQ(ReadAll(ini), original);
  EXPECT_EQ(fs::status(ini).permissions() & fs::perms::owner_write, fs::perms::none);
}

}  // namespace
