// The project Advance panel in both of its skins, and both Advance panels against their skins.
#include <gtest/gtest.h>

#include "panels/ad1.h"
#include "panels/ad_object.h"
#include "support/panel_fixture.h"

namespace {

class Ad1Test : public PanelFixture {
 protected:
  void TearDown() override { panel.Close(); }
  bool Enabled(int row) { return IsWindowEnabled(panel.GetChildResponseHWND(panel.Id(row))); }
  CAd1 panel;
};

TEST_F(Ad1Test, SetUpFindsEveryRowAndGreysExport) {
  DebugCapture debug;
  ASSERT_NE(Open(panel, "Advance1.cnt"), nullptr);
  EXPECT_EQ(debug.LinesStarting("void CAd1::SetData() mapping warning").size(), 3u);
  for (int row = 0; row < CAd1::kRows; ++row) EXPECT_GE(panel.Id(row), 0) << row;
  EXPECT_TRUE(Enabled(CAd1::kImport));
  EXPECT_FALSE(Enabled(CAd1::kExport));
  // Outside the web-project mode "PY" does not follow "Export".
  EXPECT_TRUE(Enabled(CAd1::kPY));
  panel.EnableExport(1);
  EXPECT_TRUE(Enabled(CAd1::kExport));
}

TEST_F(Ad1Test, ClicksSendTheProjectCommands) {
  ASSERT_NE(Open(panel, "Advance1.cnt"), nullptr);
  panel.EnableExport(1);
  ClickOn(panel, panel.Id(CAd1::kImport));
  ClickOn(panel, panel.Id(CAd1::kExport));
  EXPECT_EQ(main->commands, (std::vector<Command>{{0x10000411, 0}, {0x10000412, 0}}));
  // Publishing saves to the gallery first; nothing was saved, so nothing follows.
  main->commands.clear();
  DebugCapture debug;
  ClickOn(panel, panel.Id(CAd1::kPY));
  EXPECT_TRUE(main->commands.empty());
  EXPECT_TRUE(debug.LinesStarting("pending ShowGifOutputOptions").empty());
}

TEST_F(Ad1Test, TheWebProjectSkinHasTheSameChildren) {
  ASSERT_NE(Open(panel, "Advance1.cnt", kCntData + "/Pakvu"), nullptr);
  for (int row = 0; row < CAd1::kRows; ++row) EXPECT_GE(panel.Id(row), 0) << row;
  ClickOn(panel, panel.Id(CAd1::kImport));
  EXPECT_EQ(main->commands, (std::vector<Command>{{0x10000411, 0}}));
}

TEST_F(Ad1Test, TheObjectPanelFindsEveryRowAndLaysItsEditsOverTheirPlaces) {
  CAdObject object;
  ASSERT_NE(Open(object, "Advance2.cnt"), nullptr);
  for (int row = 0; row < CAdObject::kRows; ++row) EXPECT_GE(object.Id(row), 0) << row;
  for (int slot = 0; slot < 9; ++slot) {
    int place = object.Id(CAdObject::PlaceRow(slot));
    EXPECT_FALSE(IsWindowEnabled(object.GetChildResponseHWND(place)));
    RECT r{};
    object.GetChildRect(place, &r);
    POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    EXPECT_EQ(ChildWindowFromPoint(object.GetHWND(), centre), object.Edit(slot)) << slot;
  }
  // Both panels stand below an Operation panel inside the main window's "#Oper" (276 high).
  RECT a{}, b{};
  GetWindowRect(object.GetHWND(), &b);
  ASSERT_NE(Open(panel, "Advance1.cnt"), nullptr);
  GetWindowRect(panel.GetHWND(), &a);
  EXPECT_LE(b.bottom - b.top, 196);
  EXPECT_LE(a.bottom - a.top, 196);
  object.Close();
  FreeNumberEditRegistry();
}

}  // namespace
