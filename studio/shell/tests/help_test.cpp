// The help menu's entries, the help paths and the update check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/menus.h"
#include "shell/help.h"
#include "shell/settings.h"
#include "support/studio_window.h"

namespace {

class HelpMenu : public StudioWindow {
 protected:
  void SetUp() override {
    ASSERT_TRUE(BuildProductKeys());
    StudioWindow::SetUp();
  }
  std::vector<UINT> Ids() {
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(frame->helpMenu); ++i) ids.push_back(GetMenuItemID(frame->helpMenu, i));
    return ids;
  }
  // Closes the window and opens a new one, so the menu is built again after a registry write. The
  // new window replaces the old one in frame, which Ids reads next.
  void Reopen() {
    CloseMainWindow(frame);
    frame = OpenMainWindow(SW_SHOW);
    ASSERT_NE(frame, nullptr);
  }
};

TEST_F(HelpMenu, TheUpdateEntryFollowsTheCheckUpdateValue) {
  // Separators answer 0 as their id.
  const std::vector<UINT> nine = {1025, 1027, 1034, 0, 1033, 1030, 1035, 0, 1032};
  const std::vector<UINT> eight = {1025, 1027, 1034, 0, 1033, 1030, 0, 1032};
  struct Case {
    const char* value;
    const std::vector<UINT>* ids;
  };
  // Only "0" drops an entry: 1035 goes and both separators stay, which leaves eight. An empty
  // value acts like "1" and gives nine.
  for (Case c : {Case{"0", &eight}, Case{"", &nine}, Case{"1", &nine}}) {
    WriteProductRegValue("Check Update", c.value);
    Reopen();
    EXPECT_EQ(Ids(), *c.ids) << '"' << c.value << '"';
  }
}

TEST_F(HelpMenu, TheTopicFollowsTheFileWithNothingBetween) {
  char file[256], topic[256];
  ASSERT_EQ(GetHelpFilePath(file, sizeof file), 1);
  ASSERT_EQ(GetHelpTopicPath(topic, sizeof topic), 1);
  EXPECT_STRNE(file, "");
  EXPECT_EQ(std::string(topic), std::string(file) + "::/" + GetResString(5280));
  // Twelve bytes hold 11 characters and the closing zero, hence the comparison with the first 11
  // characters of the full path.
  char small[12];
  GetHelpTopicPath(small, sizeof small);  // cut, never overrun
  EXPECT_EQ(std::string(small), (std::string(file) + "::/" + GetResString(5280)).substr(0, 11));
}

TEST_F(HelpMenu, UpdateCheckStartsTheQuery) {
  // The variable is set just for this call and removed after it, so later tests in the same
  // process don't inherit it.
  setenv("LUMORA_OPENER", "true", 1);
  EXPECT_EQ(CheckForUpdate(), 1);
  unsetenv("LUMORA_OPENER");
}

}  // namespace
