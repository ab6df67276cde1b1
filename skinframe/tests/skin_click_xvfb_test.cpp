// Under Xvfb with the display back-end, the demo skin is clicked through with xdotool: a push
// button, a radio child, a toggle and a scroll bar drag; the demo program records the child
// operations that reach it and pictures of its window after each.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/temp_dir.h"

extern char** environ;

namespace {

bool Installed(const char* path) { return access(path, X_OK) == 0; }

// Starts a program with an argument vector; the display settings replace the test's own.
pid_t Spawn(std::vector<std::string> args, const std::vector<std::string>& env) {
  std::vector<std::string> entries;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    bool replaced = entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("LUMORA_DISPLAY=", 0) == 0 ||
                    entry.rfind("ASAN_OPTIONS=", 0) == 0;
    if (!replaced) entries.push_back(entry);
  }
  entries.insert(entries.end(), env.begin(), env.end());
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  for (auto& e : entries) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  pid_t pid = -1;
  return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) == 0 ? pid : -1;
}

int Wait(pid_t pid, int seconds) {
  int status = 0;
  for (int i = 0; i < seconds * 20; ++i, usleep(50000))
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

bool WaitForFile(const std::string& path, int seconds) {
  for (int i = 0; i < seconds * 20; ++i, usleep(50000))
    if (access(path.c_str(), F_OK) == 0) return true;
  return false;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SkinClickThrough, DemoSkinAnswersRealClicks) {
  const char* xvfb = "/usr/bin/Xvfb";
  const char* xdotool = "/usr/bin/xdotool";
  if (!Installed(xvfb) || !Installed(xdotool))
    GTEST_FAIL() << "Xvfb and xdotool are needed for the click-through (scripts/setup installs them)";
  std::string display = ":" + std::to_string(140 + getpid() % 50);
  pid_t server = Spawn({xvfb, display, "-screen", "0", "800x600x24", "-nolisten", "tcp"}, {});
  ASSERT_GT(server, 0);
  if (!WaitForFile("/tmp/.X11-unix/X" + display.substr(1), 10)) {
    kill(server, SIGTERM);
    Wait(server, 5);
    GTEST_FAIL() << "Xvfb did not start on " << display;
  }
  testsupport::TempDir dir;
  std::string ready = (dir / "ready").string(), log = (dir / "log").string(), quit = (dir / "quit").string();
  // Pictures stay beside the tests for a look.
  std::string pictures = "skin_click_pictures";
  mkdir(pictures.c_str(), 0755);
  std::vector<std::string> env{"DISPLAY=" + display, "LUMORA_DISPLAY=sdl", "XDG_RUNTIME_DIR=" + dir.str(),
                               "ASAN_OPTIONS=detect_leaks=0"};
  pid_t demo = Spawn({std::string(LUMORA_APP_DIR) + "/skin_click_demo", std::string(LUMORA_APP_DIR) + "/CntData",
                      ready, log, pictures, quit},
                     env);
  ASSERT_GT(demo, 0);
  bool shown = WaitForFile(ready, 20);
  usleep(300000);
  std::map<std::string, std::pair<int, int>> at;
  std::istringstream points(ReadAll(ready));
  for (std::string name; points >> name;) points >> at[name].first >> at[name].second;
  auto pos = [&](const std::string& name, int dx = 0) {
    return std::vector<std::string>{"mousemove", std::to_string(at[name].first + dx), std::to_string(at[name].second)};
  };
  auto run = [&](std::vector<std::string> args) {
    args.insert(args.begin(), xdotool);
    int code = Wait(Spawn(args, env), 10);
    usleep(250000);
    return code;
  };
  std::vector<int> codes;
  if (shown && at.size() == 4) {
    for (const char* name : {"Apply", "@1Large", "%Grid"}) {
      codes.push_back(run(pos(name)));
      codes.push_back(run({"click", "1"}));
    }
    codes.push_back(run(pos("|Zoom")));
    codes.push_back(run({"mousedown", "1"}));
    codes.push_back(run(pos("|Zoom", 30)));
    codes.push_back(run(pos("|Zoom", 60)));
    codes.push_back(run({"mouseup", "1"}));
    usleep(300000);
  }
  std::ofstream(quit) << "quit\n";
  int demoCode = Wait(demo, 15);
  kill(server, SIGTERM);
  Wait(server, 5);
  ASSERT_TRUE(shown) << "the demo window never became ready";
  for (int code : codes) EXPECT_EQ(code, 0);
  EXPECT_EQ(demoCode, 0);
  std::string seen = ReadAll(log);
  for (const char* expected : {"MouseDown Apply 1\nClick Apply on=0\n", "Click @1Large on=1\n", "Click %Grid on=1\n",
                               "MouseDown |Zoom 1\n"})
    EXPECT_NE(seen.find(expected), std::string::npos) << expected << "in:\n" << seen;
  // The 20-pixel thumb dragged 60 pixels along the 140-pixel track of range 0..140:
  // (140 x 60 + 118) div 119.
  EXPECT_NE(seen.find("Change |Zoom 71\n"), std::string::npos) << seen;
  for (const char* picture : {"0_start", "1_Apply", "2__1Large", "3__Grid"})
    EXPECT_TRUE(access((pictures + "/" + picture + ".png").c_str(), F_OK) == 0) << picture;
}

}  // namespace
