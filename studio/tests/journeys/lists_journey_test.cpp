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
// The Object step's Advance panel below its Operation panel has no child at this point.
constexpr int kAdvanceBareX = 300, kAdvanceBareY = 156;

class ListsJourney : public Journey {
 protected:
  void SetUp() override {
    Journey::SetUp();
    closed_ = (work / "closed.png").string();
    probe_ = (work / "probe.png").string();
  }
  // Where the list of `row` shows, on the screen, but for the rows beside its caption: the
  // button's hover face reaches into them.
  HitRect ListArea(const ListRow& row) {
    HitRect caption = Child("Effect2", row.caption);
    HitRect button = Child("Effect2", row.button);
    int height = (row.above ? kAntiAliasHeight : kListHeight) - kHoverRows;
    int top = row.above ? caption.y - height - kHoverRows : caption.y + caption.height + kHoverRows;
    return {main_.x + caption.x, main_.y + top, button.x + button.width - caption.x + 2, height};
  }
  // The screen as it is, with every list closed.
  void RememberClosed() { ASSERT_TRUE(server->Capture(closed_)); }
  // Clicks (x, y) of the main window until `area` differs from the closed screen, or is as it was.
  bool ClickTill(int x, int y, const HitRect& area, bool open) {
    return ClickUntil(main_, x, y, [&] { return server->Capture(probe_) && Differs(closed_, probe_, area) == open; });
  }
  bool OpenByItsButton(const ListRow& row) {
    HitRect button = Child("Effect2", row.button);
    return ClickTill(button.centreX(), button.centreY(), ListArea(row), true);
  }

  testsupport::WindowEvent main_;
  std::string closed_, probe_;
};

TEST_F(ListsJourney, EachListOpensAndClosesByItsButtonOrAPanelClickAndAZoomPickCloses) {
  size_t studio = 0;
  main_ = StartShown(&studio);

  for (const ListRow& row : kRows) {
    SCOPED_TRACE(row.button);
    HitRect button = Child("Effect2", row.button);
    RememberClosed();
    EXPECT_TRUE(OpenByItsButton(row)) << Debug(studio);
    ShotOf(main_, std::string("open-") + row.button);
    EXPECT_TRUE(ClickTill(button.centreX(), button.centreY(), ListArea(row), false)) << Debug(studio);
    ShotOf(main_, std::string("closed-") + row.button);
  }

  // On the Object step (its Advance panel opens with it in a fresh settings file), a click on
  // the bare face of that panel closes an open list.
  HitRect tab = Child("Effect2", "@1Object"), oper = Child("Effect2", "#Oper");
  EXPECT_TRUE(ClickUntil(main_, tab.centreX(), tab.centreY(),
                         [&] { return Count(Debug(studio), "advance panel of step 2 opened") > 0; }))
      << Debug(studio);
  const int bareX = oper.x + kAdvanceBareX, bareY = oper.y + kOperationHeight + kAdvanceBareY;
  for (const ListRow& row : kRows) {
    SCOPED_TRACE(std::string("panel click, ") + row.button);
    RememberClosed();
    EXPECT_TRUE(OpenByItsButton(row)) << Debug(studio);
    EXPECT_TRUE(ClickTill(bareX, bareY, ListArea(row), false)) << Debug(studio);
  }
  ShotOf(main_, "closed-by-the-panel");

  // Zoom: " 50%" is the list's fourth item; the choice shows in the caption and the list closes.
  const ListRow& zoom = kRows[3];
  HitRect area = ListArea(zoom);
  HitRect caption = Child("Effect2", zoom.caption);
  HitRect captionOnScreen{main_.x + caption.x, main_.y + caption.y, caption.width, caption.height};
  RememberClosed();
  EXPECT_TRUE(OpenByItsButton(zoom)) << Debug(studio);
  int itemX = area.x - main_.x + area.width / 2;
  int itemY = area.y - kHoverRows - main_.y + 3 * kItemHeight + kItemHeight / 2;
  EXPECT_TRUE(ClickUntil(main_, itemX, itemY, [&] {
    return server->Capture(probe_) && Differs(closed_, probe_, captionOnScreen) && !Differs(closed_, probe_, area);
  })) << Debug(studio);
  ShotOf(main_, "zoom-50");
}

}  // namespace
}  // namespace journeys
