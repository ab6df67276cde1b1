// Under Xvfb with the display back-end: the animation and background Advance panels driven with
// xdotool as a user does: frames and rate typed with Enter show the duration, a palette press
// takes the colour under the pointer, and the open lists. Screenshots stay beside the tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <map>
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

// One screen pixel of a screenshot as 0x00RRGGBB; -1 when it cannot be read.
long PixelAt(const std::string& shot, int x, int y) {
  imaging::Image* picture = imaging::ReadImage(shot.c_str());
  if (!picture) return -1;
  uint8_t rgb[3] = {};
  bool read = imaging::ExportPixels(picture, x, y, 1, 1, "RGB", rgb);
  imaging::DestroyImages(picture);
  return read ? (rgb[0] << 16 | rgb[1] << 8 | rgb[2]) : -1;
}

class AnimBgPanelsOnScreen : public testing::Test {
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
  void ClickAt(const std::string& name) {
    Tool({"mousemove", std::to_string(points[name].first - 2), std::to_string(points[name].second - 2)});
    Tool({"mousemove", std::to_string(points[name].first), std::to_string(points[name].second)});
    Tool({"click", "1"});
  }
  std::string Shot(const std::string& name) {
    std::string path = std::string(LUMORA_APP_DIR) + "/../tests/" + name;
    server->Capture(path);
    return path;
  }
  bool Logs(unsigned long id, unsigned long value) {
    for (const LoggedCommand& c : ReadCommandLog(log))
      if (c.wParam == id && c.lParam == value) return true;
    return false;
  }

  std::unique_ptr<testsupport::XvfbServer> server;
  std::map<std::string, std::pair<int, int>> points;
  testsupport::TempDir dir, runtime;
  std::string log = (dir / "log").string();
};

TEST_F(AnimBgPanelsOnScreen, TypedTimingPalettePickAndLists) {
  std::string ready = (dir / "ready").string(), quit = (dir / "quit").string();
  std::vector<std::string> env = server->Environment(runtime.str());
  env.push_back("SDL_FRAMEBUFFER_ACCELERATION=0");
  testsupport::ChildProcess view({ANIM_BG_PANELS_VIEW, std::string(LUMORA_APP_DIR), ready, log, quit},
                                 testsupport::ChildOptions(env));
  ASSERT_TRUE(view.started());
  ASSERT_TRUE(testsupport::PollUntil([&] { return access(ready.c_str(), F_OK) == 0; }, 30s));
  std::ifstream in(ready);
  for (std::string name; in >> name;) in >> points[name].first >> points[name].second;
  ASSERT_EQ(points.size(), 7u);
  ASSERT_TRUE(testsupport::PollUntil([&] { return server->ShowsWindowOf(view.pid()); }, 30s));
  Shot("anim_bg_panels_xvfb.png");

  // 30 frames at 12 a second last 2.50 s.
  ClickAt("#FNSpin");
  Tool({"key", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "3", "0", "Return"});
  ClickAt("#FRSpin");
  Tool({"key", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "1", "2", "Return"});
  EXPECT_TRUE(testsupport::PollUntil([&] { return ReadPublishedText(log + ".duration") == "2.50"; }, 20s))
      << ReadPublishedText(log + ".duration");
  EXPECT_TRUE(Logs(0x100004f0, 30));
  EXPECT_TRUE(Logs(0x100004ef, 12));

  // Both lists open for a look; Esc closes the placement list again.
  ClickAt("TComb1");
  Shot("anim_bg_panels_xvfb_type_list.png");
  Tool({"key", "Escape"});
  ClickAt("Combo1");
  Shot("anim_bg_panels_xvfb_placement_list.png");
  Tool({"key", "Escape"});

  // A palette press takes the colour drawn under the pointer, and the swatch shows it.
  const std::string before = Shot("anim_bg_panels_xvfb_timing.png");
  const long under = PixelAt(before, points["palette"].first, points["palette"].second);
  ASSERT_GE(under, 0);
  ASSERT_NE(under, 0x0000FF) << "the press point lies on the palette's background";
  ClickAt("palette");
  const unsigned long colourRef = ((under & 0xFF) << 16) | (under & 0xFF00) | ((under >> 16) & 0xFF);
  EXPECT_TRUE(testsupport::PollUntil([&] { return Logs(0x100004f8, colourRef); }, 20s)) << std::hex << under;
  EXPECT_TRUE(Logs(0x100004ff, 1));
  EXPECT_TRUE(testsupport::PollUntil([&] {
    return PixelAt(Shot("anim_bg_panels_xvfb_picked.png"), points["#color"].first, points["#color"].second) == under;
  }, 20s));


  std::ofstream(quit) << "quit\n";
  Tool({"mousemove", "5", "5"});
  EXPECT_EQ(view.Wait(30s), 0);
}

}  // namespace
