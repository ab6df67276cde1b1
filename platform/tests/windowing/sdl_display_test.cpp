// Under Xvfb with the SDL display: a shaped window with children and a list that sets its bar
// while erasing shows on screen, and a synthetic click reaches the child's window procedure in
// the demo program.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/system.h"
#include "testsupport/child_process.h"
#include "testsupport/temp_dir.h"
#include "testsupport/xvfb_server.h"
#include "windowing_fixture.h"

namespace windowing_test {
namespace {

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

struct Probe {
  int x, y;
  COLORREF color;
};
const Probe kProbes[] = {
    {250, 130, RGB(220, 30, 30)},  // the top-level window inside its elliptic region
    {190, 200, RGB(30, 30, 220)},  // child 1
    {310, 200, RGB(30, 200, 30)},  // child 2
    {245, 265, RGB(255, 255, 255)},  // the list's empty rows: it painted and came to rest
    {105, 105, RGB(0, 0, 0)},      // cut away by the region: the black root shows
};

bool ShowsProbes(const Image& image) {
  if (image.width < 400 || image.height < 300) return false;
  for (const Probe& p : kProbes)
    if (image.at(p.x, p.y) != p.color) return false;
  return true;
}

// Waits until the helper program wrote its ready file and the server maps its window.
void WaitShown(const testsupport::XvfbServer& xvfb, testsupport::ChildProcess& helper, const std::string& ready) {
  ASSERT_TRUE(helper.started());
  ASSERT_TRUE(testsupport::WaitUntil([&] { return access(ready.c_str(), F_OK) == 0 || helper.Ended(); },
                                     testsupport::kWaitBound, "the helper to show its window"));
  ASSERT_FALSE(helper.Ended()) << "the helper ended before it was ready";
  ASSERT_TRUE(testsupport::WaitUntil([&] { return xvfb.ShowsWindowOf(helper.pid()); }, testsupport::kWaitBound,
                                     "the helper window to be mapped"));
}

TEST(SdlDisplay, ShapedWindowWithChildrenShowsAndTakesAClick) {
  testsupport::XvfbServer xvfb;
  ASSERT_TRUE(xvfb.running());
  testsupport::TempDir dir;
  std::string ready = (dir / "ready").string(), result = (dir / "result").string();
  std::string shot = (dir / "shot.ppm").string();
  testsupport::ChildProcess demo({std::string(LUMORA_APP_DIR) + "/windowing_sdl_demo", ready, result},
                                 {xvfb.Environment(dir.str())});
  ASSERT_NO_FATAL_FAILURE(WaitShown(xvfb, demo, ready));
  Image image;
  testsupport::WaitUntil([&] { return xvfb.Capture(shot) && ReadPpm(shot, image) && ShowsProbes(image); },
                         testsupport::kWaitBound, "the screen to show the painted demo window");
  // Kept beside the tests for a look: the screen as the click found it.
  xvfb.Capture("windowing_sdl_screen.png");
  ASSERT_GE(image.width, 400);
  for (const Probe& p : kProbes) EXPECT_EQ(image.at(p.x, p.y), p.color) << p.x << "," << p.y;
  EXPECT_EQ(testsupport::RunProgram({"/usr/bin/xdotool", "mousemove", "190", "200", "click", "1"},
                                    {{"DISPLAY=" + xvfb.display()}}),
            0);
  EXPECT_EQ(demo.Wait(testsupport::kWaitBound, "the demo to take the click"), 0)
      << "the click did not reach the child window, or the demo leaked";
  std::ifstream in(result);
  int child = 0;
  in >> child;
  EXPECT_EQ(child, 1);
}

// Keys pressed right after a click reach the clicked child (the click gives it the focus) with
// the modifiers they were pressed with, though all of it arrives at once.
TEST(SdlDisplay, KeysRightAfterAClickReachTheClickedChildWithTheirModifiers) {
  testsupport::XvfbServer xvfb;
  ASSERT_TRUE(xvfb.running());
  testsupport::TempDir dir;
  std::string ready = (dir / "ready").string(), go = (dir / "go").string(), result = (dir / "result").string();
  ASSERT_EQ(mkfifo(go.c_str(), 0600), 0);
  testsupport::ChildProcess typing({std::string(LUMORA_APP_DIR) + "/windowing_sdl_typing", ready, go, result},
                                   {xvfb.Environment(dir.str())});
  ASSERT_NO_FATAL_FAILURE(WaitShown(xvfb, typing, ready));
  // The second child (160,50 120x100 in the window at 100,100), then ctrl+a and a capital L.
  EXPECT_EQ(testsupport::RunProgram({"/usr/bin/xdotool", "mousemove", "320", "200", "click", "1", "key", "ctrl+a",
                                     "shift+l"},
                                    {{"DISPLAY=" + xvfb.display()}}),
            0);
  std::ofstream(go) << "go\n";
  EXPECT_EQ(typing.Wait(testsupport::kWaitBound, "the helper to take two characters"), 0);
  std::ifstream in(result);
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_EQ(first, "1");
  EXPECT_EQ(second, "2 01 4c");
}

// Without a window manager SDL gives the X focus to each window it shows; a popup that does not
// activate (a tooltip, a list) must not leave the keyboard nowhere when it goes.
TEST(SdlDisplay, KeysStillReachTheActiveWindowAfterAPopupCameAndWent) {
  testsupport::XvfbServer xvfb;
  ASSERT_TRUE(xvfb.running());
  testsupport::TempDir dir;
  std::string ready = (dir / "ready").string(), go = (dir / "go").string(), result = (dir / "result").string();
  ASSERT_EQ(mkfifo(go.c_str(), 0600), 0);
  testsupport::ChildProcess helper({std::string(LUMORA_APP_DIR) + "/windowing_sdl_keyboard", ready, go, result},
                                   {xvfb.Environment(dir.str())});
  ASSERT_NO_FATAL_FAILURE(WaitShown(xvfb, helper, ready));
  const std::vector<std::string> popupShown{"/usr/bin/xdotool", "search", "--onlyvisible", "--name",
                                            "^Lumora SDL popup$"};
  const std::vector<std::string> display{"DISPLAY=" + xvfb.display()};
  ASSERT_TRUE(testsupport::WaitUntil([&] { return testsupport::RunProgram(popupShown, {display}) == 0; },
                                     testsupport::kWaitBound, "the popup on the screen"));
  std::ofstream(go) << "go\n";
  ASSERT_TRUE(testsupport::WaitUntil([&] { return testsupport::RunProgram(popupShown, {display}) != 0; },
                                     testsupport::kWaitBound, "the popup gone"));
  // No focus is set by hand: the keys go where the display left the X focus.
  EXPECT_EQ(testsupport::RunProgram({"/usr/bin/xdotool", "type", "ab"}, {display}), 0);
  EXPECT_EQ(helper.Wait(testsupport::kWaitBound, "the helper to take two characters"), 0);
  std::ifstream in(result);
  std::string typed;
  std::getline(in, typed);
  EXPECT_EQ(typed, "61 62 ");
}

// Two quick presses make a double click even when the program reads the second one late.
TEST(SdlDisplay, ADoubleClickStaysOneThoughTheProgramIsBusyWithItsFirstPress) {
  testsupport::XvfbServer xvfb;
  ASSERT_TRUE(xvfb.running());
  testsupport::TempDir dir;
  std::string ready = (dir / "ready").string();
  testsupport::ChildProcess helper({std::string(LUMORA_APP_DIR) + "/windowing_sdl_double_click", ready},
                                   {xvfb.Environment(dir.str())});
  ASSERT_NO_FATAL_FAILURE(WaitShown(xvfb, helper, ready));
  EXPECT_EQ(testsupport::RunProgram({"/usr/bin/xdotool", "mousemove", "250", "200", "click", "--repeat", "2",
                                     "--delay", "80", "1"},
                                    {{"DISPLAY=" + xvfb.display()}}),
            0);
  EXPECT_EQ(helper.Wait(testsupport::kWaitBound, "the helper to take the double click"), 0)
      << "3: the second press came as a plain one";
}

}  // namespace
}  // namespace windowing_test
