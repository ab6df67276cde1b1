// Lists: the user opens and closes each of the five pop-up lists below the preview with its
// button, opens each again and closes it by a click on the Object step's Advance panel, then
// picks a zoom from its list; the list closes and the preview shows the new zoom.
#include <string>

#include "journey.h"

namespace journeys {
namespace {

// A list's caption and button children in the main window's skin, and whether it opens upwards.
struct ListRow {
  const char* caption;
  const char* button;
  bool above;
};
constexpr ListRow kRows[] = {
    {"#Anti1", "Anti2", true},  {"#ViewCom", "ViewBut", false}, {"#SizeCom", "SizeBut", false},
    {"#ZoomCom", "ZoomBut", false}, {"#Spin", "SpinBut", false},
};
// The lists' heights as the main window makes them, and their items'.
constexpr int kAntiAliasHeight = 51;
constexpr int kListHeight = 68;
constexpr int kItemHeight = 16;
constexpr int kHoverRows = 3;
// The Object step's Operation panel is 36 pixels high; its Advance panel below it has no child
// at this point.
constexpr int kOperationHeight = 36;
constexpr int kAdvanceBareX = 300, kAdvanceBareY = 156;

class ListsJourney : public Journey {
 protected:
  // Where the list of `row` shows, on the screen, but for the rows beside its caption: the
  // button's hover face reaches into them.
  HitRect ListArea(const testsupport::WindowEvent& main, const ListRow& row) {
    HitRect caption = Child("Effect2", row.caption);
    HitRect button = Child("Effect2", row.button);
    int height = (row.above ? kAntiAliasHeight : kListHeight) - kHoverRows;
    int top = row.above ? caption.y - height - kHoverRows : caption.y + caption.height + kHoverRows;
    return {main.x + caption.x, main.y + top, button.x + button.width - caption.x + 2, height};
  }
};

TEST_F(ListsJourney, EachListOpensAndClosesByItsButtonOrAPanelClickAndAZoomPickCloses) {
  size_t studio = Start();
  WaitPainted(kStudioTitle);
  CloseTips();
  testsupport::WindowEvent main = WaitPainted(kStudioTitle);
  std::string closed = (work / "closed.png").string(), probe = (work / "probe.png").string();

  for (const ListRow& row : kRows) {
    SCOPED_TRACE(row.button);
    HitRect area = ListArea(main, row);
    HitRect button = Child("Effect2", row.button);
    ASSERT_TRUE(server->Capture(closed));
    EXPECT_TRUE(ClickUntil(main, button.centreX(), button.centreY(), [&] {
      return server->Capture(probe) && Differs(closed, probe, area);
    })) << Debug(studio);
    ShotOf(main, std::string("open-") + row.button);
    EXPECT_TRUE(ClickUntil(main, button.centreX(), button.centreY(), [&] {
      return server->Capture(probe) && !Differs(closed, probe, area);
    })) << Debug(studio);
    ShotOf(main, std::string("closed-") + row.button);
  }

  // On the Object step (its Advance panel opens with it in a fresh settings file), a click on
  // the bare face of that panel closes an open list.
  HitRect tab = Child("Effect2", "@1Object"), oper = Child("Effect2", "#Oper");
  EXPECT_TRUE(ClickUntil(main, tab.centreX(), tab.centreY(),
                         [&] { return Count(Debug(studio), "advance panel of step 2 opened") > 0; }))
      << Debug(studio);
  const int bareX = oper.x + kAdvanceBareX, bareY = oper.y + kOperationHeight + kAdvanceBareY;
  for (const ListRow& row : kRows) {
    SCOPED_TRACE(std::string("panel click, ") + row.button);
    HitRect area = ListArea(main, row);
    HitRect button = Child("Effect2", row.button);
    ASSERT_TRUE(server->Capture(closed));
    EXPECT_TRUE(ClickUntil(main, button.centreX(), button.centreY(), [&] {
      return server->Capture(probe) && Differs(closed, probe, area);
    })) << Debug(studio);
    EXPECT_TRUE(ClickUntil(main, bareX, bareY, [&] {
      return server->Capture(probe) && !Differs(closed, probe, area);
    })) << Debug(studio);
  }
  ShotOf(main, "closed-by-the-panel");

  // Zoom: " 50%" is the list's fourth item; the choice shows in the caption and the list closes.
  const ListRow& zoom = kRows[3];
  HitRect area = ListArea(main, zoom);
  HitRect caption = Child("Effect2", zoom.caption);
  HitRect captionOnScreen{main.x + caption.x, main.y + caption.y, caption.width, caption.height};
  HitRect button = Child("Effect2", zoom.button);
  ASSERT_TRUE(server->Capture(closed));
  EXPECT_TRUE(ClickUntil(main, button.centreX(), button.centreY(), [&] {
    return server->Capture(probe) && Differs(closed, probe, area);
  }));
  int itemX = area.x - main.x + area.width / 2;
  int itemY = area.y - kHoverRows - main.y + 3 * kItemHeight + kItemHeight / 2;
  EXPECT_TRUE(ClickUntil(main, itemX, itemY, [&] {
    return server->Capture(probe) && Differs(closed, probe, captionOnScreen) && !Differs(closed, probe, area);
  })) << Debug(studio);
  ShotOf(main, "zoom-50");
}

}  // namespace
}  // namespace journeys
