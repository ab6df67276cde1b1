// The category and item menus greyed by the group's kind, the rename box and the category
// commands sent to the main window.
#include "browser_fixture.h"

namespace {

TEST_F(BrowserTest, MenusFollowTheKindOfTheShownCategory) {
  MakeGallery(2, {{"Ready", 0, Entries(2, "r")}, {"Mine", 1, Entries(2, "u", "scenes\\usr")}});
  Bind(2);
  HMENU category = browser->GetCategoryMenu();
  HMENU item = browser->GetItemMenu();
  ASSERT_NE(category, nullptr);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(GetMenuItemCount(category), 3);
  EXPECT_EQ(GetMenuItemCount(item), 4);
  struct State {
    int id;
    bool fixed;
    bool user;
  } states[] = {{BM_NEW_CATEGORY, true, true}, {BM_DELETE_CATEGORY, false, true}, {BM_RENAME_CATEGORY, false, true},
                {BM_CUT, false, true},        {BM_DELETE_ITEM, false, true},      {BM_PASTE, false, false}};
  const int rows[] = {0, 1, 0};
  for (int i = 0; i < 3; ++i) {
    int row = rows[i];
    if (i > 0) ChooseGroup(row);
    for (const State& s : states) {
      HMENU menu = s.id == BM_NEW_CATEGORY || s.id == BM_DELETE_CATEGORY || s.id == BM_RENAME_CATEGORY ? category : item;
      EXPECT_EQ(Enabled(menu, s.id), row ? s.user : s.fixed) << "row " << row << " id " << s.id;
    }
    EXPECT_EQ(g_renameAllowed, row);
  }
}

struct ItemMenuCase {
  int group;   // 0 fixed, 1 user
  int slot;    // slot code pressed with the right button
  bool held;   // an item was copied before
  bool copy, paste, cut, remove;
};

TEST_F(BrowserTest, TheItemMenuOpensWithWhatTheSlotAllows) {
  MakeGallery(2, {{"Ready", 0, Entries(2, "r")}, {"Mine", 1, Entries(2, "u", "scenes\\usr")}});
  Bind(2);
  // Nothing is held until the first case that copies.
  const ItemMenuCase cases[] = {
      {0, 4, false, true, false, false, false},  {1, 4, false, true, false, true, true},
      {1, 10, false, false, false, false, false}, {0, 4, true, true, false, false, false},
      {0, 10, true, false, false, false, false},  {1, 4, true, true, true, true, true},
      {1, 10, true, false, true, false, false},
  };
  HMENU item = browser->GetItemMenu();
  for (const ItemMenuCase& c : cases) {
    ChooseGroup(c.group);
    if (c.held) {
      browser->ChildMouseDown(4, "#TP1", 1, -1, -1);
      Menu(BM_COPY);
      ASSERT_EQ(browser->GetClipboard().held, 1);
    } else {
      ASSERT_EQ(browser->GetClipboard().held, 0);
    }
    browser->ChildMouseDown(c.slot, "", 2, 5, 5);  // the menu is dismissed at once: nobody chooses
    EXPECT_EQ(Enabled(item, BM_COPY), c.copy) << c.group << "/" << c.slot << "/" << c.held;
    EXPECT_EQ(Enabled(item, BM_PASTE), c.paste) << c.group << "/" << c.slot << "/" << c.held;
    EXPECT_EQ(Enabled(item, BM_CUT), c.cut) << c.group << "/" << c.slot << "/" << c.held;
    EXPECT_EQ(Enabled(item, BM_DELETE_ITEM), c.remove) << c.group << "/" << c.slot << "/" << c.held;
  }
}

TEST_F(BrowserTest, CategoryCommandsAndDeleteGoToTheMainWindow) {
  MakeGallery(2, {{"Ready", 0, Entries(1, "r")}, {"Mine", 1, Entries(2, "u", "scenes\\usr")}});
  Bind(2);
  ChooseGroup(1);
  commands().clear();
  Menu(BM_NEW_CATEGORY);
  Menu(BM_DELETE_CATEGORY);
  Menu(BM_RENAME_CATEGORY);
  Menu(BM_DELETE_ITEM);
  ASSERT_EQ(commands().size(), 4u);
  EXPECT_EQ(commands()[0].id, 0x1000040a);
  EXPECT_EQ(commands()[0].value, 0);
  EXPECT_EQ(commands()[1].id, 0x1000040b);
  EXPECT_EQ(commands()[1].value, 1);
  EXPECT_EQ(commands()[2].id, 0x1000040c);
  EXPECT_EQ(commands()[2].value, 1);
  EXPECT_EQ(commands()[3].id, 0x10000419);
  EXPECT_EQ(browser->GetClipboard().copyMode, 1);
}

TEST_F(BrowserTest, RenameRewritesTheEntryOnlyInAUserGroup) {
  CGallery* gallery = MakeGallery(2, {{"Ready", 0, Entries(1, "r")}, {"Mine", 1, Entries(2, "u", "scenes\\usr")}});
  Bind(2);
  HWND edit = browser->GetRenameEdit();
  ASSERT_NE(edit, nullptr);
  // A fixed group drops what is typed.
  browser->ChildMouseDown(4, "#TP1", 1, -1, -1);
  SendMessage(edit, WM_CHAR, 'x', 0);
  char text[64] = {};
  GetWindowText(edit, text, sizeof text);
  EXPECT_STREQ(text, "r1");
  ChooseGroup(1);
  browser->ChildMouseDown(5, "#TP2", 1, -1, -1);
  SetWindowText(edit, "");
  for (char c : std::string(40, 'n')) SendMessage(edit, WM_CHAR, static_cast<WPARAM>(c), 0);
  GetWindowText(edit, text, sizeof text);
  EXPECT_EQ(std::string(text), std::string(30, 'n')) << "the box takes 30 characters";
  SetWindowText(edit, "Renamed");
  SendMessage(edit, WM_KEYDOWN, VK_RETURN, 0);
  char desc[256];
  char file[256];
  ASSERT_TRUE(gallery->GetEntry(2, 2, desc, file, nullptr, nullptr));
  EXPECT_STREQ(desc, "Renamed");
  EXPECT_STREQ(file, "scenes\\usr\\u2.scx");
  EXPECT_STREQ(browser->GetSelectedName(), "Renamed");
  CGallery reread;
  ASSERT_TRUE(reread.Read(gallery->GetPath().c_str()));
  reread.GetEntry(2, 2, desc, nullptr, nullptr, nullptr);
  EXPECT_STREQ(desc, "Renamed") << "the gallery file follows";
  EXPECT_EQ(SendMessage(edit, WM_CONTEXTMENU, 0, 0), 1);
}

TEST_F(BrowserTest, EffectAndAnimationPagesHaveNoRenameBox) {
  MakeGallery(6, {{"Moves", 1, Entries(2, "a", "animation")}});
  Bind(6, 1, 0);
  EXPECT_EQ(browser->GetRenameEdit(), nullptr);
  EXPECT_EQ(browser->GetItemMenu(), nullptr);
  EXPECT_FALSE(ChildEnabled(BC_EDIT));
}

}  // namespace
