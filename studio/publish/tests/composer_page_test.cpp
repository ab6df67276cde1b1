// The composer dialog with its page on the real skin, under the headless platform: adding,
// selecting, editing, moving and removing clips, and playing the composition.
#include "publish/composer_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imaging/image.h"
#include "platform/dialogs.h"
#include "platform/resources.h"
#include "platform/testing.h"
#include "publish/composer_playback.h"
#include "publish/composer_table.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"
#include "testsupport/gif_samples.h"
#include "testsupport/headless_session.h"
#include "testsupport/temp_dir.h"

namespace {

using gifsamples::SampleFrame;
using P = CComposerPage;

// Frames of one colour each: palette index i is red i * 16, so a shown frame tells its number.
std::string NumberedGif(int first, int count, int side, int delay) {
  std::vector<uint32_t> palette;
  for (int i = 0; i < 16; ++i) palette.push_back(uint32_t(i * 16) << 16);
  std::vector<SampleFrame> frames;
  for (int i = 0; i < count; ++i) {
    SampleFrame f;
    f.width = f.height = side;
    // The palette has 16 entries, so first + count must not exceed 16.
    f.indices.assign(static_cast<size_t>(side * side), uint8_t(first + i));
    f.delay = delay;
    frames.push_back(f);
  }
  return gifsamples::MakeGif(side, side, palette, frames);
}

std::vector<int> g_shown;
// Holds the page's own show callback while a test has a recorder in its place, so that the
// recorder can still pass frames on to the page.
void (*g_pageShow)(imaging::Image*) = nullptr;
// The number of shown frames at which RecordAndShow clicks Pause; 0 means no pause. It is compared
// with the size of g_shown, so a test clears that list before each Play.
int g_pauseAt = 0;

// Reads one pixel, which is enough for a frame of one colour, and rounds its red to the nearest
// step of 16: red 80 gives (80 + 8) / 16 = 5. The page shows the frame before any Pause click, so
// the paused frame has already been seen. The click is made from inside the callback because the
// composition runs within the Play click.
void RecordAndShow(imaging::Image* frame) {
  unsigned char rgb[3] = {};
  imaging::ExportPixels(frame, 0, 0, 1, 1, "RGB", rgb);
  g_shown.push_back((rgb[0] + 8) / 16);
  g_pageShow(frame);
  if (g_pauseAt && static_cast<int>(g_shown.size()) == g_pauseAt) g_pComposerPage->ChildClick(g_pComposerPage->Id(P::kPause), "");
}

class ComposerPageTest : public testing::Test {
 protected:
  // The old folder and app folder are saved before they are replaced, and the resource library is
  // loaded before the dialog is created on it. The dialog log and the recorder are cleared last,
  // so a test counts only what it causes itself.
  void SetUp() override {
    testsupport::UseHeadlessSession();
    g_resLibrary.Load(LUMORA_APP_DIR "/Q7LStudioRes.so");
    char old[4096] = {};
    GetCurrentDirectory(sizeof old, old);
    old_ = old;
    oldApp_ = g_appFolder;
    std::snprintf(g_appFolder, sizeof g_appFolder, "%s", LUMORA_APP_DIR);
    SetCurrentDirectory(LUMORA_APP_DIR);
    // A clip left in the scene record: the dialog still starts empty.
    ComposerTable().iClipCount = 3;
    static const DIALOG_TEMPLATE kTemplate = {WS_POPUP | WS_VISIBLE, 0, 0, 0, 320, 240, "Composer", nullptr, 0, 0,
                                              nullptr};
    dialog_ = CreateDialogIndirectParam(nullptr, &kTemplate, nullptr, ComposerDialogProc, 0);
    ASSERT_TRUE(dialog_);
    // Creating the dialog sets the global page pointer, so it can be read only after that call.
    page_ = g_pComposerPage;
    ASSERT_NE(page_, nullptr);
    PlatformClearDialogLog();
    g_shown.clear();
    g_pauseAt = 0;
  }
  void TearDown() override {
    // A test may have destroyed the dialog already, hence the IsWindow check.
    if (IsWindow(dialog_)) DestroyWindow(dialog_);
    while (ComposerTable().iClipCount > 0) RemoveComposerClip(0);
    SetCurrentDirectory(old_.c_str());
    std::snprintf(g_appFolder, sizeof g_appFolder, "%s", oldApp_.c_str());
    // Other tests of this program run without the resource library.
    g_resLibrary.~CResourceLibrary();
  }
  std::string Clip(const std::string& name, int first, int count, int side = 4, int delay = 7) {
    return dir_.write(name, NumberedGif(first, count, side, delay)).string();
  }
  bool Enabled(int row) { return page_->Enabled(row); }
  // A click as the user makes it: only on an enabled child, pressed and released.
  void Click(int row) {
    // A failed ASSERT here leaves only Click, not the calling test: the test is marked as failed
    // but runs on without the click.
    ASSERT_TRUE(Enabled(row)) << page_->RowName(row);
    HWND hit = page_->GetChildResponseHWND(page_->Id(row));
    RECT r{};
    GetWindowRect(hit, &r);
    // The cursor is moved to the middle of the child as well, because the coordinates in the
    // messages do not change what GetCursorPos returns.
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessage(hit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessage(hit, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  }
  void SelectLine(int line) {
    SendMessage(page_->clipList(), LB_SETCURSEL, line, 0);
    SendMessage(page_->GetHWND(), WM_COMMAND, MAKEWPARAM(0, LBN_SELCHANGE), reinterpret_cast<LPARAM>(page_->clipList()));
  }
  std::string Line(int line) {
    char text[256] = {};
    SendMessage(page_->clipList(), LB_GETTEXT, line, reinterpret_cast<LPARAM>(text));
    return text;
  }
  std::string Text(P::Edit which) {
    char text[32] = {};
    GetWindowText(page_->edit(which), text, sizeof text);
    return text;
  }
  // Types into an edit and presses Enter; the commit arrives as a posted message.
  void Type(P::Edit which, const char* text) {
    SetWindowText(page_->edit(which), text);
    SendMessage(page_->edit(which), WM_CHAR, '\r', 0);
    // Emptying the queue here completes the commit, so the caller can check the table and the edit
    // text straight away.
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }

  testsupport::TempDir dir_;
  std::string old_, oldApp_;
  HWND dialog_ = nullptr;
  CComposerPage* page_ = nullptr;
};

TEST_F(ComposerPageTest, OpensEmptyWithEveryChildAndOnlyAddArmed) {
  for (int row = 0; row < P::kRows; ++row) EXPECT_GE(page_->Id(row), 0) << page_->RowName(row);
  EXPECT_EQ(ComposerTable().iClipCount, 0);
  EXPECT_EQ(page_->clipCount(), 0);
  EXPECT_TRUE(Enabled(P::kAdd));
  for (int row : {P::kRemove, P::kRemall, P::kMoveUp, P::kMoveDown, P::kSaveRe, P::kPlay, P::kPause, P::kStop,
                  P::kBack, P::kNext, P::kSel, P::kAll, P::kCut, P::kDiss, P::kCpSF1, P::kCpSF2, P::kDisLen1})
    EXPECT_FALSE(Enabled(row)) << page_->RowName(row);
  for (int e = 0; e < P::kEdits; ++e) EXPECT_FALSE(IsWindowEnabled(page_->edit(static_cast<P::Edit>(e))));
  RECT r{};
  GetClientRect(page_->GetHWND(), &r);
  EXPECT_EQ(r.right, 560);
  EXPECT_EQ(r.bottom, 332);
}

TEST_F(ComposerPageTest, TheFirstClipFixesThePictureSizeAndFillsTheTable) {
  ASSERT_EQ(page_->AddClip(Clip("one.gif", 1, 5).c_str()), 1);
  const ComposerDesc& table = ComposerTable();
  ASSERT_EQ(table.iClipCount, 1);
  EXPECT_EQ(table.iClipFrames[0], 5);
  // A range packs its last frame into the high word and its first into the low word, both counted
  // from 1, so 5 << 16 | 1 covers frames 1 to 5.
  EXPECT_EQ(table.iClipRange[0], 5 << 16 | 1);
  EXPECT_EQ(table.iTransKind[0], 2);
  // Delays are stored in hundredths of a second, which is why 7 appears as "0.07" in the edit
  // below. The new transition's 100 is one second.
  EXPECT_EQ(table.iClipDelay[0], 7);
  EXPECT_EQ(table.iTransDelay[0], 100);
  EXPECT_EQ(Line(0), "Clip 1 : one.gif ");
  EXPECT_EQ(page_->GetSelection(1), 1);
  EXPECT_EQ(Text(P::kStartEdit), "1");
  EXPECT_EQ(Text(P::kEndEdit), "5");
  EXPECT_EQ(Text(P::kClipDelayEdit), "0.07");
  EXPECT_EQ(page_->totalFrames(), 5);
  EXPECT_EQ(page_->previewSize().cx, 4);
  for (int row : {P::kRemove, P::kRemall, P::kSaveRe, P::kPlay, P::kSel, P::kAll, P::kCpSF1}) EXPECT_TRUE(Enabled(row));
  EXPECT_FALSE(Enabled(P::kMoveUp));
  EXPECT_FALSE(Enabled(P::kMoveDown));

  // The first clip fixed the size at 4 x 4, so this 6 x 6 one is refused. The refusal must leave
  // the table, the page's count and the list in step.
  EXPECT_EQ(page_->AddClip(Clip("big.gif", 1, 3, 6).c_str()), 0);
  EXPECT_EQ(PlatformGetDialogLogCount(), 1u) << "a clip of another size is refused with a message";
  EXPECT_EQ(table.iClipCount, 1);
  EXPECT_EQ(page_->clipCount(), 1);
  EXPECT_EQ(SendMessage(page_->clipList(), LB_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(page_->AddClip((dir_ / "missing.gif").string().c_str()), 0);
  EXPECT_EQ(table.iClipCount, 1);
}

TEST_F(ComposerPageTest, MoveButtonsFollowThePositionAndAClipTakesItsDelayAlong) {
  // The three delays differ, so after a move each value tells which clip it came with.
  page_->AddClip(Clip("a.gif", 1, 2, 4, 3).c_str());
  page_->AddClip(Clip("b.gif", 3, 2, 4, 5).c_str());
  page_->AddClip(Clip("c.gif", 5, 2, 4, 9).c_str());
  ASSERT_EQ(SendMessage(page_->clipList(), LB_GETCOUNT, 0, 0), 5);
  EXPECT_EQ(Line(1), "Transition1. Clip 1 > Clip 2 ");
  EXPECT_EQ(Line(4), "Clip 3 : c.gif ");
  struct Case {
    int line;
    bool up, down;
  };
  // The first clip can only go down, the last only up, the middle one both ways, and a transition
  // line cannot move at all.
  for (Case c : {Case{0, false, true}, Case{2, true, true}, Case{4, true, false}, Case{1, false, false}}) {
    SelectLine(c.line);
    EXPECT_EQ(Enabled(P::kMoveUp), c.up) << c.line;
    EXPECT_EQ(Enabled(P::kMoveDown), c.down) << c.line;
  }
  SelectLine(2);
  // Clip 2 changes places with clip 1, so delays 3, 5 become 5, 3. The moved clip is now first,
  // which is why Move Up ends disabled.
  Click(P::kMoveUp);
  const ComposerDesc& table = ComposerTable();
  EXPECT_STREQ(ComposerClipPath(0), (dir_ / "b.gif").string().c_str());
  EXPECT_EQ(table.iClipDelay[0], 5);
  EXPECT_EQ(table.iClipDelay[1], 3);
  EXPECT_EQ(page_->GetSelection(1), 1) << "the selection follows the clip";
  EXPECT_EQ(Line(0), "Clip 1 : b.gif  ");
  EXPECT_EQ(Line(2), "Clip 2 : a.gif  ");
  EXPECT_FALSE(Enabled(P::kMoveUp));
}

TEST_F(ComposerPageTest, ADissolveBetweenTenAndSixFramesIsLimitedToSix) {
  page_->AddClip(Clip("ten.gif", 0, 10).c_str());
  page_->AddClip(Clip("six.gif", 0, 6).c_str());
  SelectLine(1);
  // GetSelection(2) gives the selected transition and GetSelection(1) the selected clip, both
  // counted from 1. The kind that is not selected gives -1.
  EXPECT_EQ(page_->GetSelection(2), 1);
  EXPECT_EQ(page_->GetSelection(1), -1);
  EXPECT_EQ(page_->range(P::kDissolveEdit).max, 6);
  EXPECT_TRUE(Enabled(P::kCut));
  EXPECT_TRUE(Enabled(P::kDiss));
  EXPECT_FALSE(Enabled(P::kRemove));
  Click(P::kDiss);
  EXPECT_EQ(ComposerTable().iTransKind[0], 1);
  Type(P::kDissolveEdit, "9");
  EXPECT_EQ(Text(P::kDissolveEdit), "6");
  EXPECT_EQ(ComposerTable().iDissolveLen[0], 6);
  // A dissolve overlaps the end of one clip with the start of the next, so its length is taken off
  // once: 10 + 6 - 6 = 10.
  EXPECT_EQ(page_->totalFrames(), 10);
  Click(P::kCut);
  EXPECT_EQ(ComposerTable().iTransKind[0], 2);
  EXPECT_EQ(page_->totalFrames(), 16) << "a cut takes no frames";
}

TEST_F(ComposerPageTest, StartAndEndEditsClampAndAStartAboveTheEndRaisesIt) {
  page_->AddClip(Clip("a.gif", 0, 8).c_str());
  const ComposerDesc& table = ComposerTable();
  Type(P::kEndEdit, "5");
  EXPECT_EQ(table.iClipRange[0], 5 << 16 | 1);
  Type(P::kStartEdit, "0");
  EXPECT_EQ(Text(P::kStartEdit), "1") << "0 gives the minimum";
  // The end stands at 5, so a start of 7 pulls it up to 7 and leaves a range of one frame.
  Type(P::kStartEdit, "7");
  EXPECT_EQ(table.iClipRange[0], 7 << 16 | 7);
  EXPECT_EQ(Text(P::kEndEdit), "7");
  // 99 is cut to the file's 8 frames, and the range 7 to 8 then counts 8 - 7 + 1 = 2 frames.
  Type(P::kEndEdit, "99");
  EXPECT_EQ(Text(P::kEndEdit), "8");
  EXPECT_EQ(table.iClipRange[0], 8 << 16 | 7);
  EXPECT_EQ(page_->totalFrames(), 2);
  // This button lowers the start by one, from 7 to 6; the mask keeps only the low word, where the
  // start is stored.
  Click(P::kCpSF2);
  EXPECT_EQ(table.iClipRange[0] & 0xffff, 6);
}

TEST_F(ComposerPageTest, DelaysAreTypedInSeconds) {
  page_->AddClip(Clip("a.gif", 0, 3).c_str());
  page_->AddClip(Clip("b.gif", 0, 3).c_str());
  SelectLine(0);
  struct Case {
    const char* typed;
    const char* shown;
    int stored;
  };
  // Typed seconds become hundredths: "1.25" gives 125, and an empty edit counts as 0. "0012" is 12
  // seconds, above the limit, so it is stored as 1000 and its text is checked separately.
  for (Case c : {Case{".5", "0.5", 50}, Case{"0012", "12", 1000}, Case{"", "0", 0}, Case{"1.25", "1.25", 125}}) {
    Type(P::kClipDelayEdit, c.typed);
    EXPECT_EQ(ComposerTable().iClipDelay[0], c.stored) << c.typed;
    if (c.stored != 1000) EXPECT_EQ(Text(P::kClipDelayEdit), c.shown) << c.typed;
    else EXPECT_EQ(Text(P::kClipDelayEdit), "10.00") << "clamped to 10 s";
  }
  SelectLine(1);
  Type(P::kTransDelayEdit, ".0");
  EXPECT_EQ(Text(P::kTransDelayEdit), "0.1") << "a transition shows each frame at least 0.1 s";
  EXPECT_EQ(ComposerTable().iTransDelay[0], 10);
  // One click adds a tenth of a second, so the stored delay goes from 10 to 20.
  Click(P::kTDelay1);
  EXPECT_EQ(ComposerTable().iTransDelay[0], 20);
  EXPECT_EQ(Text(P::kTransDelayEdit), "0.2");
}

TEST_F(ComposerPageTest, RemovingTheLastClipResetsThePageAndRemoveAllEmptiesTheTable) {
  page_->AddClip(Clip("a.gif", 0, 3).c_str());
  page_->AddClip(Clip("b.gif", 0, 4).c_str());
  page_->AddClip(Clip("c.gif", 0, 5).c_str());
  SelectLine(2);
  Click(P::kRemove);
  EXPECT_EQ(ComposerTable().iClipCount, 2);
  EXPECT_STREQ(ComposerClipPath(1), (dir_ / "c.gif").string().c_str());
  EXPECT_EQ(Line(2), "Clip 2 : c.gif ");
  EXPECT_EQ(page_->GetSelection(1), 2);
  EXPECT_EQ(page_->totalFrames(), 8);
  // No line is selected between these clicks: after a removal the page itself must select a
  // remaining clip, or Remove would be disabled and Click would fail.
  Click(P::kRemove);
  Click(P::kRemove);
  EXPECT_EQ(ComposerTable().iClipCount, 0);
  EXPECT_EQ(page_->clipCount(), 0);
  EXPECT_FALSE(IsWindowVisible(page_->GetChildImageHWND(page_->Id(P::kPrevView))));
  for (int row : {P::kRemove, P::kRemall, P::kPlay, P::kSaveRe, P::kAll}) EXPECT_FALSE(Enabled(row));

  // The files from the start of the test are still in the folder, so adding them again also shows
  // that a page emptied clip by clip takes new clips.
  for (const char* name : {"a.gif", "b.gif", "c.gif"}) page_->AddClip((dir_ / name).string().c_str());
  SelectLine(4);
  Click(P::kRemall);
  EXPECT_EQ(ComposerTable().iClipCount, 0) << "every clip goes, whichever was selected";
  EXPECT_EQ(SendMessage(page_->clipList(), LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(page_->totalFrames(), 0);
}

TEST_F(ComposerPageTest, AddIsDisabledWhenTheTableIsFull) {
  const std::string path = Clip("one.gif", 1, 1);
  for (int i = 0; i < ComposerDesc::kMaxClips; ++i) ASSERT_EQ(page_->AddClip(path.c_str()), 1) << i;
  EXPECT_FALSE(Enabled(P::kAdd));
  // This call goes past the disabled button, so AddClip has to refuse a full table by itself.
  EXPECT_EQ(page_->AddClip(path.c_str()), 0);
  EXPECT_EQ(ComposerTable().iClipCount, ComposerDesc::kMaxClips);
  SelectLine(0);
  Click(P::kRemove);
  EXPECT_TRUE(Enabled(P::kAdd));
}

TEST_F(ComposerPageTest, PlayAfterPauseRecomposesAndShowsOnlyFromThePausedFrame) {
  // The page's callback is saved before the recorder replaces it; in the other order RecordAndShow
  // would call itself without end.
  g_pageShow = g_composerView.show;
  g_composerView.show = RecordAndShow;
  page_->AddClip(Clip("a.gif", 1, 3, 4, 1).c_str());
  page_->AddClip(Clip("b.gif", 4, 3, 4, 1).c_str());
  // Adding clips may already have shown frames, and these must not count towards the pause.
  g_shown.clear();
  g_pauseAt = 2;
  Click(P::kPlay);
  EXPECT_EQ(g_shown, (std::vector<int>{1, 2}));
  EXPECT_TRUE(Enabled(P::kPlay));
  // Left at 2, the pause would stop the second Play as well.
  g_pauseAt = 0;
  g_shown.clear();
  Click(P::kPlay);
  EXPECT_EQ(g_shown, (std::vector<int>{2, 3, 4, 5, 6})) << "frames before the paused one pass unseen";
  g_shown.clear();
  Click(P::kPlay);
  EXPECT_EQ(g_shown, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  // A composition that has played to its end stands at frame 1 again, so Next shows frame 2 and
  // Back returns to 1.
  Click(P::kNext);
  EXPECT_EQ(g_shown.back(), 2);
  Click(P::kBack);
  EXPECT_EQ(g_shown.back(), 1);
}

std::vector<std::string> g_previewShots;
std::string g_shotFolder;

// Keeps what the preview shows at the first and the fourth frame of a composition.
void ShootPreview(imaging::Image* frame) {
  // The frame is recorded and shown first, so the list's size is this frame's number and the
  // preview already holds its picture.
  RecordAndShow(frame);
  if (g_shown.size() != 1 && g_shown.size() != 4) return;
  const std::string path = g_shotFolder + "/preview" + std::to_string(g_shown.size()) + ".png";
  HWND preview = g_pComposerPage->GetChildImageHWND(g_pComposerPage->Id(P::kPrevView));
  if (PlatformWriteWindowPng(preview, TRUE, path.c_str())) g_previewShots.push_back(path);
}

TEST_F(ComposerPageTest, TwoClipsWithADissolvePlayInThePreviewAndSaveAsOneGif) {
  for (const std::string& clip : {Clip("a.gif", 1, 4, 8, 7), Clip("b.gif", 8, 4, 8, 7)}) {
    // The answer is queued before the click because the file dialog opens, and takes its answer,
    // while the click is being handled.
    const PlatformDialogAnswer open = {PLATFORM_DIALOG_OPENFILE, nullptr, IDOK, clip.c_str(), 0};
    PlatformPushDialogAnswerEx(&open);
    Click(P::kAdd);
  }
  ASSERT_EQ(ComposerTable().iClipCount, 2);
  SelectLine(1);
  Click(P::kDiss);
  Type(P::kDissolveEdit, "2");
  // 4 + 4 - 2 = 6 frames. The dissolve mixes a's frames 3 and 4 with b's 8 and 9: red 48 + (128 -
  // 48) / 3 is about 75 and reads as 5, and 64 + (144 - 64) * 2 / 3 is about 117 and reads as 7.
  EXPECT_EQ(page_->totalFrames(), 6);

  g_pageShow = g_composerView.show;
  g_composerView.show = ShootPreview;
  g_shotFolder = dir_.str();
  g_previewShots.clear();
  g_shown.clear();
  Click(P::kPlay);
  // Red 16 a step: the dissolve takes a third of 8 into 3, then two thirds of 9 into 4.
  EXPECT_EQ(g_shown, (std::vector<int>{1, 2, 5, 7, 10, 11}));
  ASSERT_EQ(g_previewShots.size(), 2u);
  EXPECT_NE(dir_.read("preview1.png"), dir_.read("preview4.png")) << "the preview shows the composition playing";

  const std::string result = (dir_ / "result.gif").string();
  const PlatformDialogAnswer save = {PLATFORM_DIALOG_SAVEFILE, nullptr, IDOK, result.c_str(), 0};
  PlatformPushDialogAnswerEx(&save);
  Click(P::kSaveRe);
  // ImageMagick's identify prints each frame's delay in hundredths, so it must be installed where
  // the test runs. The two dissolve frames carry the transition's delay of 100, the plain frames
  // on both sides their clip's 7.
  FILE* identify = popen(("identify -format '%T ' '" + result + "'").c_str(), "r");
  ASSERT_NE(identify, nullptr);
  char delays[256] = {};
  const size_t read = std::fread(delays, 1, sizeof delays - 1, identify);
  pclose(identify);
  EXPECT_EQ(std::string(delays, read), "7 7 100 100 7 7 ");
}

TEST_F(ComposerPageTest, CloseEmptiesTheTableAndEndsTheDialog) {
  page_->AddClip(Clip("a.gif", 0, 3).c_str());
  Click(P::kClose2);
  EXPECT_EQ(ComposerTable().iClipCount, 0);
  // The dialog is modeless here, so the test destroys the window itself. That must clear both the
  // page pointer and the show callback, or later playback would call into a page that is gone.
  DestroyWindow(dialog_);
  EXPECT_EQ(g_pComposerPage, nullptr);
  EXPECT_EQ(g_composerView.show, nullptr);
}

}  // namespace
