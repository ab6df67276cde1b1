// Every style panel on its skin: the controls of each member send their commands with the
// control flag, the setters show the values, typed values are clamped, and the line list and
// swatches behave as one family.
#include <gtest/gtest.h>

#include "effect_panel_fixture.h"

namespace {

// The code that shows each member.
int CodeOf(int index) {
  for (int code : {0x10000, 0x10001, 0x10002, 0x10003, 0x10004, 0x10005, 0x10006, 0x10007, 0x10008, 0x10009, 0x1000a,
                   0x1000b, 0x1000c, 0x1000d, 0x10010, 0x10011, 0x20001, 0x20002, 0x20003, 0x20004, 0x20005})
    if (StylePanelFromEffect(code) == index) return code;
  return -1;
}

class StylePanels : public EffectPanelFixture {
 protected:
  int EditChild(CStylePanel& p, const StyleEditLayout& e, const char* which) {
    return Child(p, which == std::string("up") ? e.up : which == std::string("down") ? e.down : e.slider);
  }
};

TEST_F(StylePanels, EveryMemberShowsItsSetterValuesAndSendsWhatItsControlsChange) {
  for (const StylePanelLayout& l : StylePanelLayouts()) {
    SCOPED_TRACE(l.className);
    CStylePanel* p = Show(CodeOf(l.index));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(&p->layout(), &l);
    Sent();
    for (size_t slot = 0; slot < l.edits.size(); ++slot) {
      const StyleEditLayout& e = l.edits[slot];
      SCOPED_TRACE(e.place);
      HWND edit = p->Edit(static_cast<int>(slot));
      // The page sync's value shows in the edit box and on the slider.
      host->SetStyleValue(e.setter, 40, 100, 0, 1);
      EXPECT_EQ(Text(edit), "40");
      int slider = -1;
      p->GetChildScrollValue(Child(*p, e.slider), &slider);
      EXPECT_EQ(slider, 40);
      // Spin up: one more, with the control flag; the stored value follows.
      ClickOn(*p, Child(*p, e.up));
      EXPECT_EQ(Sent(), (std::vector<Command>{{static_cast<WPARAM>(e.command), 0x1000000 | 41}}));
      EXPECT_EQ(Text(edit), "41");
      EXPECT_EQ(p->Range(static_cast<int>(slot)).value, 41);
      // Typing the value the spin left: members that send unchanged values send it again.
      Type(edit, "41");
      EXPECT_EQ(Sent().size(), l.sendsUnchanged ? 1u : 0u);
      // A typed value past the maximum is clamped and shown clamped.
      Type(edit, "150");
      EXPECT_EQ(Sent(), (std::vector<Command>{{static_cast<WPARAM>(e.command), 0x1000000 | 100}}));
      EXPECT_EQ(Text(edit), "100");
      p->GetChildScrollValue(Child(*p, e.slider), &slider);
      EXPECT_EQ(slider, 100);
      // Spin down at the minimum sends the minimum again.
      host->SetStyleValue(e.setter, 0, 100, 0, 1);
      ClickOn(*p, Child(*p, e.down));
      EXPECT_EQ(Sent(), (std::vector<Command>{{static_cast<WPARAM>(e.command), 0x1000000}}));
      // The slider: its value becomes the edit's and the style's.
      p->SetChildScrollValue(Child(*p, e.slider), 70);
      p->ChildClick(Child(*p, e.slider), e.slider);
      EXPECT_EQ(Sent(), (std::vector<Command>{{static_cast<WPARAM>(e.command), 0x1000000 | 70}}));
      EXPECT_EQ(Text(edit), "70");
      EXPECT_EQ(p->Range(static_cast<int>(slot)).value, 70);
    }
    for (size_t s = 0; s < l.swatches.size(); ++s) {
      const StyleSwatchLayout& sw = l.swatches[s];
      SCOPED_TRACE(sw.face);
      host->SetStyleColor(sw.setter, 0x01123456, 2);
      EXPECT_EQ(p->Colour(static_cast<int>(s)), 0x123456u);
      PlatformDialogAnswer answer{PLATFORM_DIALOG_COLOR, nullptr, 1, nullptr, 0x0000FF};
      PlatformPushDialogAnswerEx(&answer);
      ClickOn(*p, Child(*p, sw.button));
      EXPECT_EQ(Sent(), (std::vector<Command>{{static_cast<WPARAM>(sw.command), 0x10000FF}}));
      EXPECT_EQ(p->Colour(static_cast<int>(s)), 0x0000FFu);
      // A cancelled chooser sends nothing and keeps the colour.
      PlatformDialogAnswer cancel{PLATFORM_DIALOG_COLOR, nullptr, 0, nullptr, 0};
      PlatformPushDialogAnswerEx(&cancel);
      ClickOn(*p, Child(*p, sw.face));
      EXPECT_TRUE(Sent().empty());
      EXPECT_EQ(p->Colour(static_cast<int>(s)), 0x0000FFu);
    }
    if (l.toggle) {
      ClickOn(*p, Child(*p, l.toggle));
      EXPECT_EQ(Sent(), (std::vector<Command>{{static_cast<WPARAM>(l.toggleCommand), 1}}));
      host->SetStyleToggle(l.toggleSetter, 0);
      int on = 1;
      p->GetChildButtonState(Child(*p, l.toggle), &on);
      EXPECT_EQ(on, 0);
    }
    if (l.textureButton) {
      ClickOn(*p, Child(*p, l.textureButton));
      EXPECT_EQ(Sent(), (std::vector<Command>{{static_cast<WPARAM>(l.textureCommand), 0}}));
    }
    ClickOn(*p, Child(*p, "reset"));
    EXPECT_EQ(Sent(), (std::vector<Command>{{static_cast<WPARAM>(l.resetCommand), 0}}));
  }
}

TEST_F(StylePanels, TheLineListCoversItsChildrenAndSendsTheChosenRow) {
  for (const StylePanelLayout& l : StylePanelLayouts()) {
    if (!l.listCommand) continue;
    SCOPED_TRACE(l.className);
    CStylePanel* p = Show(CodeOf(l.index));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->ListWindow(), nullptr);
    EXPECT_EQ(SendMessage(p->ListWindow(), LB_GETCOUNT, 0, 0), 8);
    Sent();
    ClickOn(*p, Child(*p, l.listButton));
    ASSERT_TRUE(p->ListOpen());
    EXPECT_TRUE(IsWindowVisible(p->ListWindow()));
    for (const char* name : l.covered)
      EXPECT_FALSE(IsWindowEnabled(p->GetChildResponseHWND(Child(*p, name)))) << name;
    // Esc closes it, sends nothing and gives every covered child back.
    SendMessage(p->GetHWND(), WM_VKEYTOITEM, VK_ESCAPE, reinterpret_cast<LPARAM>(p->ListWindow()));
    EXPECT_FALSE(p->ListOpen());
    EXPECT_FALSE(IsWindowVisible(p->ListWindow()));
    for (const char* name : l.covered)
      EXPECT_TRUE(IsWindowEnabled(p->GetChildResponseHWND(Child(*p, name)))) << name;
    EXPECT_TRUE(Sent().empty());
    // Down twice from row 0, then Enter: row 2 with the control flag.
    ClickOn(*p, Child(*p, l.listPicture));
    ASSERT_TRUE(p->ListOpen());
    SendMessage(p->ListWindow(), LB_SETCURSEL, 0, 0);
    for (int i = 0; i < 2; ++i)
      EXPECT_EQ(static_cast<long>(SendMessage(p->GetHWND(), WM_VKEYTOITEM, VK_DOWN,
                                              reinterpret_cast<LPARAM>(p->ListWindow()))),
                -2);
    SendMessage(p->GetHWND(), WM_VKEYTOITEM, VK_RETURN, reinterpret_cast<LPARAM>(p->ListWindow()));
    EXPECT_EQ(Sent(), (std::vector<Command>{{static_cast<WPARAM>(l.listCommand), 0x1000002}}));
    EXPECT_FALSE(p->ListOpen());
    EXPECT_EQ(p->LineRow(), 2);
    // Any other click in the studio closes an open list through the host.
    ClickOn(*p, Child(*p, l.listButton));
    ASSERT_TRUE(p->ListOpen());
    host->CloseDropLists();
    EXPECT_FALSE(p->ListOpen());
    // The page sync's row is selected.
    host->SetStyleColor(l.colourSetter, 0, 5);
    EXPECT_EQ(p->LineRow(), 5);
    EXPECT_EQ(SendMessage(p->ListWindow(), LB_GETCURSEL, 0, 0), 5);
  }
}

TEST_F(StylePanels, GetValuesCommitsTypedTextWithoutEnter) {
  CStylePanel* p = Show(0x10006);  // dry brush: three values
  ASSERT_NE(p, nullptr);
  Sent();
  SetWindowText(p->Edit(1), "0077");
  host->GetStyleValues();
  EXPECT_EQ(Text(p->Edit(1)), "77");
  EXPECT_EQ(p->Range(1).value, 77);
  std::vector<Command> sent = Sent();
  // The dry brush sends typed values even when unchanged: all three go.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[1], (Command{0x100004c5, 0x1000000 | 77}));
}

TEST_F(StylePanels, SketchToonPreviewShowsAReadableImageAndHidesOnABadOne) {
  CStylePanel* p = Show(0x10011);
  ASSERT_NE(p, nullptr);
  const int child = Child(*p, "#TexCom");
  host->SetSketchPreview(".\\system\\Line.gif");
  EXPECT_TRUE(p->HasPreview());
  EXPECT_TRUE(IsWindowEnabled(p->GetChildResponseHWND(child)));
  host->SetSketchPreview(".\\system\\no-such-image.bmp");
  EXPECT_FALSE(IsWindowEnabled(p->GetChildResponseHWND(child)));
}

}  // namespace
