// The Operation panels on their skins and a recording main window: every row found, the
// set-up state, each click's commands in order, and the setters that grey and arm buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "panels/page_objects.h"
#include "support/panel_fixture.h"

namespace {

using Commands = std::vector<Command>;

// Opens the Operation panels on their skins, clicks their children and compares the commands that
// reach the main window, in order and with their parameters. A table gives, per skin, a factory,
// the expected row names and a sequence of clicks, and one test walks through all of it. The other
// tests cover what the table can't express: the state right after opening, values taken from the
// frame, the setters that enable or grey buttons, and effects on other panels. Opening a panel or
// using it can itself send commands, so tests clear the record before the action they measure.
struct ClickCase {
  const char* child;
  Commands sent;
};

struct PanelCase {
  const char* skin;
  std::unique_ptr<COpPanelBase> (*make)();
  // The position in this list is the panel's row number: RowName(0) must equal the first entry, so
  // the order can't be changed freely.
  std::vector<const char*> rows;
  std::vector<ClickCase> clicks;  // from the state after set-up, in this order
};

// Gives each panel type a plain function with the same signature, so the table can store it as a
// pointer and create a new panel on demand. Such pointers can also be compared, which the set-up
// test uses to pick a skin.
template <class T>
std::unique_ptr<COpPanelBase> Make() {
  return std::make_unique<T>();
}

// Built on the first call and shared afterwards. The clicks depend on those before them: "%Apply"
// starts switched on, so it sends 0 and then 1, and a second "NAni" in a row sends nothing until
// another animation button has been chosen. "@1BCHS" comes last because its tab is already
// selected at the start.
const std::vector<PanelCase>& Panels() {
  static const std::vector<PanelCase> panels = {
      {"Operation1.cnt", Make<COpProject>, {"Project", "Collect", "Remove", "Select", "PopAdv", "%Apply"},
       {{"Project", {{0x1000040d, 0}}}, {"Remove", {{0x1000040f, 0}}}, {"Select", {{0x10000410, 0}}},
        {"%Apply", {{0x10000414, 0}}}, {"%Apply", {{0x10000414, 1}}}}},
      {"Operation2.cnt", Make<COpObject>, {"ImpObj", "ImpImg", "Collect", "Remove", "Select", "PopAdv"},
       {{"ImpObj", {{0x10000416, 0}}}, {"ImpImg", {{0x10000417, 0}}}, {"Remove", {{0x10000419, 0}}},
        {"Select", {{0x1000041a, 0}}}}},
      {"Operation4.cnt", Make<COpMaterial>, {"Apply", "Remove", "restore", "PopAdv", "collect"},
       {{"Apply", {{0x10000430, 0}}}, {"Remove", {{0x10000431, 0}}}, {"restore", {{0x10000441, 0}}},
        {"collect", {{0x10000434, 0}}}}},
      {"Operation5.cnt", Make<COpEffect>, {"apply", "PopAdv"}, {{"apply", {{0x10000482, 0}}}}},
      {"Operation6.cnt", Make<COpAnimation>, {"%PviewT", "NAni", "AAni", "CAni", "PopAdv"},
       {{"%PviewT", {{0x100004ea, 1}}}, {"%PviewT", {{0x100004ea, 0}}}, {"NAni", {{0x100004eb, 0}}},
        {"NAni", {}}, {"AAni", {{0x100004ec, 0}}}, {"CAni", {{0x100004ed, 0}}}, {"NAni", {{0x100004eb, 0}}}}},
      {"Operation7.cnt", Make<COpBackground>, {"IPImage", "Collect", "Remove", "Select", "PopAdv"},
       {{"IPImage", {{0x100004f3, 0}}}, {"Remove", {{0x100004f5, 0}}}, {"Select", {{0x100004f6, 0}}}}},
      {"Operation8.cnt", Make<COpLight>, {"Remove", "Apply", "restore", "PopAdv", "Collect"},
       {{"Remove", {{0x10000504, 0}}}, {"Apply", {{0x10000506, 0}}}, {"restore", {{0x10000519, 0}}},
        {"Collect", {{0x10000505, 0}}}}},
      {"Operation9.cnt", Make<COpImageProc>, {"@1BCHS", "@1glow", "@1shadow", "#PageName"},
       {{"@1glow", {{0x10000536, 3}}}, {"@1shadow", {{0x10000536, 4}}}, {"#PageName", {}},
        {"@1BCHS", {{0x10000536, 1}}}}},
      {"Op10.cnt", Make<COpExport>, {"@1GIF", "@1BMP", "@1JPG", "@1prj", "@1scx", "#PageName"},
       {{"@1BMP", {{0x1000054e, 2}, {0x10000559, 1}}}, {"@1JPG", {{0x1000054e, 3}, {0x10000559, 1}}},
        {"@1prj", {{0x1000054e, 4}}}, {"@1scx", {{0x1000054e, 5}}}, {"#PageName", {}},
        {"@1GIF", {{0x1000054e, 1}, {0x10000558, 0}}}}},
  };
  return panels;
}

class OperationPanels : public PanelFixture {
 protected:
  bool Enabled(CContent& panel, const char* child) {
    // Asks the child's own window, so the result is what the user would meet and not a flag kept
    // by the panel.
    return IsWindowEnabled(panel.GetChildResponseHWND(panel.GetChildByName(child))) != 0;
  }
};

TEST_F(OperationPanels, EverySkinHoldsEveryRowAndEveryClickSendsItsCommands) {
  for (const PanelCase& c : Panels()) {
    std::unique_ptr<COpPanelBase> panel = c.make();
    ASSERT_NE(Open(*panel, c.skin), nullptr) << c.skin;
    for (size_t row = 0; row < c.rows.size(); ++row) {
      EXPECT_GE(panel->Id(static_cast<int>(row)), 0) << c.skin << " " << c.rows[row];
      EXPECT_STREQ(panel->RowName(static_cast<int>(row)), c.rows[row]);
      // ChildIndex must undo Id: row to child id and back again. An id that belongs to no row
      // gives -1.
      EXPECT_EQ(panel->ChildIndex(panel->Id(static_cast<int>(row))), static_cast<int>(row));
    }
    EXPECT_EQ(panel->ChildIndex(-5), -1);
    // Greyed buttons take no clicks: arm them as the frame does when a scene is there.
    for (const char* row : c.rows) panel->EnableChild(panel->GetChildByName(row), 1);
    for (const ClickCase& click : c.clicks) {
      // Only the record is cleared between clicks. The panel keeps its state, which the toggles in
      // the table rely on.
      main->commands.clear();
      ClickOn(*panel, panel->GetChildByName(click.child));
      EXPECT_EQ(main->commands, click.sent) << c.skin << " " << click.child;
    }
    panel->Close();
  }
}

TEST_F(OperationPanels, SetUpState) {
  COpProject project;
  Open(project, "Operation1.cnt");
  // Opening the project panel already announces "%Apply" as on, with the same command a click on
  // it sends.
  EXPECT_EQ(main->commands, (Commands{{0x10000414, 1}}));
  int on = 0;
  project.GetChildButtonState(project.GetChildByName("%Apply"), &on);
  EXPECT_EQ(on, 1);
  EXPECT_FALSE(Enabled(project, "Collect"));
  EXPECT_TRUE(Enabled(project, "Remove"));
  project.Close();
  for (auto make : {Make<COpObject>, Make<COpBackground>}) {
    std::unique_ptr<COpPanelBase> panel = make();
    Open(*panel, make == Make<COpObject> ? "Operation2.cnt" : "Operation7.cnt");
    EXPECT_FALSE(Enabled(*panel, "Collect"));
    panel->Close();
  }
  COpImageProc image;
  Open(image, "Operation9.cnt");
  EXPECT_EQ(image.currentTab, 1);
  EXPECT_STREQ(image.pageName, "");  // no resource library in this fixture
  image.GetChildButtonState(image.GetChildByName("@1BCHS"), &on);
  EXPECT_EQ(on, 1);
  image.Close();
}

TEST_F(OperationPanels, AdvanceToggleSendsTheStateAndFollowsTheFrame) {
  struct Case {
    int startOpen;
    Commands sent;
  };
  for (Case c : {Case{0, {{0x10000408, 1}, {0x10000408, 0}}}, Case{1, {{0x10000408, 0}, {0x10000408, 1}}}}) {
    // The frame keeps one flag per panel, and 7 is the entry the background panel reads. It has to
    // be set before opening, because the panel takes its starting state from it then.
    frame->advanceOpen[7] = c.startOpen;
    COpBackground panel;
    Open(panel, "Operation7.cnt");
    EXPECT_EQ(panel.advanceOpen, c.startOpen);
    main->commands.clear();
    ClickOn(panel, panel.GetChildByName("PopAdv"));
    EXPECT_EQ(panel.advanceOpen, !c.startOpen);
    ClickOn(panel, panel.GetChildByName("PopAdv"));
    EXPECT_EQ(panel.advanceOpen, c.startOpen);
    // The parameter is the state after the click: starting closed gives 1 and then 0, starting
    // open gives 0 and then 1.
    EXPECT_EQ(main->commands, c.sent);
    panel.Close();
  }
}

TEST_F(OperationPanels, ItemButtonsByWhich) {
  struct Case {
    int enable, which;
    bool collect, select, remove;  // enabled after, from all enabled
  };
  // With enable 0, which 1 greys "Collect", 2 greys "Select" and "Remove", and 3 greys "Remove"
  // alone. Which 4 greys "Remove" even with enable 1, and the unknown 9 leaves the buttons as they
  // were.
  const Case cases[] = {{1, 4, true, true, false}, {0, 2, true, false, false}, {0, 3, true, true, false},
                        {0, 1, false, true, true},  {0, 9, true, true, true},  {1, 2, true, true, true}};
  for (const Case& c : cases) {
    COpProject panel;
    Open(panel, "Operation1.cnt");
    // Starting from all enabled means that a greyed button afterwards was greyed by the call under
    // test.
    for (const char* child : {"Collect", "Select", "Remove"}) panel.EnableChild(panel.GetChildByName(child), 1);
    EXPECT_EQ(panel.EnableItemButtons(c.enable, c.which), 1);
    EXPECT_EQ(Enabled(panel, "Collect"), c.collect) << c.enable << " " << c.which;
    EXPECT_EQ(Enabled(panel, "Select"), c.select) << c.enable << " " << c.which;
    EXPECT_EQ(Enabled(panel, "Remove"), c.remove) << c.enable << " " << c.which;
    panel.Close();
  }
  // The light step: (1, 1) changes nothing, (1, 4) arms "Apply" and greys "Remove".
  COpLight light;
  Open(light, "Operation8.cnt");
  // The opposite start from the project cases: with these greyed, an enabled button can only come
  // from the calls below.
  for (const char* child : {"Collect", "Apply", "Remove"}) light.EnableChild(light.GetChildByName(child), 0);
  light.EnableItemButtons(1, 1);
  EXPECT_FALSE(Enabled(light, "Collect"));
  light.EnableItemButtons(1, 4);
  EXPECT_TRUE(Enabled(light, "Apply"));
  EXPECT_FALSE(Enabled(light, "Remove"));
  light.EnableRestore(0);
  EXPECT_FALSE(Enabled(light, "restore"));
  light.EnableRestore(1);
  EXPECT_TRUE(Enabled(light, "restore"));
  light.Close();
  // The material step's own names.
  COpMaterial material;
  Open(material, "Operation4.cnt");
  // Child names differ in case between skins: this one has "collect" where the project skin has
  // "Collect".
  material.EnableItemButtons(0, 1);
  EXPECT_FALSE(Enabled(material, "collect"));
  material.EnableItemButtons(1, 4);
  EXPECT_TRUE(Enabled(material, "Apply"));
  EXPECT_FALSE(Enabled(material, "Remove"));
  material.Close();
}

TEST_F(OperationPanels, AnimationSetters) {
  COpAnimation panel;
  Open(panel, "Operation6.cnt");
  // Which 1 concerns "NAni" only, so "CAni" has to stay enabled.
  panel.EnableAnimButtons(0, 1);
  EXPECT_FALSE(Enabled(panel, "NAni"));
  EXPECT_TRUE(Enabled(panel, "CAni"));
  main->commands.clear();
  // Sets the preview from code and sends the same command as a click on "%PviewT".
  panel.SetPreview(1);
  panel.SetPreview(0);
  EXPECT_EQ(main->commands, (Commands{{0x100004ea, 1}, {0x100004ea, 0}}));
  panel.Close();
}

TEST_F(OperationPanels, ImageTabsKeepTheListsOpenAndReselect) {
  COpImageProc panel;
  Open(panel, "Operation9.cnt");
  frame->zoomListOpen = 1;
  ClickOn(panel, panel.GetChildByName("@1shadow"));
  EXPECT_EQ(frame->zoomListOpen, 1);
  main->commands.clear();
  // Sends the current tab's command again without a click and returns its number, 4 for
  // "@1shadow".
  EXPECT_EQ(panel.ReselectTab(), 4);
  EXPECT_EQ(main->commands, (Commands{{0x10000536, 4}}));
  panel.Close();
  // The export panel's clicks do close them, its bare face too.
  COpExport exportPanel;
  Open(exportPanel, "Op10.cnt");
  ClickOn(exportPanel, exportPanel.GetChildByName("@1JPG"));
  EXPECT_EQ(frame->zoomListOpen, 0);
  EXPECT_EQ(exportPanel.GetSelectedFormat(), 3);
  // The tab click above has just closed the list, so the flag is raised again for the click on the
  // bare panel.
  frame->zoomListOpen = 1;
  exportPanel.Click();
  EXPECT_EQ(frame->zoomListOpen, 0);
  exportPanel.Close();
}

TEST_F(OperationPanels, ExportResetsTheOptionsExceptForTheScene) {
  CAdExport options;
  ASSERT_NE(Open(options, "Advance10.cnt"), nullptr);
  // The export panel reaches the options through this global, so it is set before the panel opens
  // and receives clicks.
  g_pAdExport = &options;
  COpExport panel;
  Open(panel, "Op10.cnt");
  struct Case {
    const char* tab;
    bool resets;
  };
  for (Case c : {Case{"@1scx", false}, Case{"@1prj", true}, Case{"@1GIF", true}}) {
    // A packed project is the option every reset switches back off.
    options.project().SetOn(CExportProject::kResources, 1);
    main->commands.clear();
    ClickOn(panel, panel.GetChildByName(c.tab));
    EXPECT_EQ(options.project().IsOn(CExportProject::kResources), !c.resets) << c.tab;
    // A tab click sends other commands as well, so the record is searched for this one and not
    // compared as a whole.
    bool sent = std::find(main->commands.begin(), main->commands.end(), Command{0x1000057e, 0}) != main->commands.end();
    EXPECT_EQ(sent, c.resets) << c.tab;
  }
  panel.Close();
  options.Close();
  // The options object is local to this test, and the global would be left pointing at a destroyed
  // object.
  g_pAdExport = nullptr;
}

}  // namespace

namespace {

TEST_F(OperationPanels, PageNameIsDrawnInTheCaptionColour) {
  COpExport panel;
  Open(panel, "Op10.cnt");
  HWND picture = panel.GetChildImageHWND(panel.GetChildByName("#PageName"));
  ASSERT_NE(picture, nullptr);
  // The first call passes no buffer and only fetches the size, and the second fills the vector.
  // The mask ignores the top byte, and only exact matches of the grey count, so blended pixels at
  // the edges of letters are left out.
  auto captionPixels = [&] {
    int w = 0, h = 0;
    PlatformGetWindowPixels(picture, FALSE, nullptr, 0, &w, &h);
    std::vector<DWORD> pixels(static_cast<size_t>(w) * h);
    PlatformGetWindowPixels(picture, FALSE, pixels.data(), static_cast<UINT>(pixels.size()), &w, &h);
    int count = 0;
    for (DWORD p : pixels) count += (p & 0xFFFFFF) == 0xC8C8C8 ? 1 : 0;
    return count;
  };
  // With an empty page name there must be no such pixel, which shows that the skin's own picture
  // does not contain the colour.
  EXPECT_EQ(captionPixels(), 0);
  std::snprintf(panel.pageName, sizeof panel.pageName, "Export");
  // Writing the field does not redraw anything by itself. The picture is marked dirty and painted
  // at once, so the second count sees the new name.
  InvalidateRect(picture, nullptr, TRUE);
  UpdateWindow(picture);
  Pump();
  EXPECT_GT(captionPixels(), 10);
  panel.Close();
}

}  // namespace
