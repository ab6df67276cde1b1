// The object image page: frame thumbnails from [FrameData], paging by eight, unreadable
// thumbnails, and OK with and without an image.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "imaging/image.h"
#include "platform/profile.h"
#include "scene/scene_globals.h"
#include "scene/studio_state.h"
#include "support/debug_capture.h"
#include "support/popup_steps.h"

namespace {

constexpr COLORREF kPageColour = RGB(0x36, 0x3C, 0x3C);
// The border of a thumbnail is read at its corner pixel: red marks the chosen frame, grey the
// others.
constexpr COLORREF kSelected = RGB(255, 0, 0);
constexpr COLORREF kOther = RGB(0x56, 0x55, 0x56);

// Each k gives its own green value, and the blue of 200 keeps every colour away from 0, which
// stands for a hidden slot. k may go up to 12; at 13 the green would be 260 and wrap to 4.
COLORREF FrameColour(int k) { return RGB(10, 20 * k, 200); }

// The picture has a single colour, so row order does not matter. A failed ASSERT leaves only this
// helper, and SetUp would carry on without the file.
void WritePicture(const std::filesystem::path& path, int w, int h, COLORREF colour) {
  std::vector<uint8_t> pixels;
  for (int i = 0; i < w * h; ++i)
    pixels.insert(pixels.end(), {GetRValue(colour), GetGValue(colour), GetBValue(colour)});
  imaging::Image* image = imaging::CreateImage(w, h, "RGB", pixels.data());
  ASSERT_TRUE(imaging::WriteImage(image, path.string().c_str()));
  imaging::DestroyImage(image);
}

// The tests rewrite the frame list in the settings file and change the global scene, so the
// fixture saves both before each test and puts them back afterwards.
class ObjectImagePopup : public Popups {
 protected:
  void SetUp() override {
    Popups::SetUp();
    // Read as binary, so that TearDown can write back exactly the same bytes, line ends included.
    std::ifstream in(app->path() / "q7l2.ini", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    ini_ = text.str();
    scene_ = m_oImageDesc.oSceneDesc;
    // Cleared after the copy was taken: the page must open without an image, and the old paths
    // still come back in TearDown.
    m_oImageDesc.oSceneDesc.szImagePath[0] = m_oImageDesc.oSceneDesc.szMaskPath[0] = '\0';
    std::filesystem::create_directories(app->path() / "ThumbTest");
    for (int k = 1; k <= 10; ++k)
      WritePicture(app->path() / "ThumbTest" / ("t" + std::to_string(k) + ".bmp"), 50, 50, FrameColour(k));
    WritePicture(app->path() / "ThumbTest" / "small.bmp", 30, 20, FrameColour(11));
    // The file starts like a bitmap but has no valid header, so it exists and still cannot be
    // read.
    std::ofstream(app->path() / "ThumbTest" / "broken.bmp") << "BM not a picture";
  }
  void TearDown() override {
    // The file and the scene are restored before the base class closes down, while app can still
    // be used for the path.
    std::ofstream(app->path() / "q7l2.ini", std::ios::binary) << ini_;
    m_oImageDesc.oSceneDesc = scene_;
    Popups::TearDown();
  }
  // `count` frames t1.. t<count>; `thumbnails` replaces some frame texts (1-based). Only
  // frame 1 has a model that exists.
  void UseFrames(int count, std::vector<std::pair<int, const char*>> thumbnails = {}) {
    // A null key deletes the whole section, so frames from an earlier, longer list cannot linger.
    WritePrivateProfileString("FrameData", nullptr, nullptr, g_iniPath);
    WritePrivateProfileString("FrameData", "TotalFrame", std::to_string(count).c_str(), g_iniPath);
    for (int k = 1; k <= count; ++k) {
      std::string text = ".\\ThumbTest\\t" + std::to_string(k) + ".bmp";
      for (auto [frame, other] : thumbnails)
        if (frame == k) text = other;
      WritePrivateProfileString("FrameData", ("Frame" + std::to_string(k)).c_str(), text.c_str(), g_iniPath);
      WritePrivateProfileString("FrameData", ("Model" + std::to_string(k)).c_str(),
                                k == 1 ? "system\\2d-image01.scx" : "system\\no-such-frame.scx", g_iniPath);
    }
  }
  // Gives the dialog's result: 1 when OK made an object, 0 after Escape or when OK made nothing.
  INT_PTR Open(std::vector<Step> steps) { return Run(108, ObjectImageDialogProc, std::move(steps)); }

  // What the eight thumbnails show: the centre colour of a shown one, 0 for a hidden one;
  // then whether UpBut and DownBut are usable.
  struct Shown {
    std::vector<COLORREF> centres, corners;
    bool up = false, down = false;
  };
  // Builds a step that runs later, while the page is open. It keeps only the pointer, so the Shown
  // must outlive the call to Open. The centre can be moved for pictures that do not fill their
  // slot.
  static Step Look(Shown* shown, POINT centre = {25, 25}) {
    return [=](HWND) {
      // The page is fetched when the step runs, since it does not exist yet when the step is
      // built.
      CPopupPage* page = CurrentPopupPage(kHostObjectImage);
      ASSERT_NE(page, nullptr);
      *shown = {};
      for (int k = 1; k <= 8; ++k) {
        HWND picture = page->GetChildImageHWND(page->GetChildByName(("#TP" + std::to_string(k)).c_str()));
        const bool visible = picture && IsWindowVisible(picture);
        shown->centres.push_back(visible ? PlatformGetWindowPixel(picture, centre.x, centre.y) : 0);
        shown->corners.push_back(visible ? PlatformGetWindowPixel(picture, 0, 0) : 0);
      }
      shown->up = Enabled(kHostObjectImage, "UpBut");
      shown->down = Enabled(kHostObjectImage, "DownBut");
    };
  }

  std::string ini_;
  SceneDesc scene_{};
};

TEST_F(ObjectImagePopup, NineAndTenFramesPageByEight) {
  // Nine and ten frames leave one and two thumbnails for the second page, so a wrong count of the
  // remainder shows at once.
  for (int count : {9, 10}) {
    UseFrames(count);
    Shown first, second, back;
    EXPECT_EQ(Open({Look(&first), Click(kHostObjectImage, "DownBut"), Look(&second), Click(kHostObjectImage, "UpBut"),
                    Look(&back), Key(VK_ESCAPE)}),
              0);
    for (int k = 1; k <= 8; ++k) {
      EXPECT_EQ(first.centres[k - 1], FrameColour(k)) << count << " frames, slot " << k;
      EXPECT_EQ(first.corners[k - 1], k == 1 ? kSelected : kOther) << count << " frames, slot " << k;
      // With 9 frames only slot 1 passes k <= 1 and shows frame 9; slots 2 to 8 must be hidden and
      // not keep the pictures of the first page.
      EXPECT_EQ(second.centres[k - 1], k <= count - 8 ? FrameColour(8 + k) : 0) << count << " frames, slot " << k;
      EXPECT_EQ(back.centres[k - 1], FrameColour(k));
    }
    EXPECT_EQ(second.corners[0], kOther) << "frame 1 stays the chosen one";
    EXPECT_FALSE(first.up);
    EXPECT_TRUE(first.down);
    EXPECT_TRUE(second.up);
    EXPECT_FALSE(second.down);
    EXPECT_FALSE(back.up);
    EXPECT_TRUE(back.down);
  }
  // Exactly eight frames fill one page, so neither button may be usable. A page count rounded the
  // wrong way would offer an empty second page.
  UseFrames(8);
  Shown eight;
  EXPECT_EQ(Open({Look(&eight), Key(VK_ESCAPE)}), 0);
  EXPECT_FALSE(eight.up);
  EXPECT_FALSE(eight.down);
}

TEST_F(ObjectImagePopup, AnUnreadableThumbnailEmptiesOnlyItsSlot) {
  // Three kinds of trouble in one list: slot 3 has a damaged file, slot 5 a picture smaller than
  // the slot, and slot 7 a file that does not exist.
  UseFrames(8, {{3, ".\\ThumbTest\\broken.bmp"}, {5, ".\\ThumbTest\\small.bmp"}, {7, "no-folder.bmp"}});
  DebugCapture debug;
  Shown shown, corner;
  // The picture in slot 5 is 30 x 20 and sits at the top left, so (40, 40) lies beside it and (10,
  // 10), read in the second opening, lies on it.
  EXPECT_EQ(Open({Look(&shown), Look(&corner, {40, 40}), Key(VK_ESCAPE)}), 0);
  const std::vector<COLORREF> expected = {FrameColour(1), FrameColour(2), 0, FrameColour(4),
                                          FrameColour(11), FrameColour(6), 0, FrameColour(8)};
  EXPECT_EQ(shown.centres[0], expected[0]);
  for (int k = 1; k <= 8; ++k) {
    if (k == 5) continue;  // its picture is 30 x 20: the centre lies on the page colour
    EXPECT_EQ(shown.centres[k - 1], expected[k - 1]) << "slot " << k;
  }
  EXPECT_EQ(corner.centres[4], kPageColour) << "a small thumbnail sits on the page colour";
  Shown inside;
  EXPECT_EQ(Open({Look(&inside, {10, 10}), Key(VK_ESCAPE)}), 0);
  EXPECT_EQ(inside.centres[4], FrameColour(11));
  EXPECT_EQ(debug.LinesStarting("Can't find image file").size(), 4u);  // two slots, two openings
}

TEST_F(ObjectImagePopup, OkNeedsAnImageAndOpensTheChosenFrame) {
  UseFrames(3, {{2, ".\\ThumbTest\\broken.bmp"}});
  const std::string picture = (app->path() / "ThumbTest" / "t4.bmp").string();
  // Without an image OK is greyed; pressed anyway it makes nothing.
  bool okUsable = true;
  // The command is sent straight to the dialog, past the greyed button, so the dialog itself must
  // refuse to make an object without an image.
  EXPECT_EQ(Open({[&](HWND) { okUsable = Enabled(kHostObjectImage, "ok"); },
                  [](HWND dialog) { SendMessage(dialog, WM_COMMAND, IDOK, 0); }}),
            0);
  EXPECT_FALSE(okUsable);
  // Choosing an image shows it and frees ok, the mask and its button at once.
  PlatformDialogAnswer chosen{PLATFORM_DIALOG_OPENFILE, nullptr, IDOK, picture.c_str(), 0};
  // Queued before the page opens, because the click on imamore asks for a file and takes this
  // answer.
  PlatformPushDialogAnswerEx(&chosen);
  bool usable[3] = {};
  const int modelsBefore = frame->undoIndex;
  EXPECT_EQ(Open({Click(kHostObjectImage, "#TP2"),  // empty: the choice stays frame 1
                  Click(kHostObjectImage, "imamore"),
                  [&](HWND) {
                    usable[0] = Enabled(kHostObjectImage, "ok");
                    usable[1] = Enabled(kHostObjectImage, "#mask");
                    usable[2] = Enabled(kHostObjectImage, "maskmore");
                  },
                  Click(kHostObjectImage, "ok")}),
            1);
  EXPECT_TRUE(usable[0] && usable[1] && usable[2]);
  EXPECT_STREQ(m_oImageDesc.oSceneDesc.szImagePath, picture.c_str());
  EXPECT_EQ(g_modelKind, MODEL_FLAT_IMAGE);
  // 2d-image01 is the model of frame 1, which proves that the click on the empty slot 2 did not
  // move the choice.
  EXPECT_NE(std::string(m_oImageDesc.oSceneDesc.szModelPath).find("2d-image01"), std::string::npos);
  // Making the object records an undo step, so the index must have moved.
  EXPECT_NE(frame->undoIndex, modelsBefore);
  // Reopened, the page knows the image; a frame whose model cannot be opened makes nothing.
  EXPECT_EQ(Open({[&](HWND) { okUsable = Enabled(kHostObjectImage, "ok"); }, Click(kHostObjectImage, "#TP3"),
                  Click(kHostObjectImage, "ok")}),
            0);
  EXPECT_TRUE(okUsable);
}

// A damaged or missing frame list: the page still opens, shows what it can and pages on.
TEST_F(ObjectImagePopup, BadFrameListsOpenWithEmptySlots) {
  struct Case {
    const char* total;  // null: the key is missing
    bool section;       // false: no [FrameData] at all
    bool down;
    size_t unreadable;  // thumbnails of the first page that cannot be read
    bool cut;           // the total was cut to the most the page lists
  } cases[] = {
      {nullptr, false, true, 8, false},  // 255 empty frames
      {"0", true, false, 0, false},
      {"-5", true, false, 0, false},
      {"99999999", true, true, 8, true},
  };
  for (const Case& c : cases) {
    WritePrivateProfileString("FrameData", nullptr, nullptr, g_iniPath);
    // Written only when the section should exist. A total of 0 or -5 lists no frames and tries no
    // files, while the huge one is cut and still fills the first page with eight unreadable slots.
    if (c.section) WritePrivateProfileString("FrameData", "TotalFrame", c.total, g_iniPath);
    // A new capture for each case, so that the counts below start from nothing.
    DebugCapture debug;
    Shown shown;
    // Clicking the empty first slot must do no harm: the page stays open until Escape and ends
    // with 0.
    EXPECT_EQ(Open({Look(&shown), Click(kHostObjectImage, "#TP1"), Key(VK_ESCAPE)}), 0);
    for (COLORREF centre : shown.centres) EXPECT_EQ(centre, 0u) << (c.total ? c.total : "missing");
    EXPECT_FALSE(shown.up);
    EXPECT_EQ(shown.down, c.down) << (c.total ? c.total : "missing");
    EXPECT_EQ(debug.LinesStarting("Can't find image file").size(), c.unreadable) << (c.total ? c.total : "missing");
    EXPECT_EQ(debug.LinesStarting("FrameData:").size(), c.cut ? 1u : 0u);
  }
}

TEST_F(ObjectImagePopup, TheObjectPagesCommandOpensTheFrameOverTheMainWindow) {
  UseFrames(2);
  g_modelKind = MODEL_OBJECT;
  frame->mouseMode = 0;
  // The steps are set up before the command, because SendMessage returns only when the popup has
  // closed. After Escape the model kind and the mouse mode must be as they were.
  DriveMainWindow({Key(VK_ESCAPE)});
  SendMessage(frame->GetHWND(), WM_COMMAND, 0x10000417, 0);
  EXPECT_EQ(g_modelKind, MODEL_OBJECT);
  EXPECT_EQ(frame->mouseMode, 0);
  // An image path already in the scene makes ok usable from the start, so no file question is
  // needed. Frame 1 is chosen by default and has a model that exists.
  std::snprintf(m_oImageDesc.oSceneDesc.szImagePath, sizeof m_oImageDesc.oSceneDesc.szImagePath,
                ".\\ThumbTest\\t2.bmp");
  bool okUsable = false;
  DriveMainWindow({[&](HWND) { okUsable = Enabled(kHostObjectImage, "ok"); }, Click(kHostObjectImage, "ok")});
  SendMessage(frame->GetHWND(), WM_COMMAND, 0x10000417, 0);
  EXPECT_TRUE(okUsable);
  EXPECT_EQ(g_modelKind, MODEL_FLAT_IMAGE);
  EXPECT_EQ(frame->mouseMode, 1) << "the view turns the new object";
}

}  // namespace
