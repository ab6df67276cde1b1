// Under Xvfb with the display back-end: both Advance panels on screen, driven with xdotool as a
// user does: a mode button, a typed number with Enter, and an arrow held in real time, which
// reports once, on release. Screenshots are kept beside the tests for a look.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "imaging/image.h"
#include "testsupport/child_process.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait_until.h"
#include "testsupport/xvfb_server.h"
#include "view/view_log.h"

namespace {

using namespace std::chrono_literals;

bool IsTransform(const LoggedCommand& c) { return (c.wParam >> 24) == 1; }
int X(const LoggedCommand& c) { return static_cast<int16_t>(c.wParam & 0xFFFF); }

// Distinct colours in a rectangle of a screenshot; -1 when it cannot be read.
int Colours(const std::string& shot, int x, int y, int w, int h) {
  imaging::Image* picture = imaging::ReadImage(shot.c_str());
  if (!picture) return -1;
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  bool read = imaging::ExportPixels(picture, x, y, w, h, "RGB", rgb.data());
  imaging::DestroyImages(picture);
  if (!read) return -1;
  std::map<uint32_t, int> seen;
  for (size_t i = 0; i < rgb.size(); i += 3) ++seen[rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]];
  return static_cast<int>(seen.size());
}

class AdvancePanelsOnScreen : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(access("/usr/bin/xdotool", X_OK), 0) << "xdotool is needed (scripts/setup installs it)";
    server = std::make_unique<testsupport::XvfbServer>("800x600x24");
    ASSERT_TRUE(server->running());
  }
  void Tool(std::vector<std::string> args) {
    args.insert(args.begin(), "/usr/bin/xdotool");
    testsupport::RunProgram(args, testsupport::ChildOptions({"DISPLAY=" + server->display()}));
  }
  void MoveTo(const std::string& name) {
    Tool({"mousemove", std::to_string(points[name].first), std::to_string(points[name].second)});
  }
  std::string Shot(const std::string& name) {
    std::string path = std::string(LUMORA_APP_DIR) + "/../tests/" + name;
    server->Capture(path);
    return path;
  }

  std::unique_ptr<testsupport::XvfbServer> server;
  std::map<std::string, std::pair<int, int>> points;
};

TEST_F(AdvancePanelsOnScreen, ModesTypedNumbersAndAHeldArrow) {
  testsupport::TempDir dir, runtime;
  std::string ready = (dir / "ready").string(), log = (dir / "log").string(), quit = (dir / "quit").string();
  std::vector<std::string> env = server->Environment(runtime.str());
  env.push_back("SDL_FRAMEBUFFER_ACCELERATION=0");
  testsupport::ChildProcess view({ADVANCE_PANELS_VIEW, std::string(LUMORA_APP_DIR) + "/CntData", ready, log, quit},
                                 testsupport::ChildOptions(env));
  ASSERT_TRUE(view.started());
  ASSERT_TRUE(testsupport::PollUntil([&] { return access(ready.c_str(), F_OK) == 0; }, 30s));
  std::ifstream in(ready);
  for (std::string name; in >> name;) in >> points[name].first >> points[name].second;
  ASSERT_EQ(points.size(), 12u);
  ASSERT_TRUE(testsupport::PollUntil([&] { return server->ShowsWindowOf(view.pid()); }, 30s));
  // Both panels are drawn: their faces hold many colours where the bare window has one.
  ASSERT_TRUE(testsupport::PollUntil([&] { return Colours(Shot("advance_panels_xvfb.png"), 30, 26, 420, 224) > 20; }, 20s));

  MoveTo("@1Trans");
  Tool({"click", "1"});
  ASSERT_TRUE(testsupport::PollUntil([&] {
    auto got = ReadCommandLog(log);
    return !got.empty() && got.front().wParam == 0x100005A4 && got.front().lParam == 1 && IsTransform(got.back());
  }, 20s)) << "the mode button sent nothing";

  // "-12" and Enter in the X move box.
  MoveTo("#XTrans");
  Tool({"click", "1"});
  Tool({"key", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "minus", "1", "2", "Return"});
  ASSERT_TRUE(testsupport::PollUntil([&] {
    auto got = ReadCommandLog(log);
    return !got.empty() && IsTransform(got.back()) && X(got.back()) == -12;
  }, 20s)) << "the typed number was not committed";
  EXPECT_EQ(ReadCommandLog(log).back().wParam >> 16, 0x111u);

  // The up arrow held for a while: it steps on its own and reports once, on release.
  size_t before = ReadCommandLog(log).size();
  MoveTo("XTrans1");
  Tool({"mousedown", "1"});
  bool stepped = testsupport::PollUntil([&] { return std::atoi(ReadPublishedText(log + ".x").c_str()) >= -6; }, 20s);
  EXPECT_EQ(ReadCommandLog(log).size(), before) << "a command was sent while the arrow was held";
  Tool({"mouseup", "1"});
  ASSERT_TRUE(stepped);
  ASSERT_TRUE(testsupport::PollUntil([&] { return ReadCommandLog(log).size() > before; }, 20s));
  Shot("advance_panels_xvfb_moved.png");
  std::ofstream(quit) << "quit\n";
  Tool({"mousemove", std::to_string(points["Reset"].first + 1), std::to_string(points["Reset"].second)});
  EXPECT_EQ(view.Wait(30s), 0);
  auto all = ReadCommandLog(log);
  std::vector<LoggedCommand> after(all.begin() + static_cast<long>(before), all.end());
  ASSERT_EQ(after.size(), 1u);
  EXPECT_TRUE(IsTransform(after[0]));
  EXPECT_EQ(X(after[0]), std::atoi(ReadPublishedText(log + ".x").c_str()));
  EXPECT_GE(X(after[0]), -6);
}

}  // namespace
