// Lookup, geometry, state, picture and tooltip operations of the child API, and the results
// they give for indices outside the skin.
#include <platform/codepage.h>
#include <platform/controls.h>

#include "child_test_base.h"

namespace {

using namespace child_test;

class ChildApi : public ChildTest {};

TEST_F(ChildApi, GetChildByNameIgnoresCaseOfSingleByteCharactersOnly) {
  ChildContent content;
  std::vector<Child> children = AllKinds();
  children.push_back({"#Display", {0, 60, 4, 4}, {0, 60, 4, 4}, -1, 0, 0});
  children.push_back({"#display", {0, 70, 4, 4}, {0, 70, 4, 4}, -1, 0, 0});
  children.push_back({"#\x83\x61x", {0, 80, 4, 4}, {0, 80, 4, 4}, -1, 0, 0});
  Load(content, children);
  ASSERT_TRUE(PlatformSetActiveCodePage(932));
  struct Case {
    const char* name;
    int index;
  } cases[] = {
      {"#DISPLAY", kCount},       // the lower index of two equal names
      {"ok", kOk},
      {"%TOG", kToggle},
      {"#\x83\x61X", kCount + 2},  // the ASCII letter after the pair folds
      {"#\x83\x41x", -1},          // a trail byte is not a letter
      {"#Displa", -1},
      {"", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(content.GetChildByName(c.name), c.index) << c.name;
  PlatformSetActiveCodePage(1252);
  // In a single-byte code page the same bytes are two letters.
  EXPECT_EQ(content.GetChildByName("#\x83\x41x"), kCount + 2);
  content.Close();
  EXPECT_EQ(content.GetChildByName("ok"), -1);
}

TEST_F(ChildApi, LookupAndGeometry) {
  ChildContent content;
  std::vector<Child> children = AllKinds();
  children.push_back({"#r", {10, 20, 30, 5}, {10, 20, 30, 5}, -1, 0, 0});
  Load(content, children);
  RECT rect{};
  ASSERT_EQ(content.GetChildRect(kCount, &rect), 1);
  EXPECT_EQ(std::vector<LONG>({rect.left, rect.top, rect.right, rect.bottom}), std::vector<LONG>({10, 20, 39, 24}));
  EXPECT_EQ(content.GetChildRect(kCount, nullptr), 0);
  EXPECT_EQ(content.GetChildRect(kData, &rect), 0);
  ASSERT_EQ(content.GetChildWindowRect(kFace, &rect), 1);
  EXPECT_EQ(rect.left, 140);
  EXPECT_EQ(content.GetChildResponse(kRadioAState), kRadioA);
  EXPECT_EQ(content.GetChildResponse(kToggle), kToggle);
  EXPECT_EQ(content.GetChildResponseHWND(kOkState), nullptr);
  EXPECT_NE(content.GetChildImageHWND(kOkState), nullptr);
  EXPECT_EQ(content.GetChildImageHWND(kData), nullptr);
  EXPECT_EQ(content.Zorder(kOk), 1);
}

TEST_F(ChildApi, IndicesOutsideTheSkinDoNothing) {
  ChildContent content;
  Load(content);
  int value = 0;
  RECT rect{};
  char text[] = "tip";
  for (int index : {-1, int(kCount), 1000}) {
    const int results[] = {
        content.GetChildResponse(index),      content.GetChildRect(index, &rect),
        content.GetChildWindowRect(index, &rect), content.Zorder(index),
        content.SetChildFace(index, 1),       content.SetChildSecondState(index, 1),
        content.RefreshChild(index),          content.PictureChild(index, 1),
        content.InvalidateChild(index),       content.CreateCustomImage(index),
        content.GetChildButtonState(index, &value), content.SetChildButtonState(index, 1),
        content.EnableChild(index, 0),        content.ClickChild(index, 1),
        content.EnterChild(index, 1),         content.GetChildScrollValue(index, &value),
        content.SetChildScrollValue(index, 1), content.SetChildToolTips(index, text),
        content.DelChildToolTips(index),
    };
    for (int result : results) EXPECT_EQ(result, 0) << index;
    EXPECT_EQ(content.GetChildResponseHWND(index), nullptr);
    EXPECT_EQ(content.GetChildImageHWND(index), nullptr);
  }
  EXPECT_EQ(content.SetSoundFile(0, "a.wav"), 0);
  EXPECT_EQ(content.SetChildSoundFile(kOk, "a.wav"), 0);
  EXPECT_EQ(content.SetChildSoundIndex(kOk, "a.wav"), 0);
  content.Close();
  EXPECT_EQ(content.SetChildFace(kOk, 0), 0);
}

TEST_F(ChildApi, EnableChildAlwaysAnswersZero) {
  ChildContent content;
  Load(content);
  EXPECT_EQ(content.EnableChild(kOk, 0), 0);
  EXPECT_FALSE(IsWindowEnabled(content.Child(kOk).hitWnd));
  ClickAt(At(content, kOk));
  EXPECT_FALSE(content.Logged("Click 0"));
  EXPECT_EQ(content.EnableChild(kOk, 1), 0);
  EXPECT_TRUE(IsWindowEnabled(content.Child(kOk).hitWnd));
}

TEST_F(ChildApi, PicturesShowHideAndCustomImages) {
  ChildContent content;
  std::vector<Child> children = AllKinds();
  children.push_back({"#custom", {60, 60, 10, 10}, {60, 60, 10, 10}, -1, 0, 0});
  Load(content, children);
  EXPECT_EQ(content.PictureChild(kFace, 0), 1);
  EXPECT_EQ(Look(content, kFace), CLR_INVALID);
  EXPECT_EQ(content.PictureChild(kFace, 1), 1);
  EXPECT_EQ(Look(content, kFace), CellOf(content, kFace, 0));
  EXPECT_EQ(content.PictureChild(kData, 1), 0);
  EXPECT_EQ(content.InvalidateChild(kData), 1);
  EXPECT_EQ(content.CreateCustomImage(kFace), 0);  // it already has a picture
  EXPECT_EQ(content.CreateCustomImage(kToggle), 0);
  ASSERT_EQ(content.CreateCustomImage(kCount), 1);
  HWND custom = content.GetChildImageHWND(kCount);
  ASSERT_NE(custom, nullptr);
  EXPECT_TRUE(IsWindowVisible(custom));
  // The subclass draws a custom picture itself: hidden and shown again, it is painted anew.
  content.PictureChild(kCount, 0);
  content.paints.clear();
  content.PictureChild(kCount, 1);
  Pump();
  EXPECT_GE(content.paints[kCount], 1);
  // The hit window stays above the custom picture and still takes clicks.
  ClickAt(At(content, kCount));
  EXPECT_TRUE(content.Logged("Click 18"));
}

TEST_F(ChildApi, TooltipsAreAddedReplacedAndRemoved) {
  ChildContent content;
  Load(content);
  char first[] = "First tip";
  char second[] = "Second tip";
  EXPECT_EQ(content.SetChildToolTips(kData, first), 0);
  EXPECT_EQ(content.Tooltip(), nullptr);
  ASSERT_EQ(content.SetChildToolTips(kOk, first), 1);
  HWND tooltip = content.Tooltip();
  ASSERT_NE(tooltip, nullptr);
  char cls[64] = {};
  GetClassName(tooltip, cls, sizeof(cls));
  EXPECT_STREQ(cls, TOOLTIPS_CLASS);
  EXPECT_EQ(SendMessage(tooltip, TTM_GETTOOLCOUNT, 0, 0), 1);
  TOOLINFO tool{};
  tool.cbSize = sizeof(tool);
  tool.hwnd = content.GetHWND();
  tool.uId = reinterpret_cast<UINT_PTR>(content.Child(kOk).hitWnd);
  EXPECT_TRUE(SendMessage(tooltip, TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&tool)));
  EXPECT_TRUE(tool.uFlags & TTF_IDISHWND);
  // Replacing a tip is removing it and adding the new text; the same window is reused.
  content.DelChildToolTips(kOk);
  ASSERT_EQ(content.SetChildToolTips(kOk, second), 1);
  EXPECT_EQ(content.Tooltip(), tooltip);
  EXPECT_EQ(SendMessage(tooltip, TTM_GETTOOLCOUNT, 0, 0), 1);
  ASSERT_EQ(content.SetChildToolTips(kToggle, first), 1);
  EXPECT_EQ(SendMessage(tooltip, TTM_GETTOOLCOUNT, 0, 0), 2);
  content.DelChildToolTips(kOk);
  content.DelChildToolTips(kToggle);
  EXPECT_EQ(SendMessage(tooltip, TTM_GETTOOLCOUNT, 0, 0), 0);
  EXPECT_EQ(content.DelChildToolTips(kOkState), 0);
}

TEST_F(ChildApi, SecondStateAndRefresh) {
  ChildContent content;
  Load(content);
  content.SetChildSecondState(kOk, 3);
  EXPECT_EQ(content.Child(kOk).secondState, 3);
  MoveTo(At(content, kOk));
  Button(true);
  EXPECT_EQ(Look(content, kOkState), CellOf(content, kOkState, 3));
  content.SetChildSecondState(kOk, 1);
  EXPECT_EQ(Look(content, kOkState), CellOf(content, kOkState, 1));
  Button(false);
  content.SetChildButtonState(kToggle, 1);
  EXPECT_EQ(content.RefreshChild(kToggle), 1);
  EXPECT_EQ(Look(content, kToggleState), CellOf(content, kToggleState, 0));
}

}  // namespace
