// The colour chooser through scripted dialog answers, its hook, and the swatch fill.
#include <gtest/gtest.h>

#include "panels/color_picker.h"
#include "support/panel_fixture.h"

namespace {

// Drives PickColor, its dialog hook and FillColorSwatch with scripted input in place of a user.
// Pick queues one dialog answer and calls PickColor straight after, so the answer is waiting
// before the dialog asks for it. The custom colours are state that outlives a call, so the first
// test clears them and its cases depend on their order.
class ColorPickerTest : public PanelFixture {
 protected:
  static COLORREF Pick(int result, const char* text, DWORD value, HWND owner) {
    PlatformDialogAnswer answer{PLATFORM_DIALOG_COLOR, nullptr, result, text, value};
    PlatformPushDialogAnswerEx(&answer);
    return PickColor(owner);
  }
};

TEST_F(ColorPickerTest, OpensOnWhiteKeepsCustomColoursAndCancels) {
  for (int i = 0; i < 16; ++i) CustomColors()[i] = 0;
  struct Case { int result; const char* text; DWORD value; COLORREF picked; } cases[] = {
      {IDOK, "shown", 0, 0xFFFFFF},           // whatever the control showed, the dialog opens on white
      {IDOK, "add", 0x00123456, 0x00123456},  // defines custom colour 0
      {IDOK, "custom 0", 0, 0x00123456},      // the next dialog offers it again
      {IDOK, nullptr, 0x000000FF, 0x000000FF},
      {IDCANCEL, nullptr, 0x0000FF00, static_cast<COLORREF>(-1)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Pick(c.result, c.text, c.value, main->hwnd()), c.picked) << (c.text ? c.text : "-");
  EXPECT_EQ(CustomColors()[0], 0x00123456u);
  // A count of zero shows that each call, the cancelled one included, used up the answer queued
  // for it.
  EXPECT_EQ(PlatformPendingDialogAnswerCount(), 0u);
}

TEST_F(ColorPickerTest, TheHookPlacesTheDialogAtHalfTheMainWindowSize) {
  ASSERT_NE(frame->Create(nullptr, 60, 40, WS_POPUP, kCntData.c_str(), "Effect2.cnt", kCntData.c_str(), ".bmp",
                          CNT_REGION_NONE),
            nullptr);
  RECT mainRect{};
  GetWindowRect(frame->GetHWND(), &mainRect);
  HWND dialog = CreateWindowEx(0, "STATIC", "", WS_POPUP, 5, 5, 300, 200, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(ColorDialogHook(dialog, WM_INITDIALOG, 0, 0), 1u);
  RECT r{};
  GetWindowRect(dialog, &r);
  // Both offsets are halves of the main window's size, not its centre on the screen, and the
  // dialog keeps its own 300 x 200.
  EXPECT_EQ(r.left, (mainRect.right - mainRect.left) / 2);
  EXPECT_EQ(r.top, (mainRect.bottom - mainRect.top) / 2);
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_EQ(r.bottom - r.top, 200);
  EXPECT_EQ(ColorDialogHook(dialog, WM_DESTROY, 0, 0), 0u);
  EXPECT_EQ(ColorDialogHook(dialog, WM_PAINT, 0, 0), 0u);
  DestroyWindow(dialog);
  frame->Close();
}

TEST_F(ColorPickerTest, SwatchFillsItsRectangleFromTheOrigin) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 30);
  ReleaseDC(nullptr, screen);
  SelectObject(dc, bitmap);
  RECT white{0, 0, 40, 30};
  FillRect(dc, &white, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  RECT rect{10, 5, 30, 17};
  COLORREF colour = RGB(200, 30, 60);
  // The rectangle is rewritten as well as read: {10, 5, 30, 17} is 20 wide and 12 high, so it
  // comes back as {0, 0, 20, 12}.
  EXPECT_EQ(FillColorSwatch(&dc, &rect, &colour), 1);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, 20);
  EXPECT_EQ(rect.bottom, 12);
  EXPECT_EQ(GetPixel(dc, 0, 0), colour);
  // Right and bottom edges are exclusive, so (19, 11) is the last filled pixel and (20, 12) keeps
  // the white background.
  EXPECT_EQ(GetPixel(dc, 19, 11), colour);
  EXPECT_EQ(GetPixel(dc, 20, 12), RGB(255, 255, 255));
  // The bitmap is still selected into the DC and GDI does not delete a selected bitmap, so the DC
  // goes first.
  DeleteDC(dc);
  DeleteObject(bitmap);
}

}  // namespace
