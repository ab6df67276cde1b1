// Under Xvfb with the SDL display: a shaped window with children shows on screen, and a
// synthetic click reaches the child's window procedure in the demo program.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/system.h"
#include "testsupport/temp_dir.h"
#include "windowing_fixture.h"

extern char** environ;

namespace windowing_test {
namespace {

bool Installed(const char* path) { return access(path, X_OK) == 0; }

pid_t Spawn(std::vector<std::string> args, const std::vector<std::string>& extraEnv) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("LUMORA_DISPLAY=", 0) == 0 || entry.rfind("ASAN_OPTIONS=", 0) == 0)
      continue;
    envStore.push_back(entry);
  }
  for (const auto& e : extraEnv) envStore.push_back(e);
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  return pid;
}

int WaitFor(pid_t pid, int seconds) {
  int status = 0;
  for (int i = 0; i < seconds * 20; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    usleep(50000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

bool WaitForFile(const std::string& path, int seconds) {
  for (int i = 0; i < seconds * 20; ++i) {
    if (access(path.c_str(), F_OK) == 0) return true;
    usleep(50000);
  }
  return false;
}

// A binary PPM (P6) as read back from ImageMagick.
struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  COLORREF at(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return RGB(rgb[i], rgb[i + 1], rgb[i + 2]);
  }
};

bool ReadPpm(const std::string& path, Image& image) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxValue = 0;
  in >> magic >> image.width >> image.height >> maxValue;
  in.get();
  if (magic != "P6" || maxValue != 255 || image.width <= 0 || image.height <= 0) return false;
  image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
  in.read(reinterpret_cast<char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size()));
  return static_cast<bool>(in);
}

TEST(SdlDisplay, ShapedWindowWithChildrenShowsAndTakesAClick) {
  const char* xvfb = "/usr/bin/Xvfb";
  const char* xdotool = "/usr/bin/xdotool";
  const char* import = "/usr/bin/import";
  if (!Installed(xvfb) || !Installed(xdotool) || !Installed(import))
    GTEST_FAIL() << "Xvfb, xdotool and ImageMagick's import are needed for the SDL display test "
                    "(scripts/setup installs them)";
  std::string display = ":" + std::to_string(90 + getpid() % 50);
  pid_t server = Spawn({xvfb, display, "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-br"}, {});
  ASSERT_GT(server, 0);
  std::string socket = "/tmp/.X11-unix/X" + display.substr(1);
  if (!WaitForFile(socket, 10)) {
    kill(server, SIGTERM);
    WaitFor(server, 5);
    GTEST_FAIL() << "Xvfb did not start on " << display;
  }
  testsupport::TempDir dir;
  std::string ready = (dir / "ready").string(), result = (dir / "result").string();
  std::string shot = (dir / "shot.ppm").string();
  // SDL and the D-Bus library under it keep some memory until exit; that is theirs, not ours.
  std::vector<std::string> env{"DISPLAY=" + display, "LUMORA_DISPLAY=sdl", "XDG_RUNTIME_DIR=" + dir.str(),
                               "ASAN_OPTIONS=detect_leaks=0"};
  pid_t demo = Spawn({std::string(LUMORA_APP_DIR) + "/windowing_sdl_demo", ready, result}, env);
  ASSERT_GT(demo, 0);
  bool shown = WaitForFile(ready, 20);
  usleep(300000);
  int importCode = WaitFor(Spawn({import, "-display", display, "-window", "root", "-depth", "8", shot}, env), 20);
  // Kept beside the tests for a look: the screen as the click found it.
  WaitFor(Spawn({import, "-display", display, "-window", "root", "windowing_sdl_screen.png"}, env), 20);
  int clickCode = WaitFor(Spawn({xdotool, "mousemove", "190", "200", "click", "1"}, env), 10);
  int demoCode = WaitFor(demo, 15);
  kill(server, SIGTERM);
  WaitFor(server, 5);
  ASSERT_TRUE(shown) << "the demo window never became ready";
  ASSERT_EQ(importCode, 0);
  EXPECT_EQ(clickCode, 0);
  Image image;
  ASSERT_TRUE(ReadPpm(shot, image));
  ASSERT_GE(image.width, 400);
  struct Probe {
    int x, y;
    COLORREF color;
  };
  const Probe probes[] = {
      {250, 130, RGB(220, 30, 30)},  // the top-level window inside its elliptic region
      {190, 200, RGB(30, 30, 220)},  // child 1
      {310, 200, RGB(30, 200, 30)},  // child 2
      {105, 105, RGB(0, 0, 0)},      // cut away by the region: the black root shows
  };
  for (const Probe& p : probes) EXPECT_EQ(image.at(p.x, p.y), p.color) << p.x << "," << p.y;
  EXPECT_EQ(demoCode, 0) << "the click did not reach the child window";
  std::ifstream in(result);
  int child = 0;
  in >> child;
  EXPECT_EQ(child, 1);
}

}  // namespace
}  // namespace windowing_test
