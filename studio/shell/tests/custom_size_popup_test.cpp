// The custom size page: typed sizes, the linked proportions and what the host makes of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "imaging/image.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "support/popup_steps.h"

namespace {

// The page writes into the global scene, so the fixture saves it, gives each test the same 256 x
// 256 start and puts it back before the base class tears down.
class CustomSizePopup : public Popups {
 protected:
  void SetUp() override {
    Popups::SetUp();
    saved_ = m_oImageDesc.oSceneDesc;
    Reset();
  }
  void Reset() {
    SceneDesc& s = m_oImageDesc.oSceneDesc;
    s.iWidth = s.iHeight = s.iRenderWidth = s.iRenderHeight = 256;
    s.iOffsetX = s.iOffsetY = 0;
    s.szBgImagePath[0] = '\0';
    s.iBgKeepAspect = 0;
    // Pans other than zero make their scaling visible: going from a canvas of 256 to one of 200
    // turns 8 into 6.25.
    s.fCamPanX = 8.0f;
    s.fCamPanY = -4.0f;
    g_customSizeMode = 0;
  }
  void TearDown() override {
    m_oImageDesc.oSceneDesc = saved_;
    g_customSizeMode = 0;
    Popups::TearDown();
  }
  // A background picture of w x h pixels in the scene.
  void UsePicture(int w, int h, int keep) {
    // Three bytes per pixel in one flat grey; only the picture's proportions matter to the tests.
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 3, 90);
    imaging::Image* image = imaging::CreateImage(w, h, "BGR", pixels.data());
    // The scene refers to its background by path, so the picture has to exist as a file.
    ASSERT_TRUE(imaging::WriteImage(image, (app->str() + "/Background/ratio.bmp").c_str()));
    imaging::DestroyImage(image);
    std::snprintf(m_oImageDesc.oSceneDesc.szBgImagePath, sizeof m_oImageDesc.oSceneDesc.szBgImagePath,
                  ".\\Background\\ratio.bmp");
    m_oImageDesc.oSceneDesc.iBgKeepAspect = keep;
  }
  // Runs the page with the scripted steps and returns the dialog's result: the tests expect 1
  // after an accept and 0 after a cancel.
  INT_PTR Open(std::vector<Step> steps) { return Run(104, CustomSizeDialogProc, std::move(steps)); }

  static Step SelectAll() {
    // Selecting the whole text first makes the typed digits replace the old number instead of
    // joining it.
    return [](HWND) { SendMessage(GetFocus(), EM_SETSEL, 0, -1); };
  }
  // Types `text` over the width edit (or, after a Tab, the height edit).
  static std::vector<Step> Enter(const char* text, bool height) {
    std::vector<Step> steps;
    // The page opens with the focus in the width edit, so one Tab reaches the height.
    if (height) steps.push_back(Key(VK_TAB));
    steps.push_back(SelectAll());
    steps.push_back(Type(text));
    return steps;
  }
  // The two edits' texts, width first, and whether %cons is on.
  static Step Look(std::string* width, std::string* height, bool* keep) {
    // The lambda copies the pointers, not the strings, so the caller's variables must live until
    // the run has ended.
    return [=](HWND) {
      CPopupPage* page = CurrentPopupPage(kHostCustomSize);
      ASSERT_NE(page, nullptr);
      std::vector<std::pair<LONG, std::string>> texts;  // by their top: the width edit is above
      for (HWND child = GetWindow(page->GetHWND(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[16] = "", text[16] = "";
        GetClassName(child, name, sizeof name);
        if (std::string(name) != "EDIT") continue;
        GetWindowText(child, text, sizeof text);
        RECT r{};
        GetWindowRect(child, &r);
        texts.emplace_back(r.top, text);
      }
      ASSERT_EQ(texts.size(), 2u);
      // Pairs sort by their first member, the top edge, so the result doesn't depend on the order
      // in which the children were created.
      std::sort(texts.begin(), texts.end());
      *width = texts[0].second;
      *height = texts[1].second;
      int on = 0;
      page->GetChildButtonState(page->GetChildByName("%cons"), &on);
      *keep = on != 0;
    };
  }
  static std::vector<Step> Join(std::vector<std::vector<Step>> parts) {
    std::vector<Step> steps;
    for (auto& part : parts) steps.insert(steps.end(), part.begin(), part.end());
    return steps;
  }

  SceneDesc saved_{};
};

// The canvas side is the larger of the two sizes, and the offsets centre the content: 200 x 100
// gives side 200 and a vertical offset of (200 - 100) / 2 = 50. Zero is raised to 1, and 999 is
// limited to 800 for the width and 600 for the height.
TEST_F(CustomSizePopup, TypedSizesBecomeASquareCanvasAroundTheContent) {
  struct Case {
    const char* width;
    const char* height;
    int w, h, side, offsetX, offsetY;
  } cases[] = {
      {"0", "0", 1, 1, 1, 0, 0},          {"200", "100", 200, 100, 200, 0, 50},
      {"100", "250", 100, 250, 250, 75, 0}, {"400", "300", 400, 300, 400, 0, 50},
      {"999", "999", 800, 600, 800, 0, 100},
  };
  for (const Case& c : cases) {
    Reset();
    EXPECT_EQ(Open(Join({Enter(c.width, false), Enter(c.height, true), {Click(kHostCustomSize, "ok")}})), 1);
    const SceneDesc& s = m_oImageDesc.oSceneDesc;
    // A canvas of up to 256 is stored in the scene itself. A larger one sets the custom size mode
    // and goes into the g_custom globals, so the checks must read from a different place: 250 is
    // found in the scene, 400 in the globals.
    const bool fitted = c.side > 256;
    EXPECT_EQ(g_customSizeMode, fitted ? 1 : 0) << c.width;
    const int side = fitted ? g_customCanvas : s.iWidth;
    EXPECT_EQ(side, c.side) << c.width;
    EXPECT_EQ(fitted ? g_customWidth : s.iRenderWidth, c.w) << c.width;
    EXPECT_EQ(fitted ? g_customHeight : s.iRenderHeight, c.h) << c.width;
    EXPECT_EQ(fitted ? g_customOffsetX : s.iOffsetX, c.offsetX) << c.width;
    EXPECT_EQ(fitted ? g_customOffsetY : s.iOffsetY, c.offsetY) << c.width;
    EXPECT_EQ(std::string(frame->sizeCaption), std::to_string(c.w) + "X" + std::to_string(c.h));
    // The pans stay on the same spot of the canvas the scene holds.
    EXPECT_FLOAT_EQ(s.fCamPanX, 8.0f * s.iWidth / 256) << c.width;
  }
}

TEST_F(CustomSizePopup, KeepFollowsTheBackgroundPicturesRatio) {
  // The picture is twice as wide as high, so with keep on the height is half the width.
  UsePicture(200, 100, 1);
  std::string width, height;
  bool keep = false;
  // Width 500 shows height 250.
  EXPECT_EQ(Open(Join({Enter("500", false), {Look(&width, &height, &keep), Key(VK_ESCAPE)}})), 0);
  EXPECT_EQ(width, "500");
  EXPECT_EQ(height, "250");
  EXPECT_TRUE(keep);
  EXPECT_EQ(m_oImageDesc.oSceneDesc.iRenderWidth, 256) << "cancel changes nothing";
  // Height 500 would need width 1000: the proportions are freed and the width is 800.
  EXPECT_EQ(Open(Join({Enter("500", true), {Look(&width, &height, &keep), Key(VK_ESCAPE)}})), 0);
  EXPECT_EQ(width, "800");
  EXPECT_EQ(height, "500");
  EXPECT_FALSE(keep);
  // The cancel left the scene's size alone, yet the freed proportions are remembered in this
  // global.
  EXPECT_EQ(g_customSizeKeep, 0);
  // OK with keep takes the height from the same ratio.
  EXPECT_EQ(Open(Join({Enter("180", false), {Click(kHostCustomSize, "ok")}})), 1);
  EXPECT_EQ(m_oImageDesc.oSceneDesc.iRenderWidth, 180);
  EXPECT_EQ(m_oImageDesc.oSceneDesc.iRenderHeight, 90);
  // Opening takes keep from the scene again, so the link freed in the cancelled run before doesn't
  // carry over.
  EXPECT_EQ(g_customSizeKeep, 1);
}

// With the ratio at one, linking makes both sizes equal. In the second case the free width of 700
// would need a height above the limit of 600, so both end at 600. In the last case the height has
// already followed to 300 when the click releases the link.
TEST_F(CustomSizePopup, WithoutAPictureTheRatioIsOneAndConsLinksTheHeight) {
  struct Case {
    int keepAtOpen;
    const char* typed;
    bool clickCons;
    const char* width;
    const char* height;
    bool keep;
  } cases[] = {
      {1, "120", false, "120", "120", true},  {0, "700", true, "600", "600", true},
      {0, "300", true, "300", "300", true},   {1, "300", true, "300", "300", false},
  };
  for (const Case& c : cases) {
    m_oImageDesc.oSceneDesc.iBgKeepAspect = c.keepAtOpen;
    std::string width, height;
    // Starts as the opposite of the expected value, so a look that never ran can't pass.
    bool keep = !c.keep;
    std::vector<Step> steps = Enter(c.typed, false);
    if (c.clickCons) steps.push_back(Click(kHostCustomSize, "%cons"));
    steps.push_back(Look(&width, &height, &keep));
    steps.push_back(Key(VK_ESCAPE));
    EXPECT_EQ(Open(steps), 0);
    EXPECT_EQ(width, c.width) << c.typed << " " << c.clickCons;
    EXPECT_EQ(height, c.height) << c.typed << " " << c.clickCons;
    EXPECT_EQ(keep, c.keep) << c.typed << " " << c.clickCons;
    EXPECT_EQ(g_customSizeKeep, c.keep ? 1 : 0);
  }
}

TEST_F(CustomSizePopup, EnterInEitherEditAcceptsOnce) {
  EXPECT_EQ(Open(Join({Enter("120", false), {Key(VK_RETURN)}})), 1);
  EXPECT_EQ(m_oImageDesc.oSceneDesc.iRenderWidth, 120);
  EXPECT_EQ(m_oImageDesc.oSceneDesc.iRenderHeight, 256);
  // Only the height is typed this time; the width of 120 must come from the scene the first run
  // changed.
  EXPECT_EQ(Open(Join({Enter("64", true), {Key(VK_RETURN)}})), 1);
  EXPECT_EQ(m_oImageDesc.oSceneDesc.iRenderWidth, 120);
  EXPECT_EQ(m_oImageDesc.oSceneDesc.iRenderHeight, 64);
  // Opened again, the page shows the size now in the scene.
  std::string width, height;
  bool keep = true;
  EXPECT_EQ(Open({Look(&width, &height, &keep), Click(kHostCustomSize, "cancel")}), 0);
  EXPECT_EQ(width, "120");
  EXPECT_EQ(height, "64");
  EXPECT_FALSE(keep);
}

TEST_F(CustomSizePopup, TheMoreButtonOpensItAndOnlyOkReleasesTheCrop) {
  frame->Press(FC_CROP, 1);
  frame->ClickOwn(FC_MORE);  // headless and unanswered: a cancel
  EXPECT_TRUE(frame->IsPressed(FC_CROP));
  EXPECT_EQ(m_oImageDesc.oSceneDesc.iRenderWidth, 256);
  // The steps are queued before the click, because the click runs the popup to its end before it
  // returns.
  DriveMainWindow(Join({Enter("128", false), {Click(kHostCustomSize, "ok")}}));
  frame->ClickOwn(FC_MORE);
  EXPECT_FALSE(frame->IsPressed(FC_CROP));
  EXPECT_EQ(m_oImageDesc.oSceneDesc.iRenderWidth, 128);
  EXPECT_EQ(m_oImageDesc.oSceneDesc.iRenderHeight, 256);
  // A content 128 wide is centred in the 256 canvas: (256 - 128) / 2 = 64.
  EXPECT_EQ(m_oImageDesc.oSceneDesc.iOffsetX, 64);
}

}  // namespace
