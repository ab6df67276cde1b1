#include <platform/testing.h>

#include "content_test_base.h"

namespace {

using namespace skin_test;

class ContentWindow : public ContentTest {
 protected:
  void Pump() {
    MSG msg{};
    for (int i = 0; i < 200 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
};

TEST_F(ContentWindow, ClickReachesTheVirtualOperationsInOrder) {
  WriteSkin(dir_, CntBytes({}));
  TestContent content;
  ASSERT_EQ(LoadCode(content), -1);
  content.ShowContent(SW_SHOW);
  Pump();
  content.log.clear();
  PlatformInjectMouseMove(10 + 30, 10 + 20);
  Pump();
  PlatformInjectMouseButton(1, TRUE);
  Pump();
  EXPECT_EQ(GetCapture(), content.GetHWND());
  PlatformInjectMouseButton(1, FALSE);
  Pump();
  EXPECT_EQ(GetCapture(), nullptr);
  const std::vector<std::string> expected = {
      "BeforeProc " + std::to_string(WM_MOUSEMOVE), "MouseMove 0 30,20",
      "BeforeProc " + std::to_string(WM_LBUTTONDOWN), "MouseDown 1 30,20",
      "BeforeProc " + std::to_string(WM_LBUTTONUP), "Click", "MouseUp 1 30,20",
  };
  EXPECT_EQ(content.log, expected);
  content.Close();
}

TEST_F(ContentWindow, RightButtonIsButtonThree) {
  WriteSkin(dir_, CntBytes({}));
  TestContent content;
  ASSERT_EQ(LoadCode(content), -1);
  SendMessage(content.GetHWND(), WM_RBUTTONDOWN, 0, MAKELPARAM(-3, 7));
  SendMessage(content.GetHWND(), WM_RBUTTONUP, 0, MAKELPARAM(-3, 7));
  const std::vector<std::string> expected = {
      "BeforeProc " + std::to_string(WM_RBUTTONDOWN), "MouseDown 3 -3,7",
      "BeforeProc " + std::to_string(WM_RBUTTONUP), "Click", "MouseUp 3 -3,7",
  };
  EXPECT_EQ(content.log, expected);
  content.Close();
}

TEST_F(ContentWindow, FaceIsPaintedUnlessBeforeProcTakesThePaint) {
  WriteSkin(dir_, CntBytes({}));
  for (UINT takeover : {0u, static_cast<UINT>(WM_PAINT)}) {
    TestContent content;
    content.paintOverride = takeover;
    ASSERT_EQ(LoadCode(content), -1);
    content.ShowContent(SW_SHOW);
    Pump();
    COLORREF inside = PlatformGetWindowPixel(content.GetHWND(), 20, 20);
    EXPECT_EQ(inside == RGB(20, 40, 200), takeover == 0) << takeover;
    content.Close();
  }
}

}  // namespace
