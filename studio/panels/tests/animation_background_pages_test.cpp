// The animation and background pages end to end: the panels send to a window that hands every
// command to the main frame's dispatch, the commands change the scene and render (counted at
// the engine), and the page sync brings the panels back in line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "panels/animation_background_setters.h"
#include "panels/number_edit.h"
#include "panels/page_objects.h"
#include "scene/page_setters.h"
#include "scene/model_updates.h"
#include "scene/page_sync.h"
#include "scene/playback.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"
#include "scene/studio_state.h"
#include "support/engine_double.h"
#include "support/panel_fixture.h"

namespace {

// Stands in for the main window: what it gets goes through CMainFrame::BeforeProc.
LRESULT CALLBACK ForwardingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Until a main frame exists, commands fall through to the default procedure.
  if (msg == WM_COMMAND && g_pMainFrame) {
    // The window's user data points to the fixture's list. It is null while CreateWindowEx runs,
    // hence the check.
    auto* seen = reinterpret_cast<std::vector<Command>*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    // Recorded before the dispatch, so a command that triggers others is listed ahead of them.
    if (seen) seen->push_back({wParam, lParam});
    return static_cast<LRESULT>(g_pMainFrame->BeforeProc(hwnd, msg, wParam, lParam));
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A panel sends to owner, ForwardingProc records the command and passes it to BeforeProc, and that
// changes the global m_oImageDesc and may render, which the engine double counts. SyncPageFromDesc
// goes the other way, from the scene to the panels. As the scene and panels are globals, SetUp
// rebuilds them for each test.
class PagesTest : public PanelFixture {
 protected:
  void SetUp() override {
    // A static initialiser runs once per process; registering the same class name again for the
    // next test would fail. The result is kept so each test can assert it.
    static bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = ForwardingProc;
      wc.lpszClassName = "AnimBgForwardingMain";
      return RegisterClass(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    owner = CreateWindowEx(0, "AnimBgForwardingMain", "main", WS_POPUP | WS_VISIBLE, 40, 30, 460, 420, nullptr, nullptr,
                           nullptr, nullptr);
    // Set before the panels are created, so commands they send while being built are recorded too.
    SetWindowLongPtr(owner, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&sent));
    ResetImageDesc(1);
    // Written after the reset, which would otherwise be free to overwrite it.
    std::strcpy(m_oImageDesc.oSceneDesc.szModelPath, ".\\Scenes\\model.scx");
    g_playerActive = 0;
    g_pAdAnimation = new CAdAnimation;
    g_pAdBackground = new CAdBackground;
    g_pOpBackground = new COpBackground;
    RegisterAnimationBackgroundSetters();
    g_pAdAnimation->CreatePanel(owner, 0, 0, kCntData.c_str(), "Advance6.cnt");
    g_pAdBackground->CreatePanel(owner, 0, 130, kCntData.c_str(), "Advance7.cnt");
    g_pOpBackground->CreatePanel(owner, 0, 290, kCntData.c_str(), "Operation7.cnt");
    for (CContent* c : {static_cast<CContent*>(g_pAdAnimation), static_cast<CContent*>(g_pAdBackground),
                        static_cast<CContent*>(g_pOpBackground)})
      c->ShowContent(SW_SHOW);
    Pump();
    // Forgets renders caused by setting up, so tests can expect counts from zero.
    engine_double::Renders().clear();
  }
  void TearDown() override {
    for (CPagePanel** p : {reinterpret_cast<CPagePanel**>(&g_pAdAnimation), reinterpret_cast<CPagePanel**>(&g_pAdBackground),
                           reinterpret_cast<CPagePanel**>(&g_pOpBackground)}) {
      (*p)->Close();
      delete *p;
      *p = nullptr;
    }
    // The panels behind these setters have just been deleted, so a later sync must not reach them.
    g_pageSetters.animation = nullptr;
    g_pageSetters.background = nullptr;
    FreeNumberEditRegistry();
    // Destroyed after the panels, which were created inside it, and before the sent list that its
    // procedure writes to.
    DestroyWindow(owner);
  }
  // Going through unsigned keeps an id with its top bit set from being sign-extended in a 64-bit
  // WPARAM. SendMessage returns after handling, so the scene can be checked at once.
  void Send(int id, LPARAM value) { SendMessage(owner, WM_COMMAND, static_cast<WPARAM>(static_cast<unsigned>(id)), value); }
  static size_t Renders() { return engine_double::Renders().size(); }
  SceneDesc& Scene() { return m_oImageDesc.oSceneDesc; }
  AnmDesc& Anm() { return m_oImageDesc.oAnmDesc; }
  bool Usable(CContent& panel, const char* name) {
    return IsWindowEnabled(panel.GetChildResponseHWND(panel.GetChildByName(name))) != 0;
  }
  std::string EditText(HWND edit) {
    char text[16] = {};
    GetWindowText(edit, text, sizeof text);
    return text;
  }

  HWND owner = nullptr;
  // Filled through the pointer in owner's user data; it must outlive that window.
  std::vector<Command> sent;
};

TEST_F(PagesTest, PlacementStoresItsCodeKeepsTheHighBitsAndAlwaysRenders) {
  // List items 0, 1 and 2 map to codes 1, 4 and 2; an item outside the list, such as 5 or -1, also
  // gives 2.
  struct Case { int item; int low; } cases[] = {{0, 1}, {1, 4}, {2, 2}, {5, 2}, {-1, 2}};
  // The high bit is there to show that a new code replaces just the low part.
  Scene().iBgPlacement = 0x10000000 | 4;
  for (const Case& c : cases) {
    const size_t before = Renders();
    Send(0x100004f7, c.item);
    EXPECT_EQ(Scene().iBgPlacement, 0x10000000 | c.low) << c.item;
    // The last two cases store the code already present and must render all the same.
    EXPECT_EQ(Renders(), before + 1) << c.item;
  }
}

TEST_F(PagesTest, TilesRenderOnlyWhenTheirHalfChanges) {
  // The count down is in the high half and the count across in the low half; 0x4fb writes the low
  // one, 0x4fc the high one.
  Scene().iBgTiles = (3 << 16) | 2;
  struct Case { int id; int value; int tiles; bool renders; } cases[] = {
      {0x100004fb, 2, (3 << 16) | 2, false}, {0x100004fb, 5, (3 << 16) | 5, true},
      {0x100004fc, 3, (3 << 16) | 5, false}, {0x100004fc, 7, (7 << 16) | 5, true},
      {0x100004fb, 0x10005, (7 << 16) | 5, false},  // only the value's low 16 bits count
  };
  // Each case starts from the tiles the previous one left. The last sends 0x10005, whose low half
  // 5 is already stored, so nothing renders.
  for (const Case& c : cases) {
    const size_t before = Renders();
    Send(c.id, c.value);
    EXPECT_EQ(Scene().iBgTiles, c.tiles) << std::hex << c.id << " " << c.value;
    EXPECT_EQ(Renders(), before + (c.renders ? 1 : 0)) << std::hex << c.id << " " << c.value;
  }
}

TEST_F(PagesTest, ColourEmptiesThePictureStoresFractionsAndGreysCollect) {
  std::strcpy(Scene().szBgImagePath, ".\\Background\\sky.jpg");
  // Collect is switched on first, so finding it off later proves the colour command did it.
  g_pOpBackground->EnableItemButtons(1, 1);
  ASSERT_TRUE(Usable(*g_pOpBackground, "Collect"));
  Send(0x100004f8, 0x00336699);
  EXPECT_EQ(Scene().szBgImagePath[0], '\0');
  // A COLORREF is 0x00BBGGRR, so the red of 0x00336699 is its lowest byte, 0x99.
  EXPECT_FLOAT_EQ(Scene().fBgColor[0], 0x99 / 255.0f);
  EXPECT_FLOAT_EQ(Scene().fBgColor[1], 0x66 / 255.0f);
  EXPECT_FLOAT_EQ(Scene().fBgColor[2], 0x33 / 255.0f);
  EXPECT_EQ(Renders(), 1u);
  EXPECT_FALSE(Usable(*g_pOpBackground, "Collect"));
}

TEST_F(PagesTest, SizeSwitchesAndThePictureSwitch) {
  // A value other than 1 shows whether the aspect was touched: keeping the aspect leaves 0.5,
  // switching it off sets 1.
  g_bgAspect = 0.5f;
  Send(0x100004f9, 1);
  Send(0x100004fa, 1);
  EXPECT_EQ(Scene().iBgPictureSize, 1);
  EXPECT_EQ(Scene().iBgKeepAspect, 1);
  EXPECT_FLOAT_EQ(g_bgAspect, 0.5f);
  Send(0x100004fa, 0);
  EXPECT_FLOAT_EQ(g_bgAspect, 1.0f);
  EXPECT_EQ(Renders(), 0u);
  // The picture comes back from the studio's copy and renders; off empties it silently.
  std::strcpy(g_bgImageCopy, ".\\Background\\sky.jpg");
  // For this command 0 means picture and 1 means plain colour.
  Send(0x100004ff, 0);
  EXPECT_STREQ(Scene().szBgImagePath, ".\\Background\\sky.jpg");
  EXPECT_EQ(Renders(), 1u);
  Send(0x100004ff, 1);
  EXPECT_EQ(Scene().szBgImagePath[0], '\0');
  EXPECT_EQ(Renders(), 1u);
  // This global is not reset by TearDown, so it is emptied here for the tests that follow.
  g_bgImageCopy[0] = '\0';
}

TEST_F(PagesTest, AnimationValuesComeFromThePanel) {
  // The first four arguments are start in percent, frames, rate and type item. The commands below
  // carry 0 because the numbers are read from the panel, so start 150 becomes factor 1.5.
  g_pAdAnimation->SetValues(150, 24, 8, 0, 100);
  // Left over on purpose: 0x4f2 must replace the whole word with 0x400, not add to it.
  Anm().iAnmFlags = 0x800;
  // 0x4f2 replaces the flags word and takes everything; 0x4f1 adds the repeat flag back.
  Send(0x100004f2, 0);
  EXPECT_EQ(Anm().iAnmFlags, 0x400);
  EXPECT_EQ(Anm().iFrameRate, 8);
  EXPECT_EQ(Anm().iFrameCount, 24);
  EXPECT_FLOAT_EQ(Anm().fStartFactor, 1.5f);
  // Items 1 and 2 are stored as they are; item 3 is stored as 0, like item 0.
  struct Case { int item; int stored; } cases[] = {{1, 1}, {2, 2}, {3, 0}, {0, 0}};
  for (const Case& c : cases) {
    g_pAdAnimation->SetValues(150, 24, 8, c.item, 100);
    Send(0x100004f1, 0);
    EXPECT_EQ(Anm().iAnimType, c.stored) << c.item;
    EXPECT_EQ(Anm().iAnmFlags, 0x400 | 0x800);
  }
  Anm().iAnmFlags = 0x800;
  g_pAdAnimation->SetValues(40, 30, 12, 0, 100);
  Send(0x100004ee, 0);
  // 0x4ee also replaces the flags word, so the 0x800 set above is gone.
  EXPECT_EQ(Anm().iAnmFlags, 0x400);
  EXPECT_FLOAT_EQ(Anm().fStartFactor, 0.4f);
  Send(0x100004ef, 0);
  Send(0x100004f0, 0);
  EXPECT_EQ(Anm().iFrameRate, 12);
  EXPECT_EQ(Anm().iFrameCount, 30);
  EXPECT_EQ(Renders(), 0u);  // no player: nothing to show again
}

TEST_F(PagesTest, PanelEditsReachTheScene) {
  g_pAdAnimation->SetValues(100, 10, 10, 0, 100);
  SetWindowText(g_pAdAnimation->Edit(CAdAnimation::kFrames), "30");
  SetWindowText(g_pAdAnimation->Edit(CAdAnimation::kRate), "12");
  // The boxes hold uncommitted text until this call sends it through owner to the scene; 30 frames
  // at 12 a second show as 2.50.
  g_pAdAnimation->CommitValues();
  EXPECT_EQ(Anm().iFrameCount, 30);
  EXPECT_EQ(Anm().iFrameRate, 12);
  EXPECT_STREQ(g_pAdAnimation->durationText(), "2.50");
}

TEST_F(PagesTest, BackgroundRoundTripThroughSyncPanelAndCommands) {
  struct Case { bool picture; int placement; int item; int across, down; int pictureSize, keepAspect; COLORREF colour; };
  const Case cases[] = {
      {false, BG_STRETCH, 0, 1, 1, 0, 1, 0x00102030},
      {true, BG_TILE, 2, 3, 4, 1, 0, 0x00ffffff},
      {true, BG_CENTER, 1, 20, 2, 1, 1, 0x00000000},
  };
  for (const Case& c : cases) {
    ResetImageDesc(1);
    std::strcpy(m_oImageDesc.oSceneDesc.szModelPath, ".\\Scenes\\model.scx");
    SceneDesc& s = Scene();
    s.iBgPlacement = c.placement;
    // Packed as down in the high half and across in the low: 3 across and 4 down give 0x00040003.
    s.iBgTiles = (c.down << 16) | c.across;
    s.iBgPictureSize = c.pictureSize;
    s.iBgKeepAspect = c.keepAspect;
    s.fBgColor[0] = GetRValue(c.colour) / 255.0f;
    s.fBgColor[1] = GetGValue(c.colour) / 255.0f;
    s.fBgColor[2] = GetBValue(c.colour) / 255.0f;
    // Both paths are set, since the picture switch refills the scene from this copy.
    std::strcpy(g_bgImageCopy, c.picture ? ".\\Background\\sky.jpg" : "");
    std::strcpy(s.szBgImagePath, g_bgImageCopy);
    // A copy by value, while s refers to the live scene that the commands change.
    const SceneDesc before = s;
    SyncPageFromDesc(PAGE_BACKGROUND, 0);
    CAdBackground& panel = *g_pAdBackground;
    // The colour went in as fractions of 255 and must come back as exactly the same bytes.
    EXPECT_EQ(panel.colour(), c.colour);
    EXPECT_EQ(panel.placementList().Selection(), c.item);
    EXPECT_EQ(EditText(panel.Edit(CAdBackground::kRepeatX)), std::to_string(c.across));
    EXPECT_EQ(EditText(panel.Edit(CAdBackground::kRepeatY)), std::to_string(c.down));
    // Every control sends what it shows: the scene stays as it was.
    if (c.picture) {
      ClickOn(panel, panel.Id(CAdBackground::kPictureMode));
    } else {
      ClickOn(panel, panel.Id(CAdBackground::kColourMode));
    }
    panel.SetSizeToggle(CAdBackground::kPictureSize, c.pictureSize);
    panel.SetSizeToggle(CAdBackground::kKeepAspect, c.keepAspect);
    SendMessage(panel.GetHWND(), WM_COMMAND, CAdBackground::kRepeatXCommand, c.across);
    // One step up and one down end on the same count, so the tiles should match the snapshot.
    if (c.item == 2) ClickOn(panel, panel.Id(CAdBackground::kXUp)), ClickOn(panel, panel.Id(CAdBackground::kXDown));
    Send(0x100004f7, c.item);
    EXPECT_STREQ(s.szBgImagePath, before.szBgImagePath);
    EXPECT_EQ(s.iBgPlacement, before.iBgPlacement);
    EXPECT_EQ(s.iBgTiles, before.iBgTiles);
    EXPECT_EQ(s.iBgPictureSize, before.iBgPictureSize);
    EXPECT_EQ(s.iBgKeepAspect, before.iBgKeepAspect);
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(s.fBgColor[k], before.fBgColor[k]);
    // A second sync checks that the panel still agrees after its own commands went through the
    // scene.
    SyncPageFromDesc(PAGE_BACKGROUND, 0);
    EXPECT_EQ(panel.colour(), c.colour);
    EXPECT_EQ(panel.placementList().Selection(), c.item);
  }
  g_bgImageCopy[0] = '\0';
}

TEST_F(PagesTest, AnimationRoundTripThroughSyncPanelAndCommands) {
  g_animItemFrames = 90;
  g_startFrameFlag = 1;
  Anm().fStartFactor = 0.75f;
  Anm().iFrameRate = 15;
  Anm().iAnimType = 2;
  SyncPageFromDesc(PAGE_ANIMATION, 0);
  CAdAnimation& panel = *g_pAdAnimation;
  AnimationValues v{};
  panel.GetValues(&v);
  // The panel works in percent, so factor 0.75 shows as 75. The duration below is 30 frames over
  // 15 a second, 2.00.
  EXPECT_EQ(v.start, 75);
  EXPECT_EQ(v.frames, 30);
  EXPECT_EQ(v.rate, 15);
  EXPECT_EQ(v.typeItem, 2);
  EXPECT_STREQ(panel.durationText(), "2.00");
  EXPECT_TRUE(IsWindowEnabled(panel.Edit(CAdAnimation::kStart)));
  panel.CommitValues();
  // Sent after the commit because it adds 0x800 to the flags, while the start command replaces the
  // word and would drop it.
  Send(0x100004f1, 0);
  EXPECT_FLOAT_EQ(Anm().fStartFactor, 0.75f);
  EXPECT_EQ(Anm().iFrameCount, 30);
  EXPECT_EQ(Anm().iFrameRate, 15);
  EXPECT_EQ(Anm().iAnimType, 2);
  EXPECT_EQ(Anm().iAnmFlags, 0x400 | 0x800);
  // Without a start frame the start shows 100 and its controls are off.
  g_startFrameFlag = 0;
  SyncPageFromDesc(PAGE_ANIMATION, 0);
  panel.GetValues(&v);
  // The scene's factor is still 0.75; the panel shows 100 because the start-frame flag is off.
  EXPECT_EQ(v.start, 100);
  EXPECT_FALSE(IsWindowEnabled(panel.Edit(CAdAnimation::kStart)));
}

}  // namespace

namespace {

TEST_F(PagesTest, AnItemThatCannotBeReadIsReportedOnlyByThePlainApply) {
  // No gallery is loaded: the selected animation item cannot be read.
  PlatformClearDialogLog();
  // Taken before either command, to show that a failed read leaves the animation settings alone.
  const AnmDesc before = Anm();
  // Both commands fail on the unreadable item: 0x4ed stays silent, and 0x4ec adds one dialog to
  // the log.
  Send(0x100004ed, 0);
  EXPECT_EQ(PlatformGetDialogLogCount(), 0u);
  Send(0x100004ec, 0);
  EXPECT_EQ(PlatformGetDialogLogCount(), 1u);
  EXPECT_EQ(Anm().iAnmFlags, before.iAnmFlags);
  EXPECT_EQ(Anm().iFrameCount, before.iFrameCount);
  EXPECT_EQ(Renders(), 0u);
}

}  // namespace
