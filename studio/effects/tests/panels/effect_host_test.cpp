// The effect host: which panel each code shows, switching, the setter dispatch, the skins, the
// realistic tabs, and the round trip record -> page sync -> panel -> command -> record.
#include <gtest/gtest.h>

#include "effect_panel_fixture.h"
#include "effects/apply_style.h"
#include "effects/effect_page_link.h"
#include "effects/style_commands.h"
#include "engine/pictor2.h"
#include "scene/page_sync.h"
#include "scene/scene_globals.h"
#include "scene/studio_state.h"
#include "support/debug_capture.h"

namespace {

struct CodeCase {
  int code;
  int index;
};
// The 24 indexes run from 1 to 25 without 12. The order counts too: the last row, 0x20007, leaves
// panel 8 shown for the check of codes without a panel, and the switching test takes the rows
// modulo 24.
const CodeCase kCodes[] = {
    {0x10000, 9},  {0x10001, 2},  {0x10002, 18}, {0x10003, 19}, {0x10004, 20}, {0x10005, 24}, {0x10006, 21},
    {0x10007, 3},  {0x10008, 4},  {0x10009, 11}, {0x1000a, 10}, {0x1000b, 7},  {0x1000c, 6},  {0x1000d, 5},
    {0x10010, 23}, {0x10011, 22}, {0x10012, 25}, {0x20001, 13}, {0x20002, 14}, {0x20003, 15}, {0x20004, 16},
    {0x20005, 17}, {0x20006, 1},  {0x20007, 8},
};

class EffectHost : public EffectPanelFixture {
 protected:
  // Adds one for each non-null panel slot, so a panel that was hidden instead of destroyed on a
  // switch would raise the count above 1.
  int PanelsAlive() const {
    int alive = 0;
    for (int i = 0; i < CAdEffect::kPanels; ++i) alive += host->Panel(i) != nullptr;
    return alive;
  }
};

TEST_F(EffectHost, EachCodeShowsItsOwnPanelAtTheMainPlace) {
  RECT place{};
  host->GetChildRect(host->GetChildByName("#MainD"), &place);
  for (const CodeCase& c : kCodes) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(StylePanelFromEffect(c.code), c.index);
    host->ShowStylePanel(c.code);
    EXPECT_EQ(host->ShownPanel(), c.index);
    ASSERT_NE(host->Panel(c.index), nullptr);
    EXPECT_EQ(PanelsAlive(), 1);
    RECT r{};
    GetWindowRect(host->Panel(c.index)->GetHWND(), &r);
    POINT at{r.left, r.top};
    ScreenToClient(host->GetHWND(), &at);
    EXPECT_EQ(at.x, place.left);
    EXPECT_EQ(at.y, place.top);
  }
  // Codes without a panel leave the shown one in place.
  for (int code : {0x20000, 14, 15, 0x10013, -1}) {
    EXPECT_EQ(StylePanelFromEffect(code), -1);
    EXPECT_EQ(host->ShowStylePanel(code), 0);
    // 8 is the panel of 0x20007, the last code the loop above showed; a row appended to kCodes
    // changes this number.
    EXPECT_EQ(host->ShownPanel(), 8);
  }
}

TEST_F(EffectHost, ShowingTheShownCodeKeepsThePanelAndWhatWasTyped) {
  CStylePanel* p = Show(0x10001);
  ASSERT_NE(p, nullptr);
  // The text is set without Enter, so it exists only in the edit box; a panel rebuilt for the same
  // code would lose it.
  SetWindowText(p->Edit(0), "55");
  EXPECT_EQ(host->ShowStylePanel(0x10001), 0);
  EXPECT_EQ(host->StylePanel(2), p);
  EXPECT_EQ(Text(p->Edit(0)), "55");
  // The result is 2, the panel that was shown before, and not 13, the gold panel now shown; asking
  // for the code already on display gave 0.
  EXPECT_EQ(host->ShowStylePanel(0x20001), 2);
}

TEST_F(EffectHost, SwitchingLeavesNoEditNodeOrTabBehind) {
  ASSERT_NE(host->RealPanel(), nullptr);
  // The handles are taken now because the switch destroys the panel objects that hold them, while
  // IsWindow can still be asked about a bare handle.
  HWND surface = host->RealPanel()->surface()->GetHWND();
  HWND bump = host->RealPanel()->bump()->GetHWND();
  // The count is taken with the realistic panel up, so the test has to return to 0x20006 before
  // comparing; another panel may have a different number of edits.
  const int nodes = NumberEditCount();
  host->ShowStylePanel(0x10001);
  EXPECT_FALSE(IsWindow(surface));
  EXPECT_FALSE(IsWindow(bump));
  EXPECT_EQ(host->RealPanel(), nullptr);
  // Fifty steps go twice through the 24 codes and then show the first two again, so nodes left
  // behind by a panel add up in the final count.
  for (int i = 0; i < 50; ++i) {
    host->ShowStylePanel(kCodes[i % 24].code);
    Pump();
  }
  host->ShowStylePanel(0x20006);
  Pump();
  EXPECT_EQ(NumberEditCount(), nodes);
  EXPECT_EQ(PanelsAlive(), 1);
}

TEST_F(EffectHost, SettersReachOnlyThePanelThatOwnsTheirId) {
  struct Case {
    StyleSetter setter;
    // Both first and last are included in the range; panel 0 means that no panel owns the id.
    int first, last, panel;
  };
  // Ownership depends on the setter kind as well as the id: 0x1000045e belongs to panel 18 as a
  // value but to no panel as a toggle. The closing rows with panel 0 probe ids next to the owned
  // ranges, where an off-by-one in a bound would show.
  const Case cases[] = {
      {StyleSetter::Value, 0x10000447, 0x10000449, 1}, {StyleSetter::Value, 0x10000456, 0x10000457, 1},
      {StyleSetter::Value, 0x1000044c, 0x1000044c, 2}, {StyleSetter::Value, 0x1000044d, 0x1000044d, 3},
      {StyleSetter::Value, 0x1000044e, 0x1000044f, 4}, {StyleSetter::Value, 0x10000450, 0x10000450, 5},
      {StyleSetter::Value, 0x10000451, 0x10000451, 6}, {StyleSetter::Value, 0x10000452, 0x10000452, 7},
      {StyleSetter::Value, 0x10000453, 0x10000453, 9}, {StyleSetter::Value, 0x10000454, 0x10000454, 10},
      {StyleSetter::Value, 0x10000455, 0x10000455, 11}, {StyleSetter::Value, 0x10000458, 0x10000458, 13},
      {StyleSetter::Value, 0x10000459, 0x10000459, 14}, {StyleSetter::Value, 0x1000045a, 0x1000045a, 15},
      {StyleSetter::Value, 0x1000045b, 0x1000045b, 16}, {StyleSetter::Value, 0x1000045c, 0x1000045c, 17},
      {StyleSetter::Value, 0x1000045d, 0x1000045f, 18}, {StyleSetter::Value, 0x10000460, 0x10000460, 19},
      {StyleSetter::Value, 0x10000461, 0x10000461, 20}, {StyleSetter::Value, 0x10000462, 0x10000464, 21},
      {StyleSetter::Value, 0x10000465, 0x10000465, 22}, {StyleSetter::Value, 0x10000466, 0x10000466, 23},
      {StyleSetter::Colour, 0x10000471, 0x10000471, 2}, {StyleSetter::Colour, 0x10000472, 0x10000473, 3},
      {StyleSetter::Colour, 0x10000474, 0x10000476, 4}, {StyleSetter::Colour, 0x10000477, 0x10000477, 5},
      {StyleSetter::Colour, 0x10000478, 0x10000478, 6}, {StyleSetter::Colour, 0x10000479, 0x10000479, 7},
      {StyleSetter::Colour, 0x1000047a, 0x1000047a, 9}, {StyleSetter::Colour, 0x1000047b, 0x1000047b, 10},
      {StyleSetter::Colour, 0x1000047c, 0x1000047c, 11}, {StyleSetter::Colour, 0x1000047d, 0x1000047d, 18},
      {StyleSetter::Colour, 0x1000047e, 0x1000047e, 19}, {StyleSetter::Colour, 0x1000047f, 0x1000047f, 22},
      {StyleSetter::Colour, 0x10000480, 0x10000480, 23}, {StyleSetter::Colour, 0x10000481, 0x10000481, 24},
      {StyleSetter::Toggle, 0x1000044a, 0x1000044b, 1}, {StyleSetter::Toggle, 0x10000458, 0x10000458, 13},
      {StyleSetter::Toggle, 0x10000459, 0x10000459, 14}, {StyleSetter::Toggle, 0x1000045a, 0x1000045a, 15},
      {StyleSetter::Toggle, 0x1000045d, 0x1000045d, 18}, {StyleSetter::Toggle, 0x10000460, 0x10000460, 19},
      {StyleSetter::Value, 0x10000446, 0x10000446, 0}, {StyleSetter::Value, 0x10000467, 0x10000470, 0},
      {StyleSetter::Colour, 0x10000470, 0x10000470, 0}, {StyleSetter::Colour, 0x10000482, 0x10000482, 0},
      {StyleSetter::Toggle, 0x1000044c, 0x1000044c, 0}, {StyleSetter::Toggle, 0x1000045e, 0x1000045e, 0},
  };
  for (const Case& c : cases)
    for (int id = c.first; id <= c.last; ++id) EXPECT_EQ(StylePanelOfSetter(c.setter, id), c.panel) << std::hex << id;
  // A setter whose panel is not shown changes nothing and does not fail.
  CStylePanel* gold = Show(0x20001);
  ASSERT_NE(gold, nullptr);
  // These ids belong to panels 2 and 1 while 13 is shown. A value that leaked through would turn
  // the first edit from 0 into 77.
  host->SetStyleValue(0x1000044c, 77, 100, 0, 1);
  host->SetStyleColor(0x10000471, 0xFF, 3);
  host->SetStyleToggle(0x1000044b, 1);
  host->SetBumpImage(".\\map\\bump01.bmp");
  EXPECT_EQ(Text(gold->Edit(0)), "0");
}

TEST_F(EffectHost, EverySkinHasTheChildrenItsClassLooksUpAndFitsItsPlace) {
  struct Skin {
    const char* file;
    std::vector<const char*> children;
    int width, height;  // the place it must fit
  };
  std::vector<Skin> skins;
  // Twenty-one table layouts and the five skins added below make the 26 asserted. The two
  // realistic tabs must fit a smaller place, 396 by 132, than the 412 by 188 of the whole panels.
  for (const StylePanelLayout& l : StylePanelLayouts()) skins.push_back({l.skin, l.children, 412, 188});
  skins.push_back({RealSurfaceLayout().skin, RealSurfaceLayout().children, 396, 132});
  skins.push_back({RealBumpLayout().skin, RealBumpLayout().children, 396, 132});
  skins.push_back({"01-real.cnt", {"reset", "@1Real", "@1Bump", "#Page"}, 412, 188});
  skins.push_back({"08-Clay.cnt", {}, 412, 188});
  skins.push_back({"25-wire.cnt", {}, 412, 188});
  ASSERT_EQ(skins.size(), 26u);
  for (const Skin& s : skins) {
    SCOPED_TRACE(s.file);
    CContent content;
    HWND window = content.Create(main->hwnd(), 0, 0, WS_CHILD, "CntData\\EffectPage\\", s.file, "CntData\\EffectPage\\",
                                 ".bmp", CNT_REGION_NONE);
    ASSERT_NE(window, nullptr);
    for (const char* name : s.children) EXPECT_GE(content.GetChildByName(name), 0) << name;
    RECT r{};
    GetWindowRect(window, &r);
    EXPECT_LE(r.right - r.left, s.width);
    EXPECT_LE(r.bottom - r.top, s.height);
    content.Close();
  }
  EXPECT_GE(host->GetChildByName("#MainD"), 0);
}

TEST_F(EffectHost, APanelWhoseSkinDoesNotLoadIsNotShownAndIsTriedAgain) {
  char program[4096] = {};
  // The old folder is saved because skin paths are relative to the current directory, and the
  // second half of the test needs it back.
  GetCurrentDirectory(sizeof program, program);
  SetCurrentDirectory(folder.str().c_str());  // no skins here
  DebugCapture debug;
  host->ShowStylePanel(0x10001);
  // Zero means no panel is shown. Panel(1), up since the start, is gone as well, so the old panel
  // does not come back when the new one fails.
  EXPECT_EQ(host->ShownPanel(), 0);
  EXPECT_EQ(host->Panel(2), nullptr);
  EXPECT_EQ(host->Panel(1), nullptr);
  EXPECT_FALSE(debug.LinesStarting("effect style panel 2").empty());
  SetCurrentDirectory(program);
  // The failed attempt must not count as showing 0x10001, or this call would be taken for a repeat
  // and do nothing.
  host->ShowStylePanel(0x10001);
  EXPECT_EQ(host->ShownPanel(), 2);
  EXPECT_NE(host->StylePanel(2), nullptr);
}

TEST_F(EffectHost, RealisticTabsSwitchSilentlyAndTheBumpSwitchGovernsTheImage) {
  CEffectReal* real = host->RealPanel();
  ASSERT_NE(real, nullptr);
  CStylePanel* surface = real->surface();
  CStylePanel* bump = real->bump();
  EXPECT_TRUE(IsWindowVisible(surface->GetHWND()));
  EXPECT_FALSE(IsWindowVisible(bump->GetHWND()));
  Sent();
  ClickChild(*real, "@1Bump");
  EXPECT_FALSE(IsWindowVisible(surface->GetHWND()));
  EXPECT_TRUE(IsWindowVisible(bump->GetHWND()));
  ClickChild(*real, "@1Real");
  EXPECT_TRUE(IsWindowVisible(surface->GetHWND()));
  EXPECT_TRUE(Sent().empty());
  ClickChild(*real, "@1Bump");
  // The gloss shows its minimum 1 for a record's 0.
  host->SetStyleValue(0x10000449, 0, 100, 1, 1);
  EXPECT_EQ(Text(surface->Edit(2)), "1");
  const int image = bump->GetChildByName("#Image");
  // The image child follows the switch from both sides: the setter disables it without a command,
  // while a click on %bump sends the new state, 1 and then 0, and enables or disables it.
  host->SetStyleToggle(0x1000044b, 0);
  EXPECT_FALSE(IsWindowEnabled(bump->GetChildResponseHWND(image)));
  ClickChild(*bump, "%bump");
  EXPECT_EQ(Sent(), (std::vector<Command>{{0x100004ac, 1}}));
  EXPECT_TRUE(IsWindowEnabled(bump->GetChildResponseHWND(image)));
  ClickChild(*bump, "%bump");
  EXPECT_EQ(Sent(), (std::vector<Command>{{0x100004ac, 0}}));
  EXPECT_FALSE(IsWindowEnabled(bump->GetChildResponseHWND(image)));
  ClickChild(*bump, "ImageCom");
  EXPECT_EQ(Sent(), (std::vector<Command>{{0x100004ab, 0}}));
  // The thumbnail: a readable image shows, a bad one keeps it, an empty path hides it.
  EXPECT_EQ(bump->SetPreviewPicture(".\\map\\bump01.bmp"), 1);
  EXPECT_TRUE(bump->HasPreview());
  EXPECT_EQ(bump->SetPreviewPicture(".\\map\\missing.bmp"), 0);
  EXPECT_TRUE(bump->HasPreview());
  EXPECT_EQ(bump->SetPreviewPicture(""), 0);
  ClickChild(*real, "reset");
  EXPECT_EQ(Sent(), (std::vector<Command>{{0x10000487, 0}}));
  // The frame panel passes the bump image command on to the main window.
  SendMessage(real->GetHWND(), WM_COMMAND, 0x100004ab, 5);
  EXPECT_EQ(Sent(), (std::vector<Command>{{0x100004ab, 0}}));
}

// Every value of every style: the page sync shows the record, a spin step goes out as a
// command, the command changes the record, and the page sync shows the changed value.
TEST_F(EffectHost, EveryStyleValueRoundTripsThroughPanelCommandAndRecord) {
  // The main frame started the engine in its scratch folder; the renderers are here.
  Pictor2Shutdown();
  ASSERT_NE(Pictor2Initialize(), 0);
  ConstructEffectPage();
  // Entry 1 is the selected one, so the commands below write into slot 1, the slot the loop fills
  // before each panel is shown.
  frame->selectedEntry[5] = 1;
  for (const CodeCase& c : kCodes) {
    std::vector<const StylePanelLayout*> layouts;
    // The realistic style has its values on two tab panels, hence two layouts. A code whose panel
    // has no layout leaves the list empty and is just shown.
    if (c.index == 1) layouts = {&RealSurfaceLayout(), &RealBumpLayout()};
    else if (const StylePanelLayout* l = FindStylePanelLayout(c.index)) layouts = {l};
    SCOPED_TRACE(c.code);
    static ImageDesc work;
    work = m_oImageDesc;
    ASSERT_NE(GetStyleInfo2(c.code, &work, 0), 0);
    g_styleTable[1] = work.oSceneDesc.oStyle;
    g_currentStyle = g_styleTable[1];
    // The reset works on g_currentStyle, so the result is copied back to slot 1; otherwise the
    // table and the current style would disagree when the page sync runs.
    ResetCurrentStyle();
    g_styleTable[1] = g_currentStyle;
    host->ShowStylePanel(c.code);
    Pump();
    for (const StylePanelLayout* l : layouts) {
      if (c.index == 1) ClickChild(*host->RealPanel(), l == &RealSurfaceLayout() ? "@1Real" : "@1Bump");
      CStylePanel* p = c.index == 1 ? (l == &RealSurfaceLayout() ? host->RealPanel()->surface()
                                                                 : host->RealPanel()->bump())
                                    : host->StylePanel(c.index);
      ASSERT_NE(p, nullptr);
      for (size_t slot = 0; slot < l->edits.size(); ++slot) {
        SCOPED_TRACE(l->edits[slot].place);
        SyncPageFromDesc(5, 0);
        const int shown = p->Range(static_cast<int>(slot)).value;
        EXPECT_EQ(Text(p->Edit(static_cast<int>(slot))), std::to_string(shown));
        // A value at its maximum cannot step up, so it steps down: with a maximum of 100, 100 goes
        // to 99, while 40 goes to 41.
        const bool atMax = shown == p->Range(static_cast<int>(slot)).max;
        Sent();
        ClickOn(*p, p->GetChildByName(atMax ? l->edits[slot].down : l->edits[slot].up));
        std::vector<Command> sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        // The fixture's main window just records commands, so the test hands this one to
        // EffectCommand itself.
        EffectCommand(static_cast<int>(sent[0].wParam), static_cast<int>(sent[0].lParam));
        SyncPageFromDesc(5, 0);
        // A change of exactly one must survive scaling into the entry's range and back; cutting
        // off the fraction on the way back could swallow the step.
        EXPECT_EQ(p->Range(static_cast<int>(slot)).value, shown + (atMax ? -1 : 1));
        EXPECT_EQ(Text(p->Edit(static_cast<int>(slot))), std::to_string(shown + (atMax ? -1 : 1)));
      }
      for (size_t s = 0; s < l->swatches.size(); ++s) {
        PlatformDialogAnswer answer{PLATFORM_DIALOG_COLOR, nullptr, 1, nullptr, 0x2040A0};
        PlatformPushDialogAnswerEx(&answer);
        Sent();
        ClickOn(*p, p->GetChildByName(l->swatches[s].button));
        std::vector<Command> sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        EffectCommand(static_cast<int>(sent[0].wParam), static_cast<int>(sent[0].lParam));
        // The click already coloured the swatch. Setting it to 0 first means 0x2040A0 can come
        // back only through the page sync; a missing exchange of red and blue would give 0xA04020.
        p->SetPicture(l->swatches[s].setter, 0, 0);
        SyncPageFromDesc(5, 0);
        EXPECT_EQ(p->Colour(static_cast<int>(s)), 0x2040A0u) << l->swatches[s].face;
      }
      if (l->listCommand) {
        Sent();
        ClickOn(*p, p->GetChildByName(l->listButton));
        // LB_SETCURSEL sends no notification, so the Enter key is passed to the panel as the list
        // would pass it, and that commits row 6.
        SendMessage(p->ListWindow(), LB_SETCURSEL, 6, 0);
        SendMessage(p->GetHWND(), WM_VKEYTOITEM, VK_RETURN, reinterpret_cast<LPARAM>(p->ListWindow()));
        std::vector<Command> sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        EffectCommand(static_cast<int>(sent[0].wParam), static_cast<int>(sent[0].lParam));
        EXPECT_EQ(g_currentStyle.entries[0].value, 7);  // row r is width r + 1
        SyncPageFromDesc(5, 0);
        EXPECT_EQ(p->LineRow(), 6);
      }
    }
  }
  Pictor2Shutdown();
}

}  // namespace
