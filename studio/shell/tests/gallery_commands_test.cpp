// The main frame's gallery commands on the real window: pasting, deleting categories with
// their files, thumbnail choices and applying items.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "effects/ad_effect.h"
#include "effects/style_panel.h"
#include "gallery/gallery.h"
#include "gallery/gallery_browser.h"
#include "gallery/text_gallery_browser.h"
#include "gallery/user_library.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/testing.h"
#include "panels/page_objects.h"
#include "scene/open_file.h"
#include "scene/page_state.h"
#include "scene/scene_globals.h"
#include "scene/undo_history.h"
#include "shell/gallery_commands.h"
#include "support/app_path.h"
#include "support/debug_capture.h"
#include "support/studio_window.h"

namespace {

namespace fs = std::filesystem;

struct Item {
  const char* desc;
  const char* file;
  const char* icon;
};
struct Group {
  const char* name;
  int kind;
  std::vector<Item> items;
};

class GalleryCommands : public StudioWindow {
 protected:
  void TearDown() override {
    StudioWindow::TearDown();
    for (CGallery*& gallery : g_pGalleries) {
      delete gallery;
      gallery = nullptr;
    }
  }
  static fs::path Path(const std::string& relative) { return AppPath(app->path(), relative); }
  static void Write(const std::string& relative, const std::string& content) {
    fs::create_directories(Path(relative).parent_path());
    std::ofstream(Path(relative), std::ios::binary) << content;
  }
  // Writes a page's gallery file with its items' files and binds the page's browser to it.
  CGallery* Install(int page, const char* cfg, const std::vector<Group>& groups, bool bind = true) {
    CGallery made;
    for (const Group& group : groups) {
      made.AddGroup(group.name, "", group.kind);
      int number = 0;
      made.GetGroupCount(&number);
      for (const Item& item : group.items) {
        made.AddEntry(number, item.desc, item.file, item.icon, "test");
        if (std::string(item.file).find("..") == std::string::npos) Write(item.file, item.desc);
        Write(item.icon, "GIF89a");
      }
    }
    std::string path = app->str() + "\\System\\" + cfg;
    made.Write(path.c_str());
    if (!bind) return nullptr;
    delete g_pGalleries[page];
    g_pGalleries[page] = new CGallery;
    g_pGalleries[page]->Read(path.c_str());
    frame->currentPage = page;
    frame->browsers[page]->Init(0);
    frame->browsers[page]->LoadGallery(page, "Title", 0, 1, 1);
    return g_pGalleries[page];
  }
  // Binds the page's browser to a fresh copy of the program's own gallery file (other tests of the
  // suite rewrite the copy; commands write the gallery back, so the built file itself is never read).
  CGallery* LoadShipped(int page, const char* cfg) {
    const std::string copy = app->str() + "\\System\\" + cfg;
    fs::copy_file(std::string(LUMORA_APP_DIR) + "/System/" + cfg, AppPath(app->path(), std::string("System\\") + cfg),
                  fs::copy_options::overwrite_existing);
    delete g_pGalleries[page];
    g_pGalleries[page] = new CGallery;
    EXPECT_TRUE(g_pGalleries[page]->Read(copy.c_str()));
    frame->currentPage = page;
    frame->browsers[page]->Init(0);
    frame->browsers[page]->LoadGallery(page, "Title", 0, 1, 1);
    return g_pGalleries[page];
  }
  void Command(int id, LPARAM value) { SendMessage(frame->GetHWND(), WM_COMMAND, static_cast<WPARAM>(id), value); }
  void Choose(CGalleryBrowser* browser, int row) {
    HWND list = browser->GetGroupList();
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    SendMessage(browser->GetHWND(), WM_COMMAND, MAKEWPARAM(10, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  }
  static std::vector<std::string> Descs(CGallery* gallery, int group) {
    std::vector<std::string> descs;
    int count = 0;
    gallery->GetEntryCount(group, &count);
    for (int entry = 1; entry <= count; ++entry) {
      char desc[256];
      gallery->GetEntry(group, entry, desc, nullptr, nullptr, nullptr);
      descs.emplace_back(desc);
    }
    return descs;
  }
};

const std::vector<Group> kObjects = {
    {"Ready", 0, {{"r1", "scenes\\r1.scx", "system\\object\\r1.gif"}}},
    {"Mine", 1,
     {{"u1", "scenes\\usr\\u1.scx", "system\\object\\usr\\u1.gif"},
      {"u2", "scenes\\usr\\u2.scx", "system\\object\\usr\\u2.gif"},
      {"u3", "scenes\\usr\\u3.scx", "system\\object\\usr\\u3.gif"}}},
    {"Empty", 1, {}},
};

using Names = std::vector<std::string>;

TEST_F(GalleryCommands, PasteInsertsBeforeThePositionOrAppendsBeyondTheEnd) {
  CGallery* gallery = Install(2, "Object.cfg", kObjects);
  CGalleryBrowser* browser = frame->browsers[2];
  browser->PressThumbnail(1);
  SendMessage(browser->GetHWND(), WM_COMMAND, BM_COPY, 0);
  ASSERT_EQ(browser->GetClipboard().held, 1);
  Command(0x10000415, (2 << 16) | 2);
  EXPECT_EQ(Descs(gallery, 2), (Names{"u1", "r1", "u2", "u3"}));
  char file[256];
  gallery->GetEntry(2, 2, nullptr, file, nullptr, nullptr);
  EXPECT_STREQ(file, "scenes\\usr\\r1.scx");
  Command(0x10000415, (9 << 16) | 2);
  EXPECT_EQ(Descs(gallery, 2), (Names{"u1", "r1", "u2", "u3", "r1"}));
  Command(0x10000415, (1 << 16) | 3);
  EXPECT_EQ(Descs(gallery, 3), (Names{"r1"})) << "an empty group gets the item appended";
  CGallery reread;
  ASSERT_TRUE(reread.Read(gallery->GetPath().c_str()));
  EXPECT_EQ(Descs(&reread, 2).size(), 5u);
}

TEST_F(GalleryCommands, PastingACutItemMovesItAndCorrectsThePosition) {
  CGallery* gallery = Install(2, "Object.cfg", kObjects);
  CGalleryBrowser* browser = frame->browsers[2];
  Choose(browser, 1);
  browser->PressThumbnail(1);
  SendMessage(browser->GetHWND(), WM_COMMAND, BM_CUT, 0);
  browser->PressThumbnail(3);
  SendMessage(browser->GetHWND(), WM_COMMAND, BM_PASTE, 0);  // before u3, after the cut one is gone
  EXPECT_EQ(Descs(gallery, 2), (Names{"u2", "u1", "u3"}));
  EXPECT_EQ(browser->GetClipboard().cutFlag, 0);
}

TEST_F(GalleryCommands, ACutEntryWhosePlaceChangedIsNotDeleted) {
  CGallery* gallery = Install(2, "Object.cfg", kObjects);
  CGalleryBrowser* browser = frame->browsers[2];
  Choose(browser, 1);
  browser->PressThumbnail(2);
  SendMessage(browser->GetHWND(), WM_COMMAND, BM_CUT, 0);
  gallery->DeleteEntry(2, 1);  // u2 now stands first; u3 holds the cut place
  Command(0x10000415, (1 << 16) | 3);
  EXPECT_EQ(Descs(gallery, 2), (Names{"u2", "u3"}));
  EXPECT_EQ(Descs(gallery, 3), (Names{"u2"}));
}

TEST_F(GalleryCommands, DeletingACategoryTakesOnlyFilesNothingElseNames) {
  std::string outsideName = "lumora-outside-" + app->path().filename().string() + ".scx";
  fs::path outside = app->path().parent_path() / outsideName;
  std::ofstream(outside) << "keep";
  std::string hostile = "..\\" + outsideName;
  CGallery* gallery = Install(2, "Object.cfg",
                              {{"Ready", 0, {{"r1", "scenes\\r1.scx", "system\\object\\r1.gif"}}},
                               {"Mine", 1,
                                {{"alone", "scenes\\usr\\a.scx", "system\\object\\usr\\a.gif"},
                                 {"shared", "scenes\\usr\\b.scx", "system\\object\\usr\\b.gif"},
                                 {"ready", "scenes\\r1.scx", "system\\object\\r1.gif"},
                                 {"project", "scenes\\usr\\d.scx", "system\\object\\usr\\d.gif"},
                                 {"material", "scenes\\usr\\e.scx", "system\\object\\usr\\e.gif"},
                                 {"hostile", hostile.c_str(), "system\\object\\usr\\f.gif"}}},
                               {"Other", 1, {{"again", "Scenes\\USR\\B.scx", "system\\object\\usr\\b2.gif"}}}});
  Install(4, "Material.cfg", {{"Mats", 1, {{"m", "scenes\\usr\\e.scx", "system\\material\\usr\\m.gif"}}}}, false);
  static const char kProject[] = "....\0.\\Scenes\\Usr\\d.scx\0....";
  Write("Project\\Usr\\p.vpj", std::string(kProject, sizeof kProject - 1));
  PlatformPushDialogAnswer(nullptr, IDOK);
  Command(0x1000040b, 1);
  int groups = 0;
  gallery->GetGroupCount(&groups);
  EXPECT_EQ(groups, 2);
  EXPECT_EQ(Descs(gallery, 2), (Names{"again"}));
  EXPECT_FALSE(fs::exists(Path("scenes\\usr\\a.scx")));
  EXPECT_FALSE(fs::exists(Path("system\\object\\usr\\a.gif")));
  EXPECT_TRUE(fs::exists(Path("scenes\\usr\\b.scx"))) << "another group names it";
  EXPECT_FALSE(fs::exists(Path("system\\object\\usr\\b.gif")));
  EXPECT_TRUE(fs::exists(Path("scenes\\r1.scx"))) << "ready-made files stay";
  EXPECT_TRUE(fs::exists(Path("system\\object\\r1.gif")));
  EXPECT_TRUE(fs::exists(Path("scenes\\usr\\d.scx"))) << "a user project names it";
  EXPECT_TRUE(fs::exists(Path("scenes\\usr\\e.scx"))) << "the material gallery names it";
  EXPECT_TRUE(fs::exists(outside));
  fs::remove(outside);
  EXPECT_EQ(frame->browsers[2]->GetSelectedGroup(), 0);
}

TEST_F(GalleryCommands, ProtectedAndRefusedDeletionsChangeNothing) {
  CGallery* gallery = Install(7, "Background.cfg",
                              {{"Shipped", 1, {{"s", "background\\usr\\s.bmp", "system\\background\\usr\\s.bmp"}}},
                               {"Mine", 1, {{"m", "background\\usr\\m.bmp", "system\\background\\usr\\m.bmp"}}}});
  frame->protectedGroups[7] = 1;
  PlatformClearDialogLog();
  Command(0x1000040b, 0);
  ASSERT_EQ(PlatformGetDialogLogCount(), 1u);
  PlatformDialogRecord shown = {};
  PlatformGetDialogLogEntry(0, &shown);
  EXPECT_STREQ(shown.text, GetResString(resources::IDS_PROTECTED_CATEGORY));
  PlatformPushDialogAnswer(nullptr, IDCANCEL);
  Command(0x1000040b, 1);
  int groups = 0;
  gallery->GetGroupCount(&groups);
  EXPECT_EQ(groups, 2);
  EXPECT_TRUE(fs::exists(Path("background\\usr\\s.bmp")));
  EXPECT_TRUE(fs::exists(Path("background\\usr\\m.bmp")));
  // The last category gone empties the caption and the category menu.
  frame->protectedGroups[7] = 0;
  PlatformPushDialogAnswer(nullptr, IDOK);
  Command(0x1000040b, 1);
  PlatformPushDialogAnswer(nullptr, IDOK);
  Command(0x1000040b, 0);
  gallery->GetGroupCount(&groups);
  EXPECT_EQ(groups, 0);
  EXPECT_STREQ(frame->browsers[7]->GetCaption(), "");
  EXPECT_EQ(GetMenuItemCount(frame->browsers[7]->GetCategoryMenu()), 1);
}

TEST_F(GalleryCommands, RemoveAsksAndHandsTheSelectedUserItemToTheLibrary) {
  Install(2, "Object.cfg", kObjects);
  CGalleryBrowser* browser = frame->browsers[2];
  Choose(browser, 1);
  browser->PressThumbnail(2);
  PlatformClearDialogLog();
  PlatformPushDialogAnswer(nullptr, IDOK);
  SendMessage(browser->GetHWND(), WM_COMMAND, BM_DELETE_ITEM, 0);
  ASSERT_EQ(PlatformGetDialogLogCount(), 1u);
  PlatformDialogRecord asked = {};
  PlatformGetDialogLogEntry(0, &asked);
  EXPECT_STREQ(asked.text, GetResString(resources::IDS_ASK_REMOVE_MODEL));
  EXPECT_EQ(Descs(g_pGalleries[2], 2), (Names{"u1", "u3"}));
  EXPECT_FALSE(fs::exists(Path("scenes\\usr\\u2.scx")));
  EXPECT_FALSE(fs::exists(Path("system\\object\\usr\\u2.gif")));
  EXPECT_EQ(browser->GetClipboard().copyMode, 1);
  // Cancel removes nothing.
  PlatformPushDialogAnswer(nullptr, IDCANCEL);
  SendMessage(browser->GetHWND(), WM_COMMAND, BM_DELETE_ITEM, 0);
  EXPECT_EQ(Descs(g_pGalleries[2], 2).size(), 2u);
}

// A choice counts as a change (the page reloads the chosen item) only when the entry, the group
// or a pending resync differs: the material page shows it, since a change reloads the material.
TEST_F(GalleryCommands, AThumbnailChoiceCountsAsAChangeOnlyWhenSomethingDiffers) {
  // The shipped material gallery: its items load.
  LoadShipped(4, "Material.cfg");
  CGalleryBrowser* browser = frame->browsers[4];
  constexpr float kMarked = -7.0f;  // no loaded material holds it
  auto chosenLoads = [&](auto choose) {
    g_currentMaterial.fColor[0] = kMarked;
    choose();
    return g_currentMaterial.fColor[0] != kMarked;
  };
  g_pageResync[4] = 1;
  EXPECT_TRUE(chosenLoads([&] { browser->PressThumbnail(1); })) << "a pending resync";
  EXPECT_EQ(frame->selectedEntry[4], 1);
  EXPECT_EQ(g_pageResync[4], 0);
  EXPECT_FALSE(chosenLoads([&] { browser->PressThumbnail(1); })) << "the same entry again";
  EXPECT_TRUE(chosenLoads([&] { browser->PressThumbnail(2); })) << "another entry";
  EXPECT_TRUE(chosenLoads([&] { Choose(browser, 1); browser->PressThumbnail(2); })) << "same entry number, other group";
  EXPECT_EQ(g_pageLastGroup[4], 2);
  EXPECT_EQ(g_pageShowsDesc[4], 0);
  EXPECT_FALSE(chosenLoads([&] { browser->PressThumbnail(2); }));
}

// The effect Operation panel's apply (0x10000482): a readable item's style is opened (kind 5);
// an entry the gallery does not hold gives message 5233 and opens nothing.
TEST_F(GalleryCommands, TheEffectApplyOpensTheSelectedItemOrSaysItCannotBeRead) {
  LoadShipped(5, "Effect.cfg");
  char file[256] = "";
  ASSERT_TRUE(g_pGalleries[5]->GetEntry(1, 2, nullptr, file, nullptr, nullptr));
  struct Case {
    int entry;
    std::vector<std::string> opens;
    UINT boxes;
  } const cases[] = {{2, {std::string("OpenFileByKind(5, \".\\\", \"") + file + "\")"}, 0}, {999, {}, 1}};
  for (const Case& c : cases) {
    frame->selectedEntry[5] = c.entry;
    PlatformClearDialogLog();
    DebugCapture debug;
    Command(0x10000482, 0);
    EXPECT_EQ(debug.LinesStarting("OpenFileByKind("), c.opens) << c.entry;
    ASSERT_EQ(PlatformGetDialogLogCount(), c.boxes) << c.entry;
    if (c.boxes) {
      PlatformDialogRecord record{};
      PlatformGetDialogLogEntry(0, &record);
      EXPECT_STREQ(record.text, GetResString(5233));
    }
  }
}

// A style picked by a double click (its thumbnail pressed, then the apply) is one undo step,
// also when the shown panel sends its typed values as the apply commits them: one Undo brings
// back the style before the pick, one Redo the pick.
TEST_F(GalleryCommands, AnEffectItemPickedAndAppliedIsOneUndoStep) {
  ASSERT_EQ(OpenFileByKind(OPEN_MODEL, ".\\", "scenes\\torus.scx"), 1);
  CGallery* gallery = LoadShipped(5, "Effect.cfg");
  CGalleryBrowser* browser = frame->browsers[5];
  int count = 0;
  gallery->GetEntryCount(1, &count);
  // The first entry shown on a panel that sends unchanged values, and the first on one that does not.
  auto firstEntry = [&](bool sendsUnchanged) {
    for (int n = 1; n <= count && n <= 18; ++n) {
      const StylePanelLayout* layout = FindStylePanelLayout(StylePanelFromEffect(GetGalleryStyleCode(1, n)));
      if ((layout && layout->sendsUnchanged) == sendsUnchanged) return n;
    }
    return -1;
  };
  const StyleRecord& style = m_oImageDesc.oSceneDesc.oStyle;
  for (bool sendsUnchanged : {true, false}) {
    SCOPED_TRACE(sendsUnchanged ? "panel sends unchanged values" : "panel sends changes only");
    const int entry = firstEntry(sendsUnchanged);
    ASSERT_NE(entry, -1);
    const int before = style.effectCode, picked = GetGalleryStyleCode(1, entry), recorded = frame->undoIndex;
    ASSERT_NE(before, picked);
    browser->PressThumbnail(entry);
    Command(0x10000482, 0);
    EXPECT_EQ(style.effectCode, picked);
    EXPECT_EQ(frame->undoIndex, recorded + 1);
    EXPECT_EQ(UndoButton(), 1);
    EXPECT_EQ(style.effectCode, before);
    EXPECT_EQ(RedoButton(), 1);
    EXPECT_EQ(style.effectCode, picked);
  }
}

// Every category kind: a file two entries share goes once; while the open scene uses one of the
// files the deletion is refused (message 5196) with everything kept.
TEST_F(GalleryCommands, DeletingACategoryTakesEachEntryFileOnceAndNothingTheSceneUses) {
  enum Use { kNone, kModel, kBackground };
  struct Kind {
    int page;
    const char* cfg;
    const char* file;
    const char* icons[2];
    Use use;
  } const kinds[] = {
      {1, "Project.cfg", "project\\usr\\k.vpj", {"system\\project\\usr\\k1.gif", "system\\project\\usr\\k2.gif"}, kNone},
      {2, "Object.cfg", "scenes\\usr\\k.scx", {"system\\object\\usr\\k1.gif", "system\\object\\usr\\k2.gif"}, kModel},
      {4, "Material.cfg", "material\\usr\\k.mtl", {"system\\material\\usr\\k1.gif", "system\\material\\usr\\k2.gif"},
       kNone},
      {7, "Background.cfg", "background\\usr\\k.bmp",
       {"system\\background\\usr\\k1.bmp", "system\\background\\usr\\k2.bmp"}, kBackground},
      {8, "Light.cfg", "light\\usr\\k.lit", {"system\\light\\usr\\k1.gif", "system\\light\\usr\\k2.gif"}, kNone},
  };
  SceneDesc& scene = m_oImageDesc.oSceneDesc;
  const SceneDesc kept = scene;
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.cfg);
    CGallery* gallery = Install(k.page, k.cfg,
                                {{"Mine", 1, {{"one", k.file, k.icons[0]}, {"two", k.file, k.icons[1]}}}, {"Other", 1, {}}});
    frame->protectedGroups[k.page] = 0;
    const EntryFiles files = CategoryEntryFiles(gallery, k.page, 1);
    EXPECT_FALSE(files.inUse);
    EXPECT_EQ(files.files, (Names{k.file, k.icons[0], k.icons[1]}));
    int groups = 0;
    if (k.use != kNone) {
      char* used = k.use == kModel ? scene.szModelPath : scene.szBgImagePath;
      std::snprintf(used, sizeof scene.szModelPath, ".\\%s", k.file);
      EXPECT_TRUE(CategoryEntryFiles(gallery, k.page, 1).inUse);
      PlatformClearDialogLog();
      PlatformPushDialogAnswer(nullptr, IDOK);
      Command(0x1000040b, 0);
      ASSERT_EQ(PlatformGetDialogLogCount(), 2u);
      PlatformDialogRecord refused{};
      PlatformGetDialogLogEntry(1, &refused);
      EXPECT_STREQ(refused.text, GetResString(resources::IDS_PROJECT_FILES_IN_USE));
      gallery->GetGroupCount(&groups);
      EXPECT_EQ(groups, 2);
      for (const char* path : {k.file, k.icons[0], k.icons[1]}) EXPECT_TRUE(fs::exists(Path(path))) << path;
      used[0] = '\0';
    }
    PlatformPushDialogAnswer(nullptr, IDOK);
    Command(0x1000040b, 0);
    gallery->GetGroupCount(&groups);
    EXPECT_EQ(groups, 1);
    for (const char* path : {k.file, k.icons[0], k.icons[1]}) EXPECT_FALSE(fs::exists(Path(path))) << path;
  }
  scene = kept;
}

// The object page's apply (0x1000041a, also a double click on a thumbnail) opens the selected
// model (kind 2); an entry the gallery does not hold, or one whose model file is gone, gives
// message 5230 and opens nothing.
TEST_F(GalleryCommands, TheObjectApplyOpensTheSelectedModelOrSaysItCannotBeRead) {
  LoadShipped(2, "Object.cfg");
  char file[256] = "";
  ASSERT_TRUE(g_pGalleries[2]->GetEntry(1, 1, nullptr, file, nullptr, nullptr));
  const std::string gone = "scenes\\usr\\gone.scx";
  g_pGalleries[2]->AddEntry(1, "gone", gone.c_str(), "system\\object\\usr\\gone.gif", "test");
  int count = 0;
  g_pGalleries[2]->GetEntryCount(1, &count);
  struct Case {
    int entry;
    std::vector<std::string> opens;
    UINT boxes;
  } const cases[] = {{1, {std::string("OpenFileByKind(2, \".\\\", \"") + file + "\")"}, 0}, {999, {}, 1}, {count, {}, 1}};
  for (const Case& c : cases) {
    frame->selectedEntry[2] = c.entry;
    frame->Press(FC_SUR, 0);
    PlatformClearDialogLog();
    DebugCapture debug;
    Command(0x1000041a, 0);
    EXPECT_EQ(debug.LinesStarting("OpenFileByKind("), c.opens) << c.entry;
    EXPECT_EQ(frame->IsPressed(FC_SUR), c.boxes == 0) << c.entry;
    ASSERT_EQ(PlatformGetDialogLogCount(), c.boxes) << c.entry;
    if (c.boxes) {
      PlatformDialogRecord record{};
      PlatformGetDialogLogEntry(0, &record);
      EXPECT_STREQ(record.text, GetResString(5230));
    }
  }
}

// After an open the effect page shows the gallery entry of the scene's style: the first entry
// with its code becomes the selected one, its panel is shown and the browser marks it; a style
// no entry has says so (5184) and keeps the selection.
TEST_F(GalleryCommands, ShowingTheSelectedGalleryStyleFindsTheScenesStyle) {
  CGallery* gallery = LoadShipped(5, "Effect.cfg");
  CGalleryBrowser* browser = frame->browsers[5];
  int count = 0;
  gallery->GetEntryCount(1, &count);
  ASSERT_GT(count, 2);
  auto firstWith = [&](int code) {
    for (int n = 1; n <= count; ++n)
      if (GetGalleryStyleCode(1, n) == code) return n;
    return -1;
  };
  // The last entry with a panel of its own, then the first: two different styles.
  int last = count;
  while (last > 1 && StylePanelFromEffect(GetGalleryStyleCode(1, last)) == -1) --last;
  StyleRecord& style = m_oImageDesc.oSceneDesc.oStyle;
  const EffectCode kept = style.effectCode;
  for (int entry : {last, 1}) {
    const int code = GetGalleryStyleCode(1, entry);
    SCOPED_TRACE(code);
    ASSERT_NE(code, -1);
    style.effectCode = code;
    frame->selectedEntry[5] = 0;
    PlatformClearDialogLog();
    EXPECT_EQ(ShowSelectedGalleryStyle(), 1);
    const int expected = firstWith(code);
    EXPECT_EQ(frame->selectedEntry[5], expected);
    EXPECT_EQ(browser->GetSelectionCode(), expected + 3);
    if (StylePanelFromEffect(code) != -1) {
      EXPECT_EQ(g_pAdEffect->ShownPanel(), StylePanelFromEffect(code));
    }
    EXPECT_EQ(PlatformGetDialogLogCount(), 0u);
  }
  style.effectCode = 0x7777;  // no entry has it
  frame->selectedEntry[5] = 2;
  PlatformClearDialogLog();
  EXPECT_EQ(ShowSelectedGalleryStyle(), 1);
  EXPECT_EQ(frame->selectedEntry[5], 2);
  ASSERT_EQ(PlatformGetDialogLogCount(), 1u);
  PlatformDialogRecord refused{};
  PlatformGetDialogLogEntry(0, &refused);
  EXPECT_STREQ(refused.text, GetResString(5184));
  style.effectCode = kept;
}

}  // namespace

// The background and light pages' applies (0x100004f6, 0x10000506, also a double click on a
// thumbnail) open the selected item; an entry the gallery does not hold opens nothing on the
// background page and the default lights on the light page. Neither says anything.
TEST_F(GalleryCommands, TheBackgroundAndLightAppliesOpenTheSelectedItem) {
  struct Page {
    int page;
    const char* cfg;
    int apply;
    std::vector<std::string> unreadable;
  } const pages[] = {{7, "Background.cfg", 0x100004f6, {}},
                     {8, "Light.cfg", 0x10000506, {"OpenFileByKind(8, \"(null)\", \"(null)\")"}}};
  for (const Page& p : pages) {
    LoadShipped(p.page, p.cfg);
    char file[256] = "";
    ASSERT_TRUE(g_pGalleries[p.page]->GetEntry(1, 1, nullptr, file, nullptr, nullptr)) << p.cfg;
    const std::string opens = "OpenFileByKind(" + std::to_string(p.page) + ", \".\\\", \"" + file + "\")";
    struct Case {
      int entry;
      std::vector<std::string> opens;
    } const cases[] = {{1, {opens}}, {999, p.unreadable}};
    for (const Case& c : cases) {
      frame->selectedEntry[p.page] = c.entry;
      PlatformClearDialogLog();
      DebugCapture debug;
      Command(p.apply, 0);
      EXPECT_EQ(debug.LinesStarting("OpenFileByKind("), c.opens) << p.cfg << " entry " << c.entry;
      EXPECT_EQ(PlatformGetDialogLogCount(), 0u) << p.cfg << " entry " << c.entry;
    }
  }
}

// The text page's apply (0x1000041e, also a double click on a text thumbnail) opens the entry
// chosen in the category the text browser shows, whichever category that is.
TEST_F(GalleryCommands, TheTextApplyOpensTheTemplateChosenInTheShownCategory) {
  const std::string copy = app->str() + "\\System\\Text.cfg";
  fs::copy_file(std::string(LUMORA_APP_DIR) + "/System/Text.cfg", AppPath(app->path(), "System\\Text.cfg"),
                fs::copy_options::overwrite_existing);
  delete g_pGalleries[3];
  g_pGalleries[3] = new CGallery;
  ASSERT_TRUE(g_pGalleries[3]->Read(copy.c_str()));
  CTextGalleryBrowser* text = frame->textBrowser;
  ASSERT_NE(text, nullptr);
  frame->currentPage = 3;
  text->Init();
  text->LoadGallery("Title");
  struct Case {
    int row, slot;  // the category's row in the list, the thumbnail's slot (1-based)
  } const cases[] = {{0, 1}, {2, 2}, {1, 3}, {2, 1}};
  for (const Case& c : cases) {
    HWND list = text->GetGroupList();
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(c.row), 0);
    SendMessage(text->GetHWND(), WM_COMMAND, MAKEWPARAM(10, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    text->ChildClick(TC_FIRST_SLOT + c.slot - 1, "");
    char file[256] = "";
    ASSERT_TRUE(g_pGalleries[3]->GetEntry(c.row + 1, c.slot, nullptr, file, nullptr, nullptr)) << c.row;
    DebugCapture debug;
    Command(0x1000041e, 0);
    EXPECT_EQ(debug.LinesStarting("OpenFileByKind("),
              std::vector<std::string>{std::string("OpenFileByKind(3, \".\\\", \"") + file + "\")"})
        << "category " << c.row << ", slot " << c.slot;
  }
}
