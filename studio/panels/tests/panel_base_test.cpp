// The panel base on a real skin: child table, spin arrows by timer ticks, edit commands,
// setters, getters and control colours.
#include <gtest/gtest.h>

#include <string>

#include "panels/page_panel.h"
#include "support/panel_fixture.h"

namespace {

constexpr int kValueId = 0x10000999;

// One edit with its arrows, a row without a child, and the face around them.
ChildEntry g_testTable[] = {{"#XTrans", 0, -1}, {"XTrans1", 1, -1}, {"XTrans2", 2, -1}, {"NoSuchChild", 3, -1},
                            {"Reset", 4, -1}};
const NumberEditSpec kTestEdits[] = {{0, 1, 2, 150, TRUE, 4, kValueId, -1}};

class TestPanel : public CPagePanel {
 public:
  explicit TestPanel(unsigned rule = kSpinPlain) {
    Describe(g_testTable, 5, kTestEdits, 1);
    spinRule_ = rule;
  }
  int SetData() override {
    CPagePanel::SetData();
    SetRangedValue(&ranges_[0], 1, 100, -100, 0);
    return 1;
  }
  int OnCommand(int command) override {
    commands.push_back(command);
    return 1;
  }
  int Commit() { return CommitEdit(0); }
  HWND Host(CPagePanel* sub) { return HostSubPanel(sub, 0, kCntData.c_str(), "Advance1.cnt"); }
  void Send(int id, int value) { SendParameter(id, value); }
  std::vector<int> commands;
};

// A panel without rows of its own, hosted by another.
class SubPanel : public CPagePanel {
 public:
  void Send(int id, int value) { SendParameter(id, value); }
};

class PanelBaseTest : public PanelFixture {
 protected:
  void SetUp() override { ASSERT_NE(Open(panel, "Advance2.cnt"), nullptr); }
  void TearDown() override {
    panel.Close();
    FreeNumberEditRegistry();
  }
  std::string EditText() {
    char text[32] = {};
    GetWindowText(panel.Edit(0), text, sizeof text);
    return text;
  }
  // The values of the ParameterCommands the main window got.
  std::vector<int> Reports() const {
    std::vector<int> values;
    for (const Command& c : main->commands) {
      EXPECT_EQ(c.wParam, static_cast<WPARAM>(kValueId));
      values.push_back(static_cast<int>(c.lParam));
    }
    return values;
  }
  void SetValue(int value, int max = 100, int step = 1) {
    panel.SetParameter(kValueId, value, max, -100, step);
    main->commands.clear();
  }
  int Up() { return panel.Id(1); }
  int Down() { return panel.Id(2); }

  TestPanel panel;
};

TEST_F(PanelBaseTest, ChildTableAndEditPlace) {
  EXPECT_EQ(panel.ChildIndex(panel.Id(0)), 0);
  EXPECT_EQ(panel.ChildIndex(panel.Id(4)), 4);
  EXPECT_EQ(panel.Id(3), -1);
  EXPECT_EQ(panel.ChildIndex(9999), -1);
  EXPECT_EQ(panel.owner(), main->hwnd());
  // The box lies over its place, one pixel smaller than the inclusive rectangle.
  RECT place{}, box{};
  panel.GetChildRect(panel.Id(0), &place);
  GetWindowRect(panel.Edit(0), &box);
  MapWindowPoints(nullptr, panel.GetHWND(), reinterpret_cast<POINT*>(&box), 2);
  EXPECT_EQ(box.left, place.left);
  EXPECT_EQ(box.top, place.top);
  EXPECT_EQ(box.right - box.left, place.right - place.left);
  EXPECT_EQ(EditText(), "0");
}

// A press held for `ticks` timer periods at value 10: the reports and the value at the end.
TEST_F(PanelBaseTest, SpinByTicks) {
  struct Case {
    int ticks;
    int child;  // 1 up, 2 down
    std::vector<int> reports;
    int value;
  } cases[] = {
      {0, 1, {11}, 11},      // a click steps once and reports
      {1, 1, {11}, 11},      // one tick is still a plain click
      {2, 1, {10}, 10},      // two ticks: a repeat that has not stepped; the release reports, the click is swallowed
      {3, 1, {11}, 11},      // the third tick makes the first step
      {6, 1, {14}, 14},      // then every tick steps; one report on release
      {6, 2, {6}, 6},
  };
  for (const Case& c : cases) {
    SetValue(10);
    Hold(panel, c.child == 1 ? Up() : Down(), c.ticks);
    EXPECT_EQ(Reports(), c.reports) << c.ticks << " ticks";
    EXPECT_EQ(panel.Range(0).value, c.value);
    EXPECT_EQ(EditText(), std::to_string(c.value));
    EXPECT_EQ(panel.repeating(), 0);
    EXPECT_EQ(panel.spinCode(), 0);
  }
}

TEST_F(PanelBaseTest, NoCommandPerTickAndTheTimerStopsOnRelease) {
  SetValue(0);
  POINT p = CentreOf(panel, Up());
  PlatformAdvanceTestClock(2000);
  PlatformInjectMouseMove(p.x, p.y);
  PlatformInjectMouseButton(1, TRUE);
  Pump();
  EXPECT_EQ(panel.repeating(), 1);
  Ticks(5);
  EXPECT_TRUE(main->commands.empty());
  EXPECT_EQ(panel.Range(0).value, 3);
  PlatformInjectMouseButton(1, FALSE);
  Pump();
  Ticks(5);
  EXPECT_EQ(Reports(), std::vector<int>{3});
  EXPECT_EQ(panel.Range(0).value, 3);
  // The tick count survives the release until the swallowed click reset it.
  EXPECT_EQ(panel.tickCount(), 0);
}

TEST_F(PanelBaseTest, SpinStopsAtTheBounds) {
  struct Case { int value; int max; int step; int ticks; int result; } cases[] = {
      {100, 100, 1, 0, 100}, {98, 100, 5, 0, 100}, {99, 100, 1, 8, 100}, {96, 100, 3, 0, 99}};
  for (const Case& c : cases) {
    SetValue(c.value, c.max, c.step);
    Hold(panel, Up(), c.ticks);
    EXPECT_EQ(panel.Range(0).value, c.result) << c.value;
    EXPECT_EQ(EditText(), std::to_string(c.result));
    EXPECT_EQ(Reports(), std::vector<int>{c.result});
  }
}

TEST_F(PanelBaseTest, ClicksCloseTheDropDownsFirst) {
  // Each way in closes an open list of the main frame.
  int closed = 0;
  auto openList = [&] { frame->zoomListOpen = 1; };
  auto count = [&] { closed += frame->zoomListOpen == 0 ? 1 : 0; };
  openList();
  panel.ChildClick(panel.Id(4), "Reset");
  count();
  openList();
  panel.ChildClick(12345, "");
  count();
  openList();
  panel.Click();
  count();
  EXPECT_EQ(closed, 3);
  EXPECT_EQ(panel.commands, std::vector<int>{4});
}

TEST_F(PanelBaseTest, EditCommandsClampReportAndReturnTheStoredValue) {
  struct Case { int typed; LRESULT result; std::vector<int> reports; const char* shown; } cases[] = {
      {25, 25, {25}, "25"}, {25, 25, {}, "25"}, {300, 100, {100}, "100"}, {-300, -100, {-100}, "-100"}};
  SetValue(0);
  for (const Case& c : cases) {
    main->commands.clear();
    SetWindowText(panel.Edit(0), std::to_string(c.typed).c_str());
    EXPECT_EQ(static_cast<int>(SendMessage(panel.GetHWND(), WM_COMMAND, 150, c.typed)), c.result);
    EXPECT_EQ(Reports(), c.reports) << c.typed;
    EXPECT_EQ(EditText(), c.shown);
  }
  // An id the panel does not own keeps its value.
  EXPECT_EQ(SendMessage(panel.GetHWND(), WM_COMMAND, 151, 77), 77);
}

TEST_F(PanelBaseTest, SetterClampsAndGetterCommitsWhatWasTyped) {
  panel.SetParameter(kValueId, 500, 50, -50, 2);
  EXPECT_EQ(panel.Range(0).value, 50);
  EXPECT_EQ(panel.Range(0).step, 2);
  EXPECT_EQ(EditText(), "50");
  panel.SetParameter(0x10000998, 5, 9, 0, 1);
  EXPECT_EQ(panel.Range(0).value, 50);
  EXPECT_TRUE(main->commands.empty());
  SetWindowText(panel.Edit(0), "-77");
  EXPECT_EQ(panel.Commit(), -50);
  EXPECT_EQ(EditText(), "-50");
  SetWindowText(panel.Edit(0), "0012");
  EXPECT_EQ(panel.Commit(), 12);
  EXPECT_EQ(EditText(), "12");
  EXPECT_TRUE(main->commands.empty());
}

TEST_F(PanelBaseTest, ControlColours) {
  HDC dc = GetDC(panel.Edit(0));
  auto brush = SendMessage(panel.GetHWND(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                           reinterpret_cast<LPARAM>(panel.Edit(0)));
  ASSERT_NE(brush, 0);
  EXPECT_EQ(GetBkColor(dc), kEditBackground);
  EXPECT_EQ(GetTextColor(dc), kEditText);
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  LOGBRUSH info{};
  GetObject(reinterpret_cast<HBRUSH>(brush), sizeof info, &info);
  EXPECT_EQ(info.lbColor, kEditBackground);
  auto statics = SendMessage(panel.GetHWND(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), 0);
  EXPECT_NE(statics, brush);
  EXPECT_EQ(GetBkColor(dc), kStaticBackground);
  // A panel without lists leaves them to the default colours.
  auto lists = SendMessage(panel.GetHWND(), WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), 0);
  GetObject(reinterpret_cast<HBRUSH>(lists), sizeof info, &info);
  EXPECT_NE(info.lbColor, kEditBackground);
  EXPECT_NE(info.lbColor, kListBackground);
  ReleaseDC(panel.Edit(0), dc);
}

TEST_F(PanelBaseTest, ASubPanelLiesOverItsPlaceAndReportsToTheMainWindow) {
  SubPanel sub;
  HWND window = panel.Host(&sub);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetParent(window), panel.GetHWND());
  EXPECT_EQ(sub.owner(), main->hwnd());
  EXPECT_FALSE(IsWindowEnabled(panel.GetChildResponseHWND(panel.Id(0))));
  RECT place{}, r{};
  panel.GetChildRect(panel.Id(0), &place);
  GetWindowRect(window, &r);
  MapWindowPoints(nullptr, panel.GetHWND(), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, place.left);
  EXPECT_EQ(r.top, place.top);
  sub.Send(0x10000431, 4);
  EXPECT_EQ(main->commands, (std::vector<Command>{{0x10000431, 4}}));
  sub.Close();
}

TEST_F(PanelBaseTest, PanelsThatReadTheTextOrStopAtTheBound) {
  TestPanel reads(kSpinReadsText | kSpinStopsAtBound);
  ASSERT_NE(Open(reads, "Advance2.cnt"), nullptr);
  reads.SetParameter(kValueId, 5, 100, -100, 1);
  SetWindowText(reads.Edit(0), "40");
  ClickOn(reads, reads.Id(1));
  EXPECT_EQ(reads.Range(0).value, 41);
  reads.SetParameter(kValueId, 100, 100, -100, 1);
  main->commands.clear();
  ClickOn(reads, reads.Id(1));
  EXPECT_TRUE(main->commands.empty());
  reads.Close();
}

}  // namespace
