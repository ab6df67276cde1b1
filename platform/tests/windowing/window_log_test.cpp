// The window log: one line per top-level window event, in order, for outside tools.
#include <unistd.h>

#include <sstream>

#include "testsupport/temp_dir.h"
#include "windowing_fixture.h"

namespace windowing_test {
namespace {

struct Line {
  double time = 0;
  int pid = 0;
  std::string event, window;
  long x = 0, y = 0, w = 0, h = 0;
  std::string title;
};

std::vector<Line> ReadLog(const testsupport::TempDir& dir) {
  std::vector<Line> lines;
  std::istringstream in(dir.read("windows.log"));
  for (std::string text; std::getline(in, text);) {
    std::istringstream fields(text);
    Line l;
    fields >> l.time >> l.pid >> l.event >> l.window >> l.x >> l.y >> l.w >> l.h;
    fields.get();
    std::getline(fields, l.title);
    lines.push_back(l);
  }
  return lines;
}

std::vector<std::string> Events(const std::vector<Line>& lines) {
  std::vector<std::string> out;
  for (const Line& l : lines) out.push_back(l.event);
  return out;
}

using WindowLog = WindowingTest;

TEST_F(WindowLog, TellsEachTopLevelEventWithTitleAndGeometryInOrder) {
  testsupport::TempDir dir;
  testsupport::ScopedEnv log("LUMORA_WINDOW_LOG", (dir / "windows.log").string());
  HWND top = CreateWindowEx(0, RecordingClass(), "Lumora Studio", WS_POPUP, 50, 60, 320, 200, nullptr, nullptr,
                            nullptr, nullptr);
  made_.push_back(top);
  HWND child = Make(WS_CHILD | WS_VISIBLE, 5, 5, 20, 20, top);
  Pump();
  EXPECT_TRUE(ReadLog(dir).empty()) << "a hidden window shows nothing";

  ShowWindow(top, SW_SHOW);
  Pump();
  std::vector<Line> lines = ReadLog(dir);
  ASSERT_EQ(Events(lines), (std::vector<std::string>{"shown", "painted"}));
  EXPECT_EQ(lines[0].pid, getpid());
  EXPECT_EQ(lines[0].title, "Lumora Studio");
  EXPECT_EQ(std::vector<long>({lines[0].x, lines[0].y, lines[0].w, lines[0].h}), std::vector<long>({50, 60, 320, 200}));

  // A child's painting and moving are its top-level's paint; only the top-level is told.
  MoveWindow(child, 8, 8, 20, 20, TRUE);
  SetWindowPos(top, nullptr, 100, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SetWindowText(top, "Renamed\nline");
  Pump();
  ShowWindow(top, SW_HIDE);
  Pump();
  DestroyWindow(top);
  Pump();
  lines = ReadLog(dir);
  ASSERT_GE(lines.size(), 6u);
  std::vector<std::string> events = Events(lines);
  std::vector<std::string> tail(events.end() - 2, events.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"hidden", "destroyed"}));
  auto moved = std::find_if(lines.begin(), lines.end(), [](const Line& l) { return l.event == "moved" && l.x == 100; });
  ASSERT_NE(moved, lines.end());
  EXPECT_EQ(moved->y, 90);
  EXPECT_EQ(lines.back().title, "Renamed?line") << "a title stays on its line";
  for (size_t i = 1; i < lines.size(); ++i) {
    EXPECT_GE(lines[i].time, lines[i - 1].time);
    EXPECT_EQ(lines[i].window, lines[0].window) << "only the top-level: " << lines[i].event;
  }
}

TEST_F(WindowLog, WritesNothingWhenNotAskedAndFollowsANewName) {
  testsupport::TempDir dir;
  HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 40, 40);
  Pump();
  {
    testsupport::ScopedEnv log("LUMORA_WINDOW_LOG", (dir / "windows.log").string());
    ShowWindow(top, SW_HIDE);
    Pump();
  }
  ShowWindow(top, SW_SHOW);
  Pump();
  EXPECT_EQ(Events(ReadLog(dir)), (std::vector<std::string>{"hidden"}));
}

TEST_F(WindowLog, AWindowNeverShownLeavesNoLine) {
  testsupport::TempDir dir;
  testsupport::ScopedEnv log("LUMORA_WINDOW_LOG", (dir / "windows.log").string());
  HWND hidden = Make(WS_POPUP, 0, 0, 40, 40);
  SetWindowPos(hidden, nullptr, 10, 10, 50, 50, SWP_NOZORDER);
  Pump();
  DestroyWindow(hidden);
  Pump();
  EXPECT_TRUE(ReadLog(dir).empty()) << dir.read("windows.log");
}

}  // namespace
}  // namespace windowing_test
