// The export Advance panel with its five option panels on their skins and a recording main
// window: every row found, the commands of each click sequence in order, the lists, the
// frame-range commits, the host's forwarding, and the transparent-colour picks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "imaging/image.h"
#include "panels/ad_export.h"
#include "panels/page_objects.h"
#include "panels/transparent_colors.h"
#include "scene/scene_globals.h"
#include "shell/shell_globals.h"
#include "shell/ui_fonts.h"
#include "support/panel_fixture.h"

namespace {

using Commands = std::vector<Command>;

// A byte as the pick stores it.
constexpr float kByte = 0.0039215689f;

// Each test gets its own host, opened on its skin and published through g_pAdExport, and starts
// with an empty command record. An expected list therefore holds what the test's own actions sent
// and nothing from set-up.
class AdExportTest : public PanelFixture {
 protected:
  void SetUp() override {
    // This is a static member, so it outlives the host. A test that ends with transparency or
    // optimise on would otherwise pass that state to the next one.
    CExportGif::exclusiveOption = 0;
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a host
    // without a window. TearDown still runs.
    ASSERT_NE(Open(host, "Advance10.cnt"), nullptr);
    g_pAdExport = &host;
    main->commands.clear();
  }
  void TearDown() override {
    // The global is cleared before the host closes, so it does not point at a closed panel in
    // between.
    g_pAdExport = nullptr;
    host.Close();
  }
  // Shows sub-panel `which` and forgets what that sent.
  void Show(int which) {
    // Showing formats 1 to 3 sends commands of its own, and messages handled in Pump may add more.
    // The clear has to come last, or those would turn up in the caller's expected list.
    host.ShowSubPanel(which);
    Pump();
    main->commands.clear();
  }
  // Rows are positions in the panel's table, while ClickOn takes the child id of the skin, so the
  // row goes through Id first.
  void Click(CPagePanel& panel, int row) { ClickOn(panel, panel.Id(row)); }
  static std::string Text(HWND edit) {
    char text[32] = {};
    GetWindowText(edit, text, sizeof text);
    return text;
  }
  // IsWindowVisible is also false when a parent window is hidden, so a test must show the
  // sub-panel before it expects true here. Visibility is read from the child's image window, the
  // enabled state from its response window.
  static bool Visible(CContent& panel, int id) { return IsWindowVisible(panel.GetChildImageHWND(id)) != 0; }
  static bool Enabled(CContent& panel, int id) { return IsWindowEnabled(panel.GetChildResponseHWND(id)) != 0; }
  // What a mouse choice of `item` in a panel's list sends it.
  static void ChooseByMouse(CContent& panel, HWND list, int item) {
    // LB_SETCURSEL changes the selection without notifying the parent, so the LBN_SELCHANGE that a
    // real mouse click causes is sent by hand. The control id is 0, which leaves the list's handle
    // in lParam to say which list it was.
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(item), 0);
    SendMessage(panel.GetHWND(), WM_COMMAND, MAKEWPARAM(0, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  }
  // The result is the answer a list box expects from WM_VKEYTOITEM, where -2 means the owner has
  // dealt with the key and the list must do nothing more. The caret position in the high word is 0
  // on each call, so the panel has to step from the list's current selection.
  static LRESULT Key(CContent& panel, HWND list, int vk) {
    return SendMessage(panel.GetHWND(), WM_VKEYTOITEM, MAKEWPARAM(vk, 0), reinterpret_cast<LPARAM>(list));
  }

  CAdExport host;
};

TEST_F(AdExportTest, EverySkinHoldsEveryRowAndTheOptionPanelsLieAtThePlace) {
  // Indexed by which - 1. The fifth entry is the scene panel, whose one row is its export button.
  const int rows[5] = {CExportGif::kRows, CExportBmp::kRows, CExportJpg::kRows, CExportProject::kRows, 1};
  RECT place{};
  // This rectangle is in the host's client coordinates and GetWindowRect gives screen coordinates,
  // hence the ClientToScreen before the corners are compared.
  host.GetChildRect(host.Id(0), &place);
  for (int which = 1; which <= 5; ++which) {
    CPagePanel* sub = host.SubPanel(which);
    ASSERT_NE(sub->GetHWND(), nullptr) << which;
    for (int row = 0; row < rows[which - 1]; ++row) {
      EXPECT_GE(sub->Id(row), 0) << which << " " << sub->RowName(row);
      // The way back from id to row must give the same row. That also proves the ids distinct,
      // since two rows sharing a child could not both come back as themselves.
      EXPECT_EQ(sub->ChildIndex(sub->Id(row)), row);
    }
    RECT at{};
    GetWindowRect(sub->GetHWND(), &at);
    POINT origin{place.left, place.top};
    ClientToScreen(host.GetHWND(), &origin);
    EXPECT_EQ(at.left, origin.x) << which;
    EXPECT_EQ(at.top, origin.y) << which;
    // Only the GIF options show after set-up.
    EXPECT_EQ(IsWindowVisible(sub->GetHWND()) != 0, which == 1) << which;
  }
  EXPECT_EQ(host.current(), 1);
  // The radio names of the frame range of the JPG options are "@1trans1" to "@1trans3".
  EXPECT_STREQ(host.jpg().RowName(CExportJpg::kRange1), "@1trans1");
  EXPECT_STREQ(host.project().RowName(CExportProject::kResources), "%resouce");
}

// ShowSubPanel returns the number shown before, shows the asked panel and hides the others.
// Formats 1 to 3 also send their frame choice, 4 and 5 send nothing.
TEST_F(AdExportTest, ShowSubPanelSendsTheFrameChoiceOfTheFormat) {
  struct Case {
    int which;
    int previous;
    Commands sent;
  };
  // The cases form a chain: each expected previous number is the number the case before it asked
  // for, so their order must stay. 7 names no panel, yet it is kept as the current number, and the
  // last case gets it back.
  const Case cases[] = {
      {2, 1, {{0x10000559, 1}}},
      {3, 2, {{0x10000559, 1}}},
      {4, 3, {}},
      {5, 4, {}},
      {7, 5, {}},  // shows nothing
      {1, 7, {{0x1000057b, 1}, {0x10000558, 0}}},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that c.sent is compared with the commands of this one switch.
    main->commands.clear();
    EXPECT_EQ(host.ShowSubPanel(c.which), c.previous) << c.which;
    EXPECT_EQ(main->commands, c.sent) << c.which;
    for (int which = 1; which <= 5; ++which)
      EXPECT_EQ(IsWindowVisible(host.SubPanel(which)->GetHWND()) != 0, which == c.which) << c.which;
  }
  // Loop is off after set-up, so it was the return to format 1 that switched it on, in step with
  // the {0x1000057b, 1} it sent.
  EXPECT_TRUE(host.gif().IsOn(CExportGif::kLoop));
}

TEST_F(AdExportTest, HostForwardsSettersEstimatesAndResets) {
  // After the id come the value, the upper limit and the lower limit. The JPG call gives 50 with
  // an upper limit of 40, so 40 is what its range holds below.
  host.SetParameter(0x10000467, 5, 24, 1, 1);
  host.SetParameter(0x1000046c, 9, 30, 1, 1);
  host.SetParameter(0x1000046d, 50, 40, 1, 1);
  host.SetParameter(0x10000470, 3, 40, 1, 1);  // no one's
  EXPECT_EQ(Text(host.gif().Edit(0)), "5");
  EXPECT_EQ(host.bmp().Range(1).value, 9);
  EXPECT_EQ(host.jpg().Range(0).value, 40);
  struct Estimate {
    int id;
    CExportOptions* panel;
  };
  // Each id delivers its text to one panel, whether or not that panel is the visible one.
  const Estimate estimates[] = {{0x1000054a, &host.gif()}, {0x1000054b, &host.bmp()}, {0x1000054c, &host.jpg()},
                                {0x1000054d, &host.project()}};
  for (const Estimate& e : estimates) {
    host.SetEstimateText(e.id, "12.34");
    EXPECT_STREQ(e.panel->estimateText(), "12.34") << std::hex << e.id;
  }
  // The id after the project's belongs to none of the four, so the GIF text set in the loop must
  // survive.
  host.SetEstimateText(0x1000054e, "9");
  EXPECT_STREQ(host.gif().estimateText(), "12.34");
  // ShowEstimate reaches the current panel only.
  Show(3);
  host.ShowEstimate(1);
  EXPECT_EQ(host.jpg().estimateShown(), 1);
  // The GIF panel received a text above but was never told to show it: storing an estimate and
  // showing it are separate steps.
  EXPECT_EQ(host.gif().estimateShown(), 0);
  EXPECT_TRUE(Visible(host.jpg(), host.jpg().Id(CExportJpg::kSize)));
  main->commands.clear();
  host.ResetOptions();
  // A reset hides the estimate and puts the text back to "0", so an old size cannot reappear for
  // new options.
  EXPECT_EQ(host.jpg().estimateShown(), 0);
  EXPECT_STREQ(host.jpg().estimateText(), "0");
  // The JPG options tell the main window the quality they show.
  EXPECT_NE(std::find(main->commands.begin(), main->commands.end(), Command{0x10000578, 1}), main->commands.end());
}

// One row of the table below. Earlier clicks bring the panel into a state, and the expected
// commands are those of the last click alone.
struct GifSequence {
  const char* name;
  std::vector<int> clicks;  // rows, in order
  Commands sent;            // by the last click
};

class GifClicks : public AdExportTest, public testing::WithParamInterface<GifSequence> {};

// The record is cleared before each click, not once up front, so what remains after the loop
// belongs to the last click.
TEST_P(GifClicks, SendTheirCommandsInOrder) {
  CExportGif& gif = host.gif();
  const std::vector<int>& clicks = GetParam().clicks;
  for (size_t i = 0; i < clicks.size(); ++i) {
    main->commands.clear();
    Click(gif, clicks[i]);
  }
  EXPECT_EQ(main->commands, GetParam().sent);
}

// Optimise and transparency exclude each other, and the one that was on is switched off before the
// other goes on: {0x10000553, 0} then {0x10000579, 1}, or the reverse pair. A pick, a kind or the
// image button clicked while transparency is off sends {0x10000579, 1} ahead of its own commands.
// The typed range sends start, end and then the choice, with zeros here because no limits were
// set.
INSTANTIATE_TEST_SUITE_P(
    Rows, GifClicks,
    testing::Values(
        GifSequence{"PickWhileOff", {CExportGif::kPick2}, {{0x10000579, 1}, {0x10000551, 1}, {0x1000055d, 2}}},
        GifSequence{"TransparencyOverOptimise",
                    {CExportGif::kOptim, CExportGif::kTTog},
                    {{0x10000553, 0}, {0x10000579, 1}}},
        GifSequence{"OptimiseOverTransparency",
                    {CExportGif::kOptim, CExportGif::kTTog, CExportGif::kOptim},
                    {{0x10000579, 0}, {0x10000553, 1}}},
        GifSequence{"KindTurnsTransparencyOn", {CExportGif::kTrans3}, {{0x10000579, 1}, {0x10000552, 1}}},
        GifSequence{"ImageButtonPressesTheImageKind",
                    {CExportGif::kTranPick},
                    {{0x10000579, 1}, {0x10000552, 1}, {0x1000054f, 0}}},
        GifSequence{"ExportAllFrames", {CExportGif::kExport}, {{0x10000556, 0}}},
        GifSequence{"TypedRangeSendsStartEndChoice", {CExportGif::kRange3}, {{0x1000055b, 0}, {0x1000055c, 0},
                                                                             {0x1000055a, 0}}},
        GifSequence{"SpinsStayInThePanel",
                    {CExportGif::kRange3, CExportGif::kStartUp, CExportGif::kStartUp},
                    {}},
        GifSequence{"LoopAndPreview", {CExportGif::kLoop}, {{0x1000057b, 1}}},
        GifSequence{"TransparencyOff",
                    {CExportGif::kTTog, CExportGif::kTTog},
                    {{0x10000579, 0}}}),
    [](const testing::TestParamInfo<GifSequence>& info) { return std::string(info.param.name); });

// Follows one panel through off, on, a change of kind and off again. Each step builds on the state
// the step before left, so the clicks cannot be reordered.
TEST_F(AdExportTest, GifTransparencyStates) {
  CExportGif& gif = host.gif();
  const int preview = gif.Id(CExportGif::kPreview);
  EXPECT_FALSE(Enabled(gif, preview));
  Click(gif, CExportGif::kTTog);
  EXPECT_TRUE(Enabled(gif, preview));
  EXPECT_TRUE(gif.IsOn(CExportGif::kTrans1));
  // While transparency is on the colour opener is greyed and the text reads 256. Line by line the
  // reverse holds once transparency is off again.
  EXPECT_FALSE(Enabled(gif, gif.Id(CExportGif::kColor)));
  EXPECT_STREQ(gif.colourText(), "256");
  // 1 stands for transparency holding the exclusive place, 0 for neither option holding it.
  EXPECT_EQ(CExportGif::exclusiveOption, 1);
  Click(gif, CExportGif::kTrans3);
  EXPECT_TRUE(Enabled(gif, gif.Id(CExportGif::kTran)));
  // The image button belongs to the third kind. A pick moves the choice to the second kind, which
  // greys that button again.
  Click(gif, CExportGif::kPick1);
  EXPECT_TRUE(gif.IsOn(CExportGif::kTrans2));
  EXPECT_FALSE(Enabled(gif, gif.Id(CExportGif::kTran)));
  // Switching transparency off clears every kind and pick and greys the preview.
  Click(gif, CExportGif::kTTog);
  for (int row : {CExportGif::kTrans1, CExportGif::kTrans2, CExportGif::kTrans3, CExportGif::kPick1,
                  CExportGif::kPreview})
    EXPECT_FALSE(gif.IsOn(row)) << row;
  EXPECT_FALSE(Enabled(gif, preview));
  EXPECT_TRUE(Enabled(gif, gif.Id(CExportGif::kColor)));
  EXPECT_EQ(CExportGif::exclusiveOption, 0);
}

// The GIF panel keeps typed and spun values to itself until an export or an estimate commits them.
// The commit clamps both ends, writes the clamped number back into its edit, and sends start, end
// and then the action.
TEST_F(AdExportTest, GifExportCommitsTheTypedRangeClamped) {
  CExportGif& gif = host.gif();
  // Start 1 and end 24, both limited to 1..24, stand for a scene of 24 frames.
  gif.SetParameter(0x10000467, 1, 24, 1, 1);
  gif.SetParameter(0x10000468, 24, 24, 1, 1);
  // The typed range has to be chosen first. With all frames chosen an export sends its own command
  // and no start or end.
  Click(gif, CExportGif::kRange3);
  // 300 is over the limit of 24, so the export sends 24 as the start and the edit shows 24
  // afterwards.
  SetWindowText(gif.Edit(0), "300");
  main->commands.clear();
  Click(gif, CExportGif::kExport);
  EXPECT_EQ(main->commands, (Commands{{0x1000055b, 24}, {0x1000055c, 24}, {0x10000556, 0}}));
  EXPECT_EQ(Text(gif.Edit(0)), "24");
  // Five spins send nothing; the next estimate sends the new start and shows the estimate.
  SetWindowText(gif.Edit(0), "3");
  // This export commits the 3, so the spins below count from a stored start of 3 and arrive at 3 +
  // 5 = 8.
  Click(gif, CExportGif::kExport);
  main->commands.clear();
  for (int i = 0; i < 5; ++i) Click(gif, CExportGif::kStartUp);
  EXPECT_TRUE(main->commands.empty());
  EXPECT_EQ(Text(gif.Edit(0)), "8");
  Click(gif, CExportGif::kEstimate);
  EXPECT_EQ(main->commands, (Commands{{0x1000055b, 8}, {0x1000055c, 24}, {0x10000554, 0}}));
  EXPECT_EQ(gif.estimateShown(), 1);
  // A typed value reaches the main window only when it differs from the stored one.
  main->commands.clear();
  // 150 is the command of the start edit and 151 that of the end edit, with the typed number in
  // lParam. The result is the value the panel settled on. The start is already 8, so nothing goes
  // out.
  EXPECT_EQ(SendMessage(gif.GetHWND(), WM_COMMAND, 150, 8), 8);
  EXPECT_TRUE(main->commands.empty());
  // The stored end is already 24, yet 24 is sent. The typed 40 is compared with it before the
  // clamp, so a number out of range counts as a change even when it clamps to the old value.
  EXPECT_EQ(SendMessage(gif.GetHWND(), WM_COMMAND, 151, 40), 24);
  EXPECT_EQ(main->commands, (Commands{{0x1000055c, 24}}));
}

// The open list takes the place of the frame edits, which are hidden while it is open and come
// back when a choice closes it. The item's index is what the main window receives.
TEST_F(AdExportTest, GifColourListByMouseAndByKeys) {
  CExportGif& gif = host.gif();
  HWND list = gif.colourList().list();
  ASSERT_NE(list, nullptr);
  Click(gif, CExportGif::kColorOpen);
  EXPECT_TRUE(IsWindowVisible(list));
  EXPECT_FALSE(IsWindowVisible(gif.Edit(0)));
  // Shown on purpose, so that the check after the mouse choice proves the choice hid it.
  gif.ShowEstimate(1);
  main->commands.clear();
  ChooseByMouse(gif, list, 3);
  EXPECT_EQ(main->commands, (Commands{{0x10000557, 3}}));
  // The leading space is part of the item's text, and the panel shows the item unchanged.
  EXPECT_STREQ(gif.colourText(), " 64");
  EXPECT_EQ(gif.estimateShown(), 0);
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_TRUE(IsWindowVisible(gif.Edit(0)));
  // Up, Down and Enter choose without hiding the estimate.
  Click(gif, CExportGif::kColor);
  gif.ShowEstimate(1);
  main->commands.clear();
  // The selection starts at 3 from the mouse choice, goes to 4, 5 and back to 4, and nothing is
  // sent on the way. Enter then sends item 4, which reads " 32".
  EXPECT_EQ(Key(gif, list, VK_DOWN), -2);
  EXPECT_EQ(Key(gif, list, VK_DOWN), -2);
  EXPECT_EQ(Key(gif, list, VK_UP), -2);
  EXPECT_EQ(Key(gif, list, VK_RETURN), 0);
  EXPECT_EQ(main->commands, (Commands{{0x10000557, 4}}));
  EXPECT_STREQ(gif.colourText(), " 32");
  EXPECT_EQ(gif.estimateShown(), 1);
  // Esc after moving sends nothing and keeps the text.
  Click(gif, CExportGif::kColor);
  main->commands.clear();
  Key(gif, list, VK_DOWN);
  EXPECT_EQ(Key(gif, list, VK_ESCAPE), 0);
  EXPECT_TRUE(main->commands.empty());
  EXPECT_STREQ(gif.colourText(), " 32");
  EXPECT_FALSE(IsWindowVisible(list));
  // Down on the last item stays there.
  SendMessage(list, LB_SETCURSEL, 8, 0);
  Key(gif, list, VK_DOWN);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 8);
}

// A reset sends an off command for the preview, one for transparency and the first frame choice,
// in that order. The transparency kind is cleared as well, without a command of its own.
TEST_F(AdExportTest, GifResetOptionsTurnsEverythingBackAndSaysSo) {
  CExportGif& gif = host.gif();
  // Transparency comes first because the preview is greyed without it and could not be clicked.
  Click(gif, CExportGif::kTTog);
  Click(gif, CExportGif::kPreview);
  Click(gif, CExportGif::kRange2);
  main->commands.clear();
  gif.ResetOptions();
  EXPECT_EQ(main->commands, (Commands{{0x10000555, 0}, {0x10000579, 0}, {0x10000558, 0}}));
  for (int row : {CExportGif::kPreview, CExportGif::kTTog, CExportGif::kTrans1, CExportGif::kRange2})
    EXPECT_FALSE(gif.IsOn(row)) << row;
  EXPECT_TRUE(gif.IsOn(CExportGif::kRange1));
}

// Settings that come from the scene change the controls but are not reported back to the main
// window. Index 3 gives " 64", a null image path is accepted, and the kinds count from 0, so a 1
// puts the second kind on.
TEST_F(AdExportTest, GifSettingsFromTheSceneSendNothing) {
  CExportGif& gif = host.gif();
  gif.SetSettings(3, 1, 1, nullptr, 0, 1);
  EXPECT_TRUE(main->commands.empty());
  EXPECT_STREQ(gif.colourText(), " 64");
  EXPECT_TRUE(gif.IsOn(CExportGif::kTTog));
  EXPECT_TRUE(gif.IsOn(CExportGif::kTrans2));
  EXPECT_TRUE(gif.IsOn(CExportGif::kPick1));
  EXPECT_TRUE(gif.IsOn(CExportGif::kLoop));
}

// Loading an image makes a small BGRA copy for the image button and enables that button. The file
// is a PNG written by the test itself, so the colours of the two halves are known.
TEST_F(AdExportTest, TransparencyImageThumbnail) {
  CExportGif& gif = host.gif();
  const int tran = gif.Id(CExportGif::kTran);
  // A 40 x 40 picture, red on the left half and blue on the right.
  std::vector<unsigned char> bgra(40 * 40 * 4);
  // Green is not set because the vector starts out as zeros. Bytes 0, 2 and 3 of a pixel are blue,
  // red and alpha.
  for (int i = 0; i < 40 * 40; ++i) {
    bool left = (i % 40) < 20;
    bgra[i * 4 + 0] = left ? 0 : 255;
    bgra[i * 4 + 2] = left ? 255 : 0;
    bgra[i * 4 + 3] = 255;
  }
  imaging::Image* image = imaging::CreateImage(40, 40, "BGRA", bgra.data());
  ASSERT_NE(image, nullptr);
  const std::string path = folder.str() + "/mask.png";
  ASSERT_TRUE(imaging::WriteImage(image, path.c_str()));
  // The panel reads the file, so the image in memory can go as soon as it is written.
  imaging::DestroyImage(image);
  EXPECT_EQ(gif.SetTransparencyImage(path.c_str()), 1);
  ASSERT_TRUE(gif.HasThumbnail());
  // Four bytes a pixel, rows 23 pixels wide. Byte 2 of the first pixel is its red, and (23 - 1) *
  // 4 is the blue of the last pixel in that row. The checks ask for more than 200 rather than 255,
  // which leaves room for scaling.
  const auto* thumb = static_cast<const unsigned char*>(gif.thumbnailBits());
  EXPECT_GT(thumb[2], 200);                // left: red
  EXPECT_GT(thumb[(23 - 1) * 4 + 0], 200);  // right: blue
  EXPECT_TRUE(Enabled(gif, tran));
  // A file that cannot be read keeps the thumbnail; an empty path hides it.
  const void* before = gif.thumbnailBits();
  EXPECT_EQ(gif.SetTransparencyImage((folder.str() + "/missing.png").c_str()), 0);
  // The same pointer shows that the old bits were kept, not rebuilt.
  EXPECT_EQ(gif.thumbnailBits(), before);
  EXPECT_EQ(gif.SetTransparencyImage(""), 0);
  EXPECT_FALSE(Enabled(gif, tran));
}

// The BMP and JPG panels share this table because both have a start edit, an end edit and three
// range choices. They differ in the commands they send and in their setter ids.
struct RangeSequence {
  const char* name;
  int which;  // 2 BMP, 3 JPG
  std::vector<int> clicks;
  const char* startText;  // typed before the last click, or null
  Commands sent;          // by the last click
  int startShown;         // -1: not checked
};

class RangeClicks : public AdExportTest, public testing::WithParamInterface<RangeSequence> {};

TEST_P(RangeClicks, SendTheirCommandsInOrder) {
  const RangeSequence& c = GetParam();
  Show(c.which);
  CPagePanel* panel = host.SubPanel(c.which);
  // The id of the start's setter. The end's setter is the next id, which is why setter + 1 serves
  // below for both formats.
  const int setter = c.which == 2 ? 0x1000046b : 0x1000046d;
  host.SetParameter(setter, 1, 30, 1, 1);
  host.SetParameter(setter + 1, 30, 30, 1, 1);
  for (size_t i = 0; i < c.clicks.size(); ++i) {
    // The text goes in after the earlier clicks, so that the typed range is already chosen when
    // the last click reads the edit.
    if (i + 1 == c.clicks.size() && c.startText) SetWindowText(panel->Edit(0), c.startText);
    main->commands.clear();
    Click(*panel, c.clicks[i]);
  }
  EXPECT_EQ(main->commands, c.sent);
  if (c.startShown >= 0) EXPECT_EQ(Text(panel->Edit(0)), std::to_string(c.startShown));
}

// The limits are 1..30, so a typed "0" goes out as 1. Choosing the BMP typed range sends the end
// before the start, while its export sends the start first. Unlike the GIF panel, a BMP spin
// reports at once, 1 to 2 as {0x10000562, 2}, and a spin down from 1 sends nothing.
INSTANTIATE_TEST_SUITE_P(
    Rows, RangeClicks,
    testing::Values(
        RangeSequence{"BmpExportTypedRangeClampsTheStart",
                      2,
                      {CExportBmp::kRange3, CExportBmp::kExport},
                      "0",
                      {{0x10000562, 1}, {0x10000563, 30}, {0x10000560, 0}},
                      1},
        RangeSequence{"BmpTypedRangeSendsEndFirst",
                      2,
                      {CExportBmp::kRange3},
                      nullptr,
                      {{0x10000563, 30}, {0x10000562, 1}, {0x10000561, 3}},
                      -1},
        RangeSequence{"BmpAllFrames", 2, {CExportBmp::kRange1}, nullptr, {{0x10000561, 1}}, -1},
        RangeSequence{"BmpEstimate", 2, {CExportBmp::kEstimate}, nullptr, {{0x1000055e, 0}}, -1},
        RangeSequence{"BmpSpinReportsThroughTheEditCommand",
                      2,
                      {CExportBmp::kRange3, CExportBmp::kStartUp},
                      nullptr,
                      {{0x10000562, 2}},
                      2},
        RangeSequence{"BmpSpinAtTheBoundDoesNothing", 2, {CExportBmp::kRange3, CExportBmp::kStartDown}, nullptr,
                      {}, 1},
        RangeSequence{"JpgExportCurrentFrame", 3, {CExportJpg::kExport}, nullptr, {{0x10000567, 0}}, -1},
        RangeSequence{"JpgExportTypedRange",
                      3,
                      {CExportJpg::kRange3, CExportJpg::kExport},
                      "12",
                      {{0x10000568, 12}, {0x10000569, 30}, {0x10000567, 0}},
                      12},
        RangeSequence{"JpgProgressive", 3, {CExportJpg::kProgress}, nullptr, {{0x1000057a, 1}}, -1},
        RangeSequence{"JpgEstimate", 3, {CExportJpg::kEstimate}, nullptr, {{0x10000565, 0}}, -1}),
    [](const testing::TestParamInfo<RangeSequence>& info) { return std::string(info.param.name); });

// A JPG edit reports each commit, even of the value it already holds, where the GIF edit stays
// silent. 500 clamps to 40, goes out, is written back, and a second commit of 40 goes out again.
TEST_F(AdExportTest, JpgTypedValuesAreClampedAndAlwaysSent) {
  Show(3);
  CExportJpg& jpg = host.jpg();
  host.SetParameter(0x1000046d, 1, 40, 1, 1);
  SetWindowText(jpg.Edit(0), "500");
  EXPECT_EQ(SendMessage(jpg.GetHWND(), WM_COMMAND, 165, 500), 40);
  EXPECT_EQ(main->commands, (Commands{{0x10000568, 40}}));
  EXPECT_EQ(Text(jpg.Edit(0)), "40");
  main->commands.clear();
  EXPECT_EQ(SendMessage(jpg.GetHWND(), WM_COMMAND, 165, 40), 40);
  EXPECT_EQ(main->commands, (Commands{{0x10000568, 40}}));
}

TEST_F(AdExportTest, JpgQualityList) {
  Show(3);
  CExportJpg& jpg = host.jpg();
  HWND list = jpg.qualityList().list();
  // Set-up and reset agree on item 1.
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
  // Both the arrow and the text field open the list, and neither closes it.
  Click(jpg, CExportJpg::kQualityOpen);
  EXPECT_TRUE(IsWindowVisible(list));
  // A click on the opener leaves the list open.
  Click(jpg, CExportJpg::kQuality);
  EXPECT_TRUE(IsWindowVisible(list));
  main->commands.clear();
  ChooseByMouse(jpg, list, 2);
  EXPECT_EQ(main->commands, (Commands{{0x10000578, 2}}));
  EXPECT_FALSE(IsWindowVisible(list));
  // The expected text is read from the list itself, so the test does not depend on the wording of
  // the qualities.
  char item[64] = {};
  SendMessage(list, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(item));
  EXPECT_STREQ(jpg.qualityText(), item);
  // Any other click closes an open list.
  Click(jpg, CExportJpg::kQuality);
  Click(jpg, CExportJpg::kProgress);
  EXPECT_FALSE(IsWindowVisible(list));
}

// The panels made as the studio makes them: their lists in the interface font.
class AdExportInUiFont : public AdExportTest {
 protected:
  void SetUp() override {
    // The font must exist before the base class opens the host, because the lists are given their
    // font while the panels are being made.
    g_hUiFont = MakeFont(kUiFontHeight, 0);
    AdExportTest::SetUp();
  }
  void TearDown() override {
    // The host closes first, since its lists still hold the font. The global then goes back to
    // null so that later tests do not pick up a deleted handle.
    AdExportTest::TearDown();
    DeleteObject(g_hUiFont);
    g_hUiFont = nullptr;
  }
};

// Every quality shows whole in the open list: a row for each, each text inside the rows.
TEST_F(AdExportInUiFont, JpgQualityListShowsEveryItemWhole) {
  Show(3);
  HWND list = host.jpg().qualityList().list();
  RECT client{};
  GetClientRect(list, &client);
  const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  ASSERT_EQ(count, 4);
  // The client area must be at least as high as all the rows together, otherwise the last quality
  // would need scrolling.
  EXPECT_GE(client.bottom, count * SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
  HDC dc = GetDC(list);
  // A new DC carries the system font, so the list's own font is selected before measuring. Without
  // it the widths would belong to other glyphs.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(list, WM_GETFONT, 0, 0)));
  for (int item = 0; item < count; ++item) {
    char text[64] = {};
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
    SIZE extent{};
    GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &extent);
    // Items are drawn two pixels into their row.
    EXPECT_LE(extent.cx + 2, client.right) << text;
  }
  SelectObject(dc, old);
  ReleaseDC(list, dc);
}

// Changing the resources option hides an estimate that no longer fits. The record is not cleared
// between the three clicks, so the expected list holds all of them in order.
TEST_F(AdExportTest, ProjectAndSceneOptions) {
  Show(4);
  CExportProject& project = host.project();
  Click(project, CExportProject::kEstimate);
  EXPECT_EQ(project.estimateShown(), 1);
  EXPECT_TRUE(Visible(project, project.Id(CExportProject::kFSize)));
  Click(project, CExportProject::kResources);
  EXPECT_EQ(project.estimateShown(), 0);
  Click(project, CExportProject::kExport);
  EXPECT_EQ(main->commands, (Commands{{0x1000057c, 0}, {0x1000057e, 1}, {0x1000057d, 0}}));
  Show(5);
  Click(host.scene(), 0);
  EXPECT_EQ(main->commands, (Commands{{0x1000057f, 0}}));
}

// Transparent colours picked from a 4 x 2 scene shown whole at zoom 1.
class TransparentColours : public PanelFixture {
 protected:
  // Builds the scene in globals that other tests share, so the size, the offsets and the colour
  // count are all set here instead of being taken as found.
  void SetUp() override {
    SceneDesc& scene = m_oImageDesc.oSceneDesc;
    scene.iWidth = 4, scene.iHeight = 2, scene.iOffsetX = 0, scene.iOffsetY = 0;
    scene.iRenderWidth = 4, scene.iRenderHeight = 2;
    // Blue rises by 10 and red falls by 1 from pixel to pixel, so a stored colour tells which
    // pixel it came from. Pixel (3, 1) is index 7, with blue 70 and red 193.
    for (int i = 0; i < 8; ++i) {
      pixels[i * 4 + 0] = static_cast<uint8_t>(10 * i);  // blue
      pixels[i * 4 + 1] = 100;
      pixels[i * 4 + 2] = static_cast<uint8_t>(200 - i);  // red
      pixels[i * 4 + 3] = 255;
    }
    scene.pOutBuffer.set(pixels, sizeof pixels);
    m_oImageDesc.oOutputDesc.iTransColorCount = 0;
  }
  // The pixels are a member of the fixture and go away with it, so the global buffer is emptied
  // before that.
  void TearDown() override { m_oImageDesc.oSceneDesc.pOutBuffer.set(nullptr, 0); }
  // The preview point of image pixel (px, py): the 4 x 2 image is centred in 256 x 256.
  static int X(int px) { return 126 + px; }
  // (256 - 4) / 2 = 126 and (256 - 2) / 2 = 127 are the left and top edges of the centred picture.
  static int Y(int py) { return 127 + py; }
  // The list stores red first, although the scene buffer stores blue first.
  static float Red(int i) { return m_oImageDesc.oOutputDesc.afTransColor[i][0]; }
  static int Count() { return m_oImageDesc.oOutputDesc.iTransColorCount; }
  uint8_t pixels[32] = {};
};

// The steps share one list and have to run in this order. Action 3 adds, 2 removes, and 1 leaves
// the picked colour as the only one. A refused pick, whether outside, already listed or not
// listed, leaves the count alone.
TEST_F(TransparentColours, PicksAddRemoveAndReplace) {
  struct Step {
    int action, px, py, result, count;
  };
  const Step steps[] = {
      {3, 0, 0, PICK_DONE, 1},           {3, 0, 0, PICK_ALREADY_LISTED, 1}, {3, 1, 0, PICK_DONE, 2},
      {3, 2, 0, PICK_DONE, 3},           {2, 3, 1, PICK_NOT_LISTED, 3},     {2, 1, 0, PICK_DONE, 2},
      {4, 3, 1, PICK_DONE, 2},           {3, -1, 0, PICK_OUTSIDE, 2},       {3, 4, 0, PICK_OUTSIDE, 2},
      {3, 0, 2, PICK_OUTSIDE, 2},        {1, 3, 1, PICK_DONE, 1},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(PickTransparentColor(s.action, X(s.px), Y(s.py), 1.0f), s.result) << s.action << " " << s.px;
    EXPECT_EQ(Count(), s.count) << s.action << " " << s.px;
    // The list held the reds 200, 199 and 198. With pixel (1, 0) removed, 198 moves up to index 1
    // and leaves no gap.
    if (s.action == 2 && s.result == PICK_DONE) {
      // The middle one of three went; the others keep their order.
      EXPECT_EQ(Red(0), 200 * kByte);
      EXPECT_EQ(Red(1), 198 * kByte);
    }
  }
  // The last step picked pixel (3, 1) with action 1, so its red 193 and blue 70 now stand first.
  EXPECT_EQ(Red(0), 193 * kByte);
  EXPECT_EQ(m_oImageDesc.oOutputDesc.afTransColor[0][2], 70 * kByte);
}

TEST_F(TransparentColours, ThirteenthColourIsRefused) {
  // Twelve colours listed by hand, none of them in the picture.
  OutputDesc& out = m_oImageDesc.oOutputDesc;
  out.iTransColorCount = 12;
  // White matches none of the eight pixels, so the pick is refused because the list is full and
  // not because the colour is already there.
  for (int i = 0; i < 12; ++i) out.afTransColor[i][0] = out.afTransColor[i][1] = out.afTransColor[i][2] = 1.0f;
  // Made before the pick, since the refusal writes its debug line during that call.
  DebugCapture debug;
  EXPECT_EQ(PickTransparentColor(3, X(0), Y(0), 1.0f), PICK_LIST_FULL);
  EXPECT_EQ(Count(), 12);
  EXPECT_EQ(out.afTransColor[11][0], 1.0f);
  EXPECT_FALSE(debug.LinesStarting("transparent colour list full").empty());
}

TEST_F(TransparentColours, ZoomedAndReadBack) {
  // At zoom 2 the 8 x 4 picture is centred at (124, 126): pixel (1, 1) lies at 126..127, 128..129.
  EXPECT_EQ(PickTransparentColor(1, 126, 128, 2.0f), PICK_DONE);
  // In a buffer 4 pixels wide, (1, 1) is index 5, so its red is 200 - 5 = 195. Finding it at index
  // 0 ties the zoomed pick to the right pixel.
  TransparentColor colour{};
  ReadBufferColor(pixels, 4, 1, 1, &colour);
  EXPECT_EQ(FindTransparentColor(colour), 0);
  EXPECT_EQ(colour.rgb[0], 195 * kByte);
  // 123 is one point left of the picture's edge at 124, so it must count as outside and not be
  // rounded to column 0.
  EXPECT_EQ(PickTransparentColor(1, 123, 126, 2.0f), PICK_OUTSIDE);
  // The result tells whether something was removed: 1 the first time, 0 once the colour is gone.
  EXPECT_EQ(RemoveTransparentColor(colour), 1);
  EXPECT_EQ(RemoveTransparentColor(colour), 0);
}

}  // namespace

namespace {

// A host registers itself as the export page when it is made, and the page sync then goes through
// that pointer. Setters called on it must land in the same sub-panels as calls on the host.
TEST_F(AdExportTest, ThePageSyncReachesTheLastMadeHostUntilItGoes) {
  ASSERT_EQ(g_pageSetters.exportPage != nullptr, true);
  g_pageSetters.exportPage->SetParameter(0x1000046b, 3, 12, 1, 1);
  EXPECT_EQ(host.bmp().Range(0).value, 3);
  // The 2 picks the colour item "128" and the 1 in fifth place switches optimise on. An empty
  // image path is accepted.
  g_pageSetters.exportPage->SetGifSettings(2, 0, 0, "", 1, 0);
  EXPECT_STREQ(host.gif().colourText(), "128");
  EXPECT_TRUE(host.gif().IsOn(CExportGif::kOptim));
  {
    // The second host takes the registration over and clears it as it goes. It does not hand it
    // back, so the pointer is null although the first host is still open.
    CAdExport other;
  }
  EXPECT_EQ(g_pageSetters.exportPage, nullptr);
}

}  // namespace
