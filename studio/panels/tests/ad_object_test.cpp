// The object Advance panel on its skin: modes, axes, edits, spins and the command words.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "panels/ad_object.h"
#include "scene/drag.h"
#include "support/panel_fixture.h"

namespace {

// Sent with lParam 1 ahead of the transforms when Move is pressed. Its top byte is 0x10, so
// Transforms(), which keeps top byte 1, leaves it out.
constexpr WPARAM kModeCommand = 0x100005A4;

// One transform command unpacked. In flags the low bits are the mode (1 move, 2 rotate, 4 scale),
// 0x10, 0x20 and 0x40 are the X, Y and Z axes, and 0x80 is reset.
struct Transform {
  int flags, x, y, z;
  bool operator==(const Transform& o) const { return flags == o.flags && x == o.x && y == o.y && z == o.z; }
};

// Read back as the main window reads it: signed 16-bit halves.
Transform Decode(const Command& c) {
  // The 0xFF mask drops the command's top byte, and the int16_t casts bring the sign back: wParam
  // 0x0111FFFB gives flags 0x11 and x = -5.
  return {static_cast<int>((c.wParam >> 16) & 0xFF), static_cast<int16_t>(c.wParam & 0xFFFF),
          static_cast<int16_t>((c.lParam >> 16) & 0xFFFF), static_cast<int16_t>(c.lParam & 0xFFFF)};
}

// Each test acts on one open panel and then reads the commands that the base fixture's main
// recorded. Slots 0-2 are move, 3-5 rotate and 6-8 scale, each in X, Y, Z order.
class AdObjectTest : public PanelFixture {
 protected:
  void SetUp() override {
    ASSERT_NE(Open(panel, "Advance2.cnt"), nullptr);
    // A newly opened panel has its mode buttons disabled, so they are enabled here before a test
    // clicks them.
    panel.EnableModes(1);
  }
  void TearDown() override {
    panel.Close();
    // Comes after Close, so the registry is not freed while the panel's edit boxes are still open.
    FreeNumberEditRegistry();
  }
  void Click(int row) { ClickOn(panel, panel.Id(row)); }
  bool On(int row) {
    // Starts at 0 so that a call which writes nothing reads as off.
    int on = 0;
    panel.GetChildButtonState(panel.Id(row), &on);
    return on != 0;
  }
  bool RowEnabled(int slot) {
    // The box and its up arrow must both be enabled; either one disabled makes the row a 0 in
    // Rows().
    return IsWindowEnabled(panel.Edit(slot)) && IsWindowEnabled(panel.GetChildResponseHWND(panel.Id(CAdObject::UpRow(slot))));
  }
  // The nine rows as a string of 0/1 in edit order.
  std::string Rows() {
    std::string rows;
    for (int slot = 0; slot < 9; ++slot) rows += RowEnabled(slot) ? '1' : '0';
    return rows;
  }
  std::string Text(int slot) {
    char text[16] = {};
    GetWindowText(panel.Edit(slot), text, sizeof text);
    return text;
  }
  std::vector<Transform> Transforms() const {
    std::vector<Transform> out;
    // Keeps the order of sending, so back() is the state the main window was left in. The reset
    // word 0x01800000 passes the filter too.
    for (const Command& c : main->commands)
      if ((c.wParam >> 24) == 1) out.push_back(Decode(c));
    return out;
  }

  CAdObject panel;
};

TEST_F(AdObjectTest, SetUpLeavesEveryRowDisabledAndShowingZero) {
  // A second panel is needed because SetUp has already enabled the modes on the fixture's own.
  CAdObject fresh;
  ASSERT_NE(Open(fresh, "Advance2.cnt"), nullptr);
  for (int slot = 0; slot < 9; ++slot) {
    EXPECT_FALSE(IsWindowEnabled(fresh.Edit(slot))) << slot;
    char text[16] = {};
    GetWindowText(fresh.Edit(slot), text, sizeof text);
    EXPECT_STREQ(text, "0");
    EXPECT_FALSE(IsWindowEnabled(fresh.GetChildResponseHWND(fresh.Id(CAdObject::DownRow(slot)))));
  }
  for (int row : {CAdObject::kTrans, CAdObject::kRot, CAdObject::kScale, CAdObject::kAxisX, CAdObject::kAxisZ})
    EXPECT_FALSE(IsWindowEnabled(fresh.GetChildResponseHWND(fresh.Id(row))));
  EXPECT_TRUE(IsWindowEnabled(fresh.GetChildResponseHWND(fresh.Id(CAdObject::kReset))));
  EXPECT_EQ(fresh.Range(0).max, 100);
  EXPECT_EQ(fresh.Range(0).min, -100);
  EXPECT_EQ(fresh.Range(4).max, 360);
  // The stored scale is already 100 although the loop above read "0" from the same slot's box:
  // text and stored value are separate until something writes both.
  EXPECT_EQ(fresh.Range(8).value, 100);
  EXPECT_EQ(fresh.Range(8).min, 1);
  EXPECT_EQ(fresh.flags(), 0);
  fresh.Close();
}

TEST_F(AdObjectTest, MoveWithNoAxisSwitchesXOn) {
  Click(CAdObject::kTrans);
  ASSERT_GE(main->commands.size(), 2u);
  EXPECT_EQ(main->commands[0], (Command{kModeCommand, 1}));
  // The number of transforms is left open, but each must be 0x0111 with zero values: top byte 1,
  // flags 0x11 for move plus X.
  for (size_t i = 1; i < main->commands.size(); ++i) {
    EXPECT_EQ(main->commands[i].wParam, 0x01110000u);
    EXPECT_EQ(main->commands[i].lParam, 0);
  }
  EXPECT_TRUE(On(CAdObject::kAxisX));
  EXPECT_FALSE(On(CAdObject::kAxisY));
  EXPECT_EQ(panel.flags(), 0x11);
  EXPECT_EQ(Rows(), "100000000");
}

// The steps of a case build on each other. With move on X and Y (0x31), pressing Z gives 0x41, so
// both earlier axes are dropped; scale goes from 0x34 to 0x74 and keeps them.
TEST_F(AdObjectTest, ModesAndAxes) {
  struct Step { int click; int flags; const char* rows; const char* axes; };
  struct Case { const char* what; std::vector<Step> steps; } cases[] = {
      {"move keeps at most two axes",
       {{CAdObject::kTrans, 0x11, "100000000", "100"},
        {CAdObject::kAxisY, 0x31, "110000000", "110"},
        {CAdObject::kAxisZ, 0x41, "001000000", "001"}}},
      {"scale takes all three; move then starts again from X",
       {{CAdObject::kScale, 0x14, "000000100", "100"},
        {CAdObject::kAxisY, 0x34, "000000110", "110"},
        {CAdObject::kAxisZ, 0x74, "000000111", "111"},
        {CAdObject::kTrans, 0x11, "100000000", "100"}}},
      {"rotate then an axis off",
       {{CAdObject::kRot, 0x12, "000100000", "100"},
        {CAdObject::kAxisZ, 0x52, "000101000", "101"},
        {CAdObject::kAxisX, 0x42, "000001000", "001"}}},
  };
  for (const Case& c : cases) {
    // Clears the mode and axes left by the previous case, since the first step expects to start
    // with X alone.
    panel.Reset();
    for (const Step& s : c.steps) {
      // Emptied before each click so that the last transform checked below belongs to this step.
      main->commands.clear();
      Click(s.click);
      EXPECT_EQ(panel.flags(), s.flags) << c.what << " after row " << s.click;
      EXPECT_EQ(Rows(), s.rows) << c.what << " after row " << s.click;
      std::string axes = {On(CAdObject::kAxisX) ? '1' : '0', On(CAdObject::kAxisY) ? '1' : '0',
                          On(CAdObject::kAxisZ) ? '1' : '0'};
      EXPECT_EQ(axes, s.axes) << c.what;
      // The main window ends with the panel's flags.
      ASSERT_FALSE(Transforms().empty()) << c.what;
      EXPECT_EQ(Transforms().back().flags, s.flags) << c.what;
    }
  }
}

TEST_F(AdObjectTest, TransformWordsCarrySignedHalves) {
  // Expected halves are two's complement: -5 is 0xFFFB and -100 is 0xFF9C. The third lParam value
  // is cast from unsigned, so a 64-bit LPARAM holds it without sign extension.
  struct Case { int x, y, z; WPARAM low; LPARAM lParam; } cases[] = {
      {-5, 3, 0, 0xFFFB, 0x00030000}, {100, -100, 7, 0x0064, static_cast<LPARAM>(0xFF9C0007u)}, {0, 0, -1, 0, 0xFFFF}};
  Click(CAdObject::kTrans);
  for (const Case& c : cases) {
    // Only the X axis is on, yet Y and Z are set as well: the words carry all three values
    // whatever the axis bits say.
    panel.SetParameter(CAdObject::kFirstValueId, c.x, 100, -100, 1);
    panel.SetParameter(CAdObject::kFirstValueId + 1, c.y, 100, -100, 1);
    panel.SetParameter(CAdObject::kFirstValueId + 2, c.z, 100, -100, 1);
    main->commands.clear();
    panel.SendTransform(1);
    ASSERT_EQ(main->commands.size(), 1u);
    EXPECT_EQ(main->commands[0].wParam, 0x01110000u | c.low);
    EXPECT_EQ(main->commands[0].lParam, c.lParam);
    EXPECT_EQ(Decode(main->commands[0]), (Transform{0x11, c.x, c.y, c.z}));
  }
  main->commands.clear();
  // The argument names a mode. Move is the one pressed, so asking for scale (4) or for none (0)
  // sends nothing.
  panel.SendTransform(4);
  panel.SendTransform(0);
  EXPECT_TRUE(main->commands.empty());
}

TEST_F(AdObjectTest, ResetSendsTheResetWordAndIgnoresEdits) {
  Click(CAdObject::kScale);
  frame->sceneLoaded = 1;
  // Starts at a value other than 1, so the 1 read below can only come from the reset.
  frame->mouseMode = 8;
  main->commands.clear();
  Click(CAdObject::kReset);
  ASSERT_EQ(main->commands.size(), 1u);
  // Flags 0x80 stand alone, without mode or axis bits, and no further transform follows.
  EXPECT_EQ(main->commands[0], (Command{0x01800000, 0}));
  EXPECT_EQ(panel.flags(), 0x80);
  EXPECT_EQ(frame->mouseMode, 1);
  EXPECT_EQ(Rows(), "000000000");
  EXPECT_EQ(Text(0), "0");
  // Scale goes back to 100 where move goes back to 0.
  EXPECT_EQ(Text(8), "100");
  EXPECT_FALSE(On(CAdObject::kScale) || On(CAdObject::kAxisX));
  main->commands.clear();
  // While the flags are 0x80 an edit command returns 0 and is not passed on.
  EXPECT_EQ(SendMessage(panel.GetHWND(), WM_COMMAND, 105, 7), 0);
  EXPECT_TRUE(main->commands.empty());
}

TEST_F(AdObjectTest, AHeldArrowStopsAtMaxAndCommitsOnceOnRelease) {
  Click(CAdObject::kTrans);
  // One below the maximum, so the first step reaches 100 and later repeats have no room to move.
  panel.SetParameter(CAdObject::kFirstValueId, 99, 100, -100, 1);
  main->commands.clear();
  Hold(panel, panel.Id(CAdObject::UpRow(0)), 6);
  EXPECT_EQ(panel.Range(0).value, 100);
  EXPECT_EQ(Text(0), "100");
  EXPECT_EQ(Transforms(), (std::vector<Transform>{{0x11, 100, 0, 0}}));
  // A plain click steps from the text the box shows.
  SetWindowText(panel.Edit(0), "-40");
  main->commands.clear();
  ClickOn(panel, panel.Id(CAdObject::DownRow(0)));
  // The step started from the typed -40; from the stored 100 it would have given 99.
  EXPECT_EQ(panel.Range(0).value, -41);
  EXPECT_EQ(Transforms(), (std::vector<Transform>{{0x11, -41, 0, 0}}));
}

TEST_F(AdObjectTest, AnEditOfAnotherModeEndsInThePressedMode) {
  Click(CAdObject::kTrans);
  panel.SetParameter(CAdObject::kFirstValueId, 12, 100, -100, 1);
  SetWindowText(panel.Edit(3), "400");
  main->commands.clear();
  // The command returns the value taken from the box after clamping, here 400 cut to 360.
  LRESULT accepted = SendMessage(panel.GetHWND(), WM_COMMAND, 108, 0);
  EXPECT_EQ(accepted, 360);
  EXPECT_EQ(Text(3), "360");
  // The rotate value goes out first under its own flags 0x12, then move is sent again with its
  // stored 12, so the main window ends in the mode that is pressed.
  EXPECT_EQ(Transforms(), (std::vector<Transform>{{0x12, 360, 0, 0}, {0x11, 12, 0, 0}}));
  EXPECT_EQ(panel.flags(), 0x11);
  // Typed text commits through the box itself.
  main->commands.clear();
  SetWindowText(panel.Edit(0), "-12");
  SetFocus(panel.Edit(0));
  // Character 13 is Enter, which commits the text.
  SendMessage(panel.Edit(0), WM_CHAR, 13, 0);
  Pump();
  ASSERT_FALSE(Transforms().empty());
  EXPECT_EQ(Transforms().front(), (Transform{0x11, -12, 0, 0}));
  EXPECT_EQ(Text(0), "-12");
}

TEST_F(AdObjectTest, Setters) {
  // SetParameter takes the maximum before the minimum. 250 against 200 is stored as 200, and -20
  // against 0 as 0. In slot 8 the values 0 and -3 are stored but not shown, so the box still reads
  // "keep".
  struct Case { int id; int value, max, min; int stored; const char* shown; } cases[] = {
      {CAdObject::kFirstValueId, 250, 200, -200, 200, "200"},
      {CAdObject::kFirstValueId + 4, -20, 360, 0, 0, "0"},
      {CAdObject::kFirstValueId + 7, 55, 100, 1, 55, "55"},
      {CAdObject::kFirstValueId + 8, 0, 100, 0, 0, "keep"},
      {CAdObject::kFirstValueId + 8, -3, 100, -9, -3, "keep"}};
  for (const Case& c : cases) {
    int slot = c.id - CAdObject::kFirstValueId;
    SetWindowText(panel.Edit(slot), "keep");
    EXPECT_EQ(panel.SetParameter(c.id, c.value, c.max, c.min, 1), 1);
    EXPECT_EQ(panel.Range(slot).value, c.stored);
    EXPECT_EQ(Text(slot), c.shown);
  }
  EXPECT_EQ(panel.SetParameter(0x100004E8, 5, 9, 0, 1), 1);
  // Setting values from outside is silent; a command here would send the main window's own numbers
  // back to it.
  EXPECT_TRUE(main->commands.empty());
}

TEST_F(AdObjectTest, ClearMode) {
  // With no mode pressed, ClearMode still zeroes the global drag mode but has nothing to tell the
  // main window. The same holds after Reset, tried next with 0x80.
  g_objectDragMode = 0x21;
  panel.ClearMode();
  EXPECT_EQ(g_objectDragMode, 0);
  EXPECT_TRUE(main->commands.empty());
  panel.Reset();
  main->commands.clear();
  g_objectDragMode = 0x80;
  panel.ClearMode();
  EXPECT_EQ(g_objectDragMode, 0);
  EXPECT_TRUE(main->commands.empty());
  Click(CAdObject::kTrans);
  main->commands.clear();
  panel.ClearMode();
  // With move pressed, one transform with flags 0 tells the main window that the mode has ended.
  EXPECT_EQ(main->commands, (std::vector<Command>{{0x01000000, 0}}));
  EXPECT_EQ(panel.flags(), 0);
  EXPECT_EQ(Rows(), "000000000");
  EXPECT_FALSE(On(CAdObject::kTrans) || On(CAdObject::kAxisX));
}

}  // namespace
