// The number boxes of the step panels as they are drawn in the main window: each box lies on
// a place picture of its panel's skin, and the number must stay on top of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "panels/ad_object.h"
#include "panels/page_objects.h"
#include "platform/testing.h"
#include "support/studio_window.h"

namespace {

// Pixels inside a box (its rounded edge left out) other than its commonest colour: the
// number's strokes.
int InkIn(HWND edit) {
  RECT r{};
  GetClientRect(edit, &r);
  std::map<COLORREF, int> counts;
  for (int y = 3; y < r.bottom - 3; ++y)
    for (int x = 3; x < r.right - 3; ++x) ++counts[PlatformGetWindowPixel(edit, x, y)];
  int total = 0, most = 0;
  for (const auto& [colour, n] : counts) {
    total += n;
    most = std::max(most, n);
  }
  return total - most;
}

class NumberBoxes : public StudioWindow {};

TEST_F(NumberBoxes, TheObjectStepShowsEveryNumberOverItsPlace) {
  frame->SwitchToPage(2);
  PumpMessages();
  ASSERT_NE(g_pAdObject, nullptr);
  // The fresh scene's position and turn are 0, its size 100 percent.
  for (int slot = 0; slot < 9; ++slot) {
    char text[16] = "";
    GetWindowText(g_pAdObject->Edit(slot), text, sizeof text);
    EXPECT_STREQ(text, slot < 6 ? "0" : "100") << "slot " << slot;
    EXPECT_GT(InkIn(g_pAdObject->Edit(slot)), 0) << "slot " << slot;
  }
  // The place's own repaint comes after the box's and must not cover it either.
  HWND place = g_pAdObject->GetChildImageHWND(g_pAdObject->Id(CAdObject::PlaceRow(4)));
  ASSERT_NE(place, nullptr);
  InvalidateRect(place, nullptr, TRUE);
  PumpMessages();
  EXPECT_GT(InkIn(g_pAdObject->Edit(4)), 0);
}

}  // namespace
