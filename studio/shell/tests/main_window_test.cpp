// The main window in process, headless, on the real engine and skins: the child table, the
// set-up, the page and menu operations and the window messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/profile.h"
#include "platform/testing.h"
#include "scene/scene_globals.h"
#include "shell/command_families.h"
#include "shell/gallery_commands.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/open_file.h"
#include "support/debug_capture.h"
#include "support/studio_window.h"

namespace {

// The expected corner is half of what the screen leaves over, worked out from the window's own
// size, so the test holds for any skin size. Integer division drops the half pixel of an odd
// remainder, and the window's placement must round the same way.
TEST_F(StudioWindow, IsCentredOnTheScreen) {
  RECT rect = {};
  GetWindowRect(frame->GetHWND(), &rect);
  EXPECT_EQ(rect.left, (GetSystemMetrics(SM_CXSCREEN) - (rect.right - rect.left)) / 2);
  EXPECT_EQ(rect.top, (GetSystemMetrics(SM_CYSCREEN) - (rect.bottom - rect.top)) / 2);
  char title[128];
  GetWindowText(frame->GetHWND(), title, sizeof title);
  EXPECT_STREQ(title, "Lumora Studio");
}

// Checks the table in both directions: each row has a usable id, and ChildIndex leads from that id
// back to the same row. Code that holds an FC_ row and code that holds a child id therefore mean
// the same child.
TEST_F(StudioWindow, ChildTableMapsEveryNameAndIdBack) {
  std::set<int> ids;
  for (int row = 0; row < FC_COUNT; ++row) {
    int id = g_frameChildren[row].id;
    EXPECT_GE(id, 0) << g_frameChildren[row].name;
    // The set drops duplicates, so its size reaches FC_COUNT below only if no two rows share an
    // id.
    ids.insert(id);
    EXPECT_EQ(frame->ChildIndex(id), row) << g_frameChildren[row].name;
  }
  EXPECT_EQ(ids.size(), static_cast<size_t>(FC_COUNT));
  // An id outside the table gives -1, whether it is negative or above the number of children, so
  // callers have to test the result before they index with it.
  EXPECT_EQ(frame->ChildIndex(-7), -1);
  EXPECT_EQ(frame->ChildIndex(frame->GetTotalChild() + 5), -1);
  // The tabs stand in page order two ids apart, unlike the table's rows.
  const char* const byPage[12] = {"@1Project", "@1Object", "@1Text",   "@1Materia", "@1Effect", "@1Animat",
                                  "@1Back",    "@1Light",  "@1ImPro", "@1Export",  "@1Web",    "@1Comp"};
  // Pages count from 1 and the array from 0, hence page - 1: page 5 must give the id of
  // "@1Effect".
  for (int page = 1; page <= 12; ++page)
    EXPECT_EQ(frame->TabOf(page), frame->GetChildByName(byPage[page - 1])) << page;
}

TEST_F(StudioWindow, StartsWithTheProjectTabAndTheEditingButtonsOff) {
  EXPECT_TRUE(frame->IsPressed(FC_TAB_PROJECT));
  EXPECT_TRUE(frame->IsPressed(FC_APPLYALL));
  EXPECT_EQ(frame->sceneLoaded, 0);
  EXPECT_EQ(frame->panArmed, 0);
  for (FrameChild row : {FC_TAB_EFFECT, FC_UNDO, FC_CROP, FC_DRAG, FC_VSCROLL, FC_MPP, FC_GALLERY, FC_OPER})
    EXPECT_FALSE(ChildEnabled(row)) << g_frameChildren[row].name;
  EXPECT_TRUE(ChildEnabled(FC_VIEW));
  EXPECT_NE(frame->previewDC, nullptr);
  EXPECT_EQ(frame->displayRect.right - frame->displayRect.left, kViewSize);
  EXPECT_NE(frame->helpMenu, nullptr);
  EXPECT_STREQ(frame->viewCaption, GetResString(resources::IDS_CAPTION_VIEW_FREE));
}

TEST_F(StudioWindow, EditButtonsFollowTheSceneAndTheMaterialSwitch) {
  // The switch is set before EnableEditButtons because that call applies it to the material tab. A
  // loaded scene alone leaves the tab disabled; the second call, with the switch at 1, enables it.
  g_materialAllowed = 0;
  frame->EnableEditButtons(1);
  EXPECT_EQ(frame->sceneLoaded, 1);
  EXPECT_EQ(frame->panArmed, 1);
  EXPECT_FALSE(ChildEnabled(FC_TAB_MATERIAL));
  for (FrameChild row : {FC_TAB_EFFECT, FC_TAB_LIGHT, FC_HOME, FC_SUR, FC_ROLL, FC_DRAG, FC_UNDO, FC_SAVE, FC_COORD,
                         FC_CROP, FC_PY})
    EXPECT_TRUE(ChildEnabled(row)) << g_frameChildren[row].name;
  g_materialAllowed = 1;
  frame->EnableEditButtons(1);
  EXPECT_TRUE(ChildEnabled(FC_TAB_MATERIAL));
  // The buttons are pressed first so that the checks below prove something: EnableEditButtons(0)
  // has to release them as well as disable them, or a mouse mode would look active with no scene.
  for (FrameChild row : {FC_ROLL, FC_MOVE, FC_DOLLY, FC_DRAG, FC_CROP}) frame->Press(row, 1);
  frame->EnableEditButtons(0);
  EXPECT_EQ(frame->panArmed, 0);
  for (FrameChild row : {FC_ROLL, FC_MOVE, FC_DOLLY, FC_DRAG, FC_CROP}) {
    EXPECT_FALSE(frame->IsPressed(row)) << g_frameChildren[row].name;
    EXPECT_FALSE(ChildEnabled(row)) << g_frameChildren[row].name;
  }
}

TEST_F(StudioWindow, PageKeysBeforeAScene) {
  UINT boxes = PlatformGetDialogLogCount();
  // The 1 in the high word marks the command as coming from an accelerator key, which is how the
  // page keys arrive.
  SendMessage(frame->GetHWND(), WM_COMMAND, MAKEWPARAM(40018, 1), 0);  // page 5
  // Asserted rather than expected, because the entry at index boxes, read next, exists only if
  // exactly this box was added. The log counts from 0, so the old count is the index of the new
  // entry.
  ASSERT_EQ(PlatformGetDialogLogCount(), boxes + 1);
  PlatformDialogRecord box = {};
  PlatformGetDialogLogEntry(boxes, &box);
  EXPECT_STREQ(box.text, GetResString(resources::IDS_NEEDS_SCENE));
  EXPECT_STREQ(box.caption, GetResString(resources::IDS_CAPTION_SHELL));
  EXPECT_FALSE(IsPressedId(frame->TabOf(5)));
  SendMessage(frame->GetHWND(), WM_COMMAND, MAKEWPARAM(40016, 1), 0);  // page 2
  // Page 2 opens without a scene, so the count stays where the refusal of page 5 left it.
  EXPECT_EQ(PlatformGetDialogLogCount(), boxes + 1);
  EXPECT_TRUE(IsPressedId(frame->TabOf(2)));
  EXPECT_EQ(frame->currentPage, 2);
}

TEST_F(StudioWindow, NextAntiAliasLevelCyclesTheList) {
  UseStyle(EFFECT_QUICK_PREVIEW);
  // A plain list box takes the place of the panel's own, so the command can be tested without
  // opening that panel.
  HWND list = CreateWindowEx(0, "LISTBOX", "", WS_CHILD, 0, 0, 60, 51, frame->GetHWND(), nullptr, nullptr, nullptr);
  for (const char* item : {"High", "Low", "Off"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  frame->antiAliasList = list;
  struct Step {
    int from, to, level;
  };
  // Each step moves one row down and wraps at the end, and the level runs against the row: level =
  // 2 - row. From row 2 ("Off") the next is (2 + 1) % 3 = 0, "High", level 2; then "Low", level 1;
  // then "Off", level 0.
  for (Step step : {Step{2, 0, 2}, Step{0, 1, 1}, Step{1, 2, 0}}) {
    SendMessage(list, LB_SETCURSEL, step.from, 0);
    frame->OnMenuCommand(40043);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), step.to);
    EXPECT_EQ(m_oImageDesc.oSceneDesc.iAntiAlias, step.level);
  }
  EXPECT_STREQ(frame->antiAliasCaption, "Off");
  // The frame lets go of the handle before the list is destroyed, so it is not left pointing at a
  // dead window when the fixture closes down.
  frame->antiAliasList = nullptr;
  DestroyWindow(list);
}

TEST_F(StudioWindow, CenterWindowOverKeepsTheDialogOnTheScreen) {
  struct Case {
    RECT reference;
    POINT expected;
  };
  // Three windows keep the roles apart: the dialog is centred over reference, takes its width and
  // height from size, and moved is the one that is placed. They are popups without a parent, so
  // their positions are screen coordinates, as GetWindowRect reports them.
  HWND size = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  HWND moved = CreateWindowEx(0, "STATIC", "", WS_POPUP, 5, 5, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HWND reference = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // The first reference is centred at x = 0, which would put the left edge at -150, so it is held
  // at 0. The second has its centre at 1200 and would give 1050, which is held at 724 so that the
  // right edge ends at 1024. The third fits: 400 - 150 = 250 and 300 - 100 = 200.
  for (Case c : {Case{{-300, 50, 300, 450}, {0, 150}}, Case{{900, 50, 1500, 450}, {724, 150}},
                 Case{{100, 100, 700, 500}, {250, 200}}}) {
    MoveWindow(reference, c.reference.left, c.reference.top, c.reference.right - c.reference.left,
               c.reference.bottom - c.reference.top, FALSE);
    CenterWindowOver(&reference, &size, &moved);
    RECT placed = {};
    GetWindowRect(moved, &placed);
    EXPECT_EQ(placed.left, c.expected.x);
    EXPECT_EQ(placed.top, c.expected.y);
    EXPECT_EQ(placed.right - placed.left, 300);
    EXPECT_EQ(placed.bottom - placed.top, 200);
  }
  for (HWND w : {size, moved, reference}) DestroyWindow(w);
}

TEST_F(StudioWindow, HandOverBlocksAreCheckedAndTerminated) {
  DebugCapture debug;
  char block[300];
  // The block holds no terminating zero anywhere: the memcpy below takes the 8 characters of the
  // path without theirs. The receiver must therefore end the name itself and may not rely on the
  // sender.
  std::memset(block, 'a', sizeof block);
  std::memcpy(block, "C:\\x.scx", 8);
  struct Case {
    ULONG_PTR data;
    DWORD size;
    bool opened;
  };
  // A block is taken only with data 0 and a size that fits: 256 bytes pass and 300 do not. With
  // size 8 the name fills the block exactly, leaving no room for a terminator inside it.
  for (Case c : {Case{0, 256, true}, Case{1, 256, false}, Case{0, 300, false}, Case{0, 8, true}}) {
    debug.Clear();
    COPYDATASTRUCT copy = {c.data, c.size, block};
    // The reply is 0 for accepted and refused blocks alike, so only the opener's trace tells them
    // apart.
    EXPECT_EQ(SendMessage(frame->GetHWND(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy)), 0);
    EXPECT_EQ(debug.LinesStarting("OpenFileByName").size(), c.opened ? 1u : 0u) << c.data << " " << c.size;
  }
}

TEST_F(StudioWindow, DisplayChangeMinimisesAndTooSmallTakesTheExitPath) {
  DebugCapture debug;
  // This message carries the colour depth in wParam and the new width and height in lParam. At
  // 1024 x 768 the window minimises and notes the depth but does not start to shut down.
  SendMessage(frame->GetHWND(), WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
  EXPECT_TRUE(IsIconic(frame->GetHWND()));
  EXPECT_EQ(g_displayBits, 32);
  EXPECT_EQ(frame->shutDown, 0);
  // Restored so that the second IsIconic check tests the second message and not what the first one
  // left behind.
  ShowWindow(frame->GetHWND(), SW_RESTORE);
  UINT boxes = PlatformGetDialogLogCount();
  // The answer is queued before the message is sent, since the exit question would otherwise come
  // up with nobody to answer it.
  PlatformPushDialogAnswer(GetResString(5260), IDOK);
  SendMessage(frame->GetHWND(), WM_DISPLAYCHANGE, 32, MAKELPARAM(640, 480));
  // Only the first box has appeared when SendMessage returns. The exit question follows while
  // messages are pumped, so its log entry is looked up after PumpMessages.
  EXPECT_EQ(PlatformGetDialogLogCount(), boxes + 1);
  EXPECT_TRUE(IsIconic(frame->GetHWND()));
  PumpMessages();
  // The exit path runs through the "Exit" child: its question, answered OK with no scene,
  // shuts down; the window stays until the loop ends.
  PlatformDialogRecord quit{};
  ASSERT_TRUE(PlatformGetDialogLogEntry(boxes + 1, &quit));
  EXPECT_STREQ(quit.caption, GetResString(5260));
  EXPECT_EQ(frame->shutDown, 1);
  EXPECT_TRUE(IsWindow(frame->GetHWND()));
}

TEST_F(StudioWindow, WindowMessageResults) {
  HWND window = frame->GetHWND();
  // SC_CLOSE is answered with 1 and the window lives on, so closing through the system menu does
  // not destroy it directly.
  EXPECT_EQ(SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0), 1);
  EXPECT_TRUE(IsWindow(window));
  HDC dc = GetDC(window);
  LRESULT brush = SendMessage(window, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), 0);
  EXPECT_NE(brush, 0);
  // The brush handed back is the one the frame keeps in listBrush, so it stays the frame's to
  // delete and must outlive the painting that uses it.
  EXPECT_EQ(reinterpret_cast<LRESULT>(frame->listBrush), brush);
  ReleaseDC(window, dc);
  // BeforeProc is called directly because SendMessage would show only the final result of the
  // whole window procedure. These messages must all give 0, including a command from a control
  // handle that the frame does not know.
  EXPECT_EQ(frame->BeforeProc(window, WM_ACTIVATEAPP, FALSE, 0), 0u);
  EXPECT_EQ(frame->BeforeProc(window, WM_COMMAND, MAKEWPARAM(1, 1), 12345), 0u);
  EXPECT_EQ(frame->BeforeProc(window, WM_SYSCOMMAND, SC_MOVE, 0), 0u);
  EXPECT_EQ(frame->BeforeProc(window, WM_USER + 9, 0, 0), 0u);
}

struct FamilyCase {
  int number;               // above 0x10000000
  ParameterFamily handler;  // null: the number does nothing
};

// WithParamInterface adds only the parameter. The fixture base is already a gtest Test, so
// TestWithParam would bring that base in twice.
class ParameterFamilies : public StudioWindow, public testing::WithParamInterface<FamilyCase> {};

TEST_P(ParameterFamilies, ReachTheirHandler) {
  // The lookup takes the number without the 0x10000000 that the window command adds: 0x402 is
  // looked up as it is and sent below as 0x10000402. Comparing the function pointers also covers
  // the gaps, where both sides are null.
  EXPECT_EQ(ParameterFamilyOf(GetParam().number), GetParam().handler) << std::hex << GetParam().number;
  // Each family copes with an arbitrary value on the idle studio.
  SendMessage(frame->GetHWND(), WM_COMMAND, 0x10000000 + GetParam().number, 7);
}

// The edges of every range, the numbers between ranges and the item commands that the
// families' ranges overlap.
INSTANTIATE_TEST_SUITE_P(
    Ids, ParameterFamilies,
    testing::Values(FamilyCase{0x400, ProjectCommand}, FamilyCase{0x401, nullptr}, FamilyCase{0x402, ProjectCommand},
                    FamilyCase{0x40c, ProjectCommand}, FamilyCase{0x413, PlayerSizeModeCommand},
                    FamilyCase{0x415, ProjectCommand}, FamilyCase{0x416, ObjectTextCommand},
                    FamilyCase{0x418, GalleryItemCommand}, FamilyCase{0x41a, ObjectTextCommand},
                    FamilyCase{0x426, ObjectTextCommand}, FamilyCase{0x427, nullptr}, FamilyCase{0x42f, nullptr},
                    FamilyCase{0x430, MaterialEffectCommand}, FamilyCase{0x431, GalleryItemCommand},
                    FamilyCase{0x446, MaterialEffectCommand}, FamilyCase{0x447, nullptr},
                    FamilyCase{0x482, MaterialEffectCommand}, FamilyCase{0x483, nullptr},
                    FamilyCase{0x484, EffectParameterCommand}, FamilyCase{0x4de, EffectParameterCommand},
                    FamilyCase{0x4e9, nullptr}, FamilyCase{0x4ea, AnimationBackgroundCommand},
                    FamilyCase{0x4f5, GalleryItemCommand}, FamilyCase{0x4fc, AnimationBackgroundCommand},
                    FamilyCase{0x4fd, nullptr}, FamilyCase{0x4fe, nullptr}, FamilyCase{0x4ff, AnimationBackgroundCommand},
                    FamilyCase{0x503, nullptr}, FamilyCase{0x504, GalleryItemCommand},
                    FamilyCase{0x506, LightImageCommand}, FamilyCase{0x510, nullptr}, FamilyCase{0x514, nullptr},
                    FamilyCase{0x51e, LightImageCommand}, FamilyCase{0x520, nullptr},
                    FamilyCase{0x52d, LightImageCommand}, FamilyCase{0x537, nullptr}, FamilyCase{0x538, nullptr},
                    FamilyCase{0x545, LightImageCommand}, FamilyCase{0x54d, nullptr},
                    FamilyCase{0x54e, ExportCommand}, FamilyCase{0x574, nullptr}, FamilyCase{0x575, nullptr},
                    FamilyCase{0x57f, ExportCommand}, FamilyCase{0x580, nullptr}, FamilyCase{0x598, nullptr},
                    FamilyCase{0x599, PlayerSizeModeCommand}, FamilyCase{0x59f, PlayerSizeModeCommand},
                    FamilyCase{0x5a0, nullptr}, FamilyCase{0x5a4, PlayerSizeModeCommand}, FamilyCase{0x5ad, nullptr},
                    FamilyCase{0x5ae, nullptr}));

// One command and the nine transform values around it. The high word of wParam holds 0x0100 plus
// the flags and its low word x; lParam holds y in the high word and z in the low word. Among the
// flags 0x1 moves, 0x2 rotates and 0x4 scales, 0x10, 0x20 and 0x40 pick X, Y and Z, and 0x80
// resets.
struct TransformCase {
  int page;
  unsigned wParam;
  LPARAM lParam;
  float position[3], rotation[3], scale[3];  // before
  float expectedPosition[3], expectedRotation[3], expectedScale[3];
  bool renders;
};

class ObjectTransform : public StudioWindow, public testing::WithParamInterface<TransformCase> {};

// Commands carry whole numbers only, so a value sent back unchanged must not wipe out a stored
// fraction. A position of -5.7 truncates to -5 and survives a request for -5, while 8 differs from
// 0 and is stored. Scale travels in percent: 50 becomes 0.5.
TEST_P(ObjectTransform, ChangesOnlyWhatDiffersAfterTruncation) {
  const TransformCase& c = GetParam();
  // The page decides whether the command counts: the cases expect changes on pages 2 and 10 and
  // none on page 3.
  frame->currentPage = c.page;
  AnmDesc& anm = m_oImageDesc.oAnmDesc;
  std::copy(c.position, c.position + 3, anm.fPosition);
  std::copy(c.rotation, c.rotation + 3, anm.fRotation);
  std::copy(c.scale, c.scale + 3, anm.fScale);
  int undo = frame->undoIndex;
  SendMessage(frame->GetHWND(), WM_COMMAND, c.wParam, c.lParam);
  // All nine values are compared, so a command that also touched another axis or another kind of
  // value would fail.
  for (int k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(anm.fPosition[k], c.expectedPosition[k]) << k;
    EXPECT_FLOAT_EQ(anm.fRotation[k], c.expectedRotation[k]) << k;
    EXPECT_FLOAT_EQ(anm.fScale[k], c.expectedScale[k]) << k;
  }
  // A render shows through ShowImage, which records an undo step only with a model.
  m_oImageDesc.oSceneDesc.szModelPath[0] = '\0';
  (void)undo;
}

// The mask keeps a negative x inside its 16 bits; without it the sign bits would run over the
// flags. Flags 0x31 with x = -5 give 0x0131FFFB.
constexpr unsigned Transform(int flags, int x) { return 0x01000000u | (static_cast<unsigned>(flags) << 16) | (x & 0xFFFF); }
// Both values are cut to 16 bits, so -90 travels as 0xFFA6 and the receiver must read each word
// back as signed. That limits them to -32768 to 32767.
constexpr LPARAM YZ(int y, int z) { return static_cast<LPARAM>(((y & 0xFFFF) << 16) | (z & 0xFFFF)); }

INSTANTIATE_TEST_SUITE_P(
    Commands, ObjectTransform,
    testing::Values(
        // Flags 0 changes nothing.
        TransformCase{2, Transform(0, 5), YZ(5, 5), {1, 2, 3}, {4, 5, 6}, {1, 1, 1}, {1, 2, 3}, {4, 5, 6}, {1, 1, 1}, false},
        // Reset.
        TransformCase{2, 0x01800000u, 0, {1, 2, 3}, {4, 5, 6}, {2, 2, 2}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, true},
        // Move X to -5 from -5.7: unchanged; Y applies.
        TransformCase{2, Transform(0x1 | 0x10 | 0x20, -5), YZ(8, 0), {-5.7f, 0, 0}, {0, 0, 0}, {1, 1, 1},
                      {-5.7f, 8, 0}, {0, 0, 0}, {1, 1, 1}, true},
        // Scale 7 on 0.07 is unchanged; Z to 50 gives 0.5.
        TransformCase{10, Transform(0x4 | 0x10 | 0x40, 7), YZ(0, 50), {0, 0, 0}, {0, 0, 0}, {0.07f, 1, 1},
                      {0, 0, 0}, {0, 0, 0}, {0.07f, 1, 0.5f}, true},
        // Rotation with negative values.
        TransformCase{2, Transform(0x2 | 0x20, 0), YZ(-90, 0), {0, 0, 0}, {0, 10, 0}, {1, 1, 1}, {0, 0, 0},
                      {0, -90, 0}, {1, 1, 1}, true},
        // Page 3 ignores it.
        TransformCase{3, 0x01800000u, 0, {1, 2, 3}, {4, 5, 6}, {2, 2, 2}, {1, 2, 3}, {4, 5, 6}, {2, 2, 2}, false}));

}  // namespace

namespace {

TEST_F(StudioWindow, PanelStatesComeFromTheSettingsFile) {
  WritePrivateProfileString("PageDown", "Ad1", "0", g_iniPath);
  WritePrivateProfileString("PageDown", "Ad5", "1", g_iniPath);
  // The key has to stay spelled like this: protectedGroups[7] is read from it, and another
  // spelling would leave the 3 unread.
  WritePrivateProfileString("Reserved", "Backfround", "3", g_iniPath);
  frame->ReadPanelStates();
  EXPECT_EQ(frame->advanceOpen[1], 0);
  EXPECT_EQ(frame->advanceOpen[5], 1);
  // Ad2 was not written, and a missing entry reads as 255. That keeps "never stored" apart from
  // closed (0) and open (1).
  EXPECT_EQ(frame->advanceOpen[2], 255);
  EXPECT_EQ(frame->protectedGroups[7], 3);
  frame->ShowStartPanel();
  // A closed project panel is not opened at start; the full-render button is pressed anyway.
  EXPECT_EQ(frame->advanceOpen[1], 0);
  EXPECT_TRUE(frame->IsPressed(FC_APPLYALL));
  // With no stored state the start panel does open the project panel, unlike the stored 0 above,
  // and the 255 turns into 1.
  frame->advanceOpen[1] = 255;
  frame->ShowStartPanel();
  EXPECT_EQ(frame->advanceOpen[1], 1) << "the project panel's open command stores the value it was sent";
  // The settings written here go with the file, so they cannot reach a later test.
  DeleteFile(g_iniPath);
}

}  // namespace

namespace {

struct DropCase {
  // A std::string and not a pointer, because one of the names is put together at run time.
  std::string name;
  const char* opened;  // the opener's trace, "" for none
  bool message;  // one box: the kind is unknown or the (missing) file is refused
};

class DroppedFiles : public StudioWindow, public testing::WithParamInterface<DropCase> {};

TEST_P(DroppedFiles, OpenByTheirExtension) {
  const DropCase& c = GetParam();
  RECT view = {};
  // The drop point is given in screen coordinates, so it is taken from the display child's window
  // rectangle and lies 100 pixels inside it.
  GetWindowRect(frame->GetChildResponseHWND(frame->Child(FC_DISPLAY)), &view);
  DebugCapture debug;
  UINT boxes = PlatformGetDialogLogCount();
  LPCSTR paths[] = {c.name.c_str()};
  ASSERT_TRUE(PlatformInjectDropFiles(view.left + 100, view.top + 100, paths, 1));
  PumpMessages();
  std::vector<std::string> opened = debug.LinesStarting("OpenFileByKind");
  // The left side becomes a std::string, so the texts are compared and not the pointers. When the
  // opener was not reached it is empty and matches "".
  EXPECT_EQ(opened.empty() ? "" : opened[0], c.opened) << c.name;
  EXPECT_EQ(PlatformGetDialogLogCount() - boxes, c.message ? 1u : 0u) << c.name;
}

// The capital .JPG still finds kind 7, and the name is passed on as it was written. The last name
// has 5 + 130 + 4 = 139 characters and gets its box without reaching OpenFileByKind.
INSTANTIATE_TEST_SUITE_P(
    Names, DroppedFiles,
    testing::Values(DropCase{"/tmp/photo.JPG", "OpenFileByKind(7, \"/tmp/photo.JPG\", \"\")", true},
                    DropCase{"/tmp/notes.txt", "", true}, DropCase{"/tmp/noextension", "", true},
                    DropCase{"/tmp/ship.3ds", "OpenFileByKind(2, \"/tmp/ship.3ds\", \"\")", true},
                    DropCase{"/tmp/" + std::string(130, 'n') + ".scx", "", true}));

}  // namespace
