// Under Xvfb with the display back-end, the demo skin is clicked through with xdotool: a push
// button, a radio child, a toggle and a scroll bar drag; the demo program records the child
// operations that reach it and pictures of its window after each.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/child_process.h"
#include "testsupport/temp_dir.h"
#include "testsupport/xvfb_server.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SkinClickThrough, DemoSkinAnswersRealClicks) {
  testsupport::XvfbServer xvfb("800x600x24");
  ASSERT_TRUE(xvfb.running());
  testsupport::TempDir dir;
  std::string ready = (dir / "ready").string(), log = (dir / "log").string(), quit = (dir / "quit").string();
  // Pictures stay beside the tests for a look.
  std::string pictures = "skin_click_pictures";
  mkdir(pictures.c_str(), 0755);
  testsupport::ChildProcess demo({std::string(LUMORA_APP_DIR) + "/skin_click_demo",
                                  std::string(LUMORA_APP_DIR) + "/CntData", ready, log, pictures, quit},
                                 {xvfb.Environment(dir.str())});
  ASSERT_TRUE(demo.started());
  // The ready file names four points, one a line, once the window is up.
  std::map<std::string, std::pair<int, int>> at;
  auto readPoints = [&] {
    at.clear();
    std::istringstream points(ReadAll(ready));
    for (std::string name; points >> name;) points >> at[name].first >> at[name].second;
    return at.size() == 4 || demo.Ended();
  };
  ASSERT_TRUE(testsupport::WaitUntil(readPoints, testsupport::kWaitBound, "the demo to list its children"));
  ASSERT_EQ(at.size(), 4u) << "the demo ended before it was ready";
  ASSERT_TRUE(testsupport::WaitUntil([&] { return xvfb.ShowsWindowOf(demo.pid()); }, testsupport::kWaitBound,
                                     "the demo window to be mapped"));

  // Each step is X input from xdotool, then a wait until the demo has logged what it must:
  // the next step's input never reaches the demo before the last one's picture is taken.
  struct Step {
    std::string child;
    int dx;
    std::vector<std::string> input;
    std::string logged;
  };
  const Step steps[] = {
      {"Apply", 0, {"click", "1"}, "MouseDown Apply 1\nClick Apply on=0\n"},
      {"@1Large", 0, {"click", "1"}, "Click @1Large on=1\n"},
      {"%Grid", 0, {"click", "1"}, "Click %Grid on=1\n"},
      {"|Zoom", 0, {"mousedown", "1"}, "MouseDown |Zoom 1\n"},
      // The 20-pixel thumb dragged 60 pixels along the 140-pixel track of range 0..140:
      // (140 x 60 + 118) div 119.
      {"|Zoom", 30, {}, ""},
      {"|Zoom", 60, {"mouseup", "1"}, "Change |Zoom 71\n"},
  };
  for (const Step& step : steps) {
    std::vector<std::string> args{"/usr/bin/xdotool", "mousemove", std::to_string(at[step.child].first + step.dx),
                                  std::to_string(at[step.child].second)};
    args.insert(args.end(), step.input.begin(), step.input.end());
    EXPECT_EQ(testsupport::RunProgram(args, {{"DISPLAY=" + xvfb.display()}}), 0) << step.child;
    if (step.logged.empty()) continue;
    EXPECT_TRUE(testsupport::WaitUntil([&] { return ReadAll(log).find(step.logged) != std::string::npos; },
                                       testsupport::kWaitBound, "the demo to log " + step.logged))
        << "logged:\n" << ReadAll(log);
  }
  std::ofstream(quit) << "quit\n";
  EXPECT_EQ(demo.Wait(testsupport::kWaitBound, "the demo to quit"), 0) << "the demo failed or leaked";
  for (const char* picture : {"0_start", "1_Apply", "2__1Large", "3__Grid"})
    EXPECT_TRUE(access((pictures + "/" + picture + ".png").c_str(), F_OK) == 0) << picture;
}

}  // namespace
