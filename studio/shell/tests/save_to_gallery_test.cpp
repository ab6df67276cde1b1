// The save-to-gallery page on the real main window and engine, driven with injected keys and
// clicks: what it stores for each page, its groups, replace, failures, and Exit with it.
#include <gtest/gtest.h>

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/pictor2.h"
#include "gallery/gallery.h"
#include "gallery/gallery_browser.h"
#include "gallery/user_library.h"
#include "scene/open_file.h"
#include "scene/scene_globals.h"
#include "scene/studio_state.h"
#include "shell/exit_path.h"
#include "support/app_path.h"
#include "support/popup_steps.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUserFolders[] = {"project/usr", "scenes/usr", "material/usr", "background/usr", "light/usr",
                                        "system/project/usr", "system/object/usr", "system/material/usr",
                                        "system/background/usr", "system/light/usr"};

struct Got {
  std::string desc, file, icon, user;
};

// Drives the save page through queued steps and then checks the gallery in memory, the gallery
// file and the item files. These live in globals and on disk and would outlast a test, so SetUp
// empties the user folders and restores the gallery files, and TearDown drops the loaded
// galleries.
class SaveToGallery : public Popups {
 protected:
  void SetUp() override {
    Popups::SetUp();
    // Removing a folder before creating it again clears leftovers, which matters to the tests that
    // expect numbering to start at #0 or a folder to stay empty.
    for (const char* folder : kUserFolders) fs::remove_all(Path(folder)), fs::create_directories(Path(folder));
    // Each test starts from the shipped galleries.
    for (const auto& entry : fs::directory_iterator(fs::path(LUMORA_APP_DIR) / "System"))
      if (entry.path().extension() == ".cfg")
        fs::copy_file(entry.path(), Path("System/" + entry.path().filename().string()),
                      fs::copy_options::overwrite_existing);
  }
  void TearDown() override {
    Popups::TearDown();
    // The loop variable refers to the array slot itself, so the null lands in g_pGalleries and no
    // deleted gallery stays reachable there.
    for (CGallery*& gallery : g_pGalleries) {
      delete gallery;
      gallery = nullptr;
    }
  }
  // The page shown with its shipped gallery, the browser on its first (ready-made) group.
  CGallery* Show(int page) {
    // The save dialog and AddToLibrary take the kind of item from the current page, so Show must
    // come before either of them. The returned gallery stays owned by g_pGalleries.
    frame->currentPage = page;
    frame->LoadGallery(page);
    frame->browsers[page]->Init(0);
    frame->browsers[page]->LoadGallery(page, "Title", 0, 1, 1);
    return g_pGalleries[page];
  }
  static int Groups(CGallery* gallery) {
    int count = 0;
    gallery->GetGroupCount(&count);
    return count;
  }
  static int Entries(CGallery* gallery, int group) {
    int count = 0;
    gallery->GetEntryCount(group, &count);
    return count;
  }
  // Gives the number of the first group of kind 1, the user's own, or 0 if there is none. The
  // gallery counts groups from 1 but the browser from 0, so callers pass group - 1 to the browser.
  static int FirstUserGroup(CGallery* gallery) {
    for (int group = 1; group <= Groups(gallery); ++group) {
      char name[256], desc[256];
      int entries = 0, kind = 0;
      if (gallery->GetGroup(group, name, desc, &entries, &kind) && kind == 1) return group;
    }
    return 0;
  }
  static Got Entry(CGallery* gallery, int group, int entry) {
    // The buffers start empty so that a GetEntry that writes nothing gives four empty texts
    // instead of stray memory.
    char desc[256] = "", file[256] = "", icon[256] = "", user[256] = "";
    gallery->GetEntry(group, entry, desc, file, icon, user);
    return {desc, file, icon, user};
  }
  static fs::path Path(const std::string& relative) { return AppPath(app->path(), relative); }
  // Reads in binary so that records compare byte for byte. A file that cannot be opened gives an
  // empty string.
  static std::string Bytes(const std::string& relative) {
    std::ifstream in(Path(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // ImageMagick's own reading of a picture: "<format> <width>x<height>".
  static std::string Identify(const std::string& relative) {
    // The quotes keep the shell from interpreting characters in the path. Error output is
    // discarded, so an unreadable picture gives an empty string and fails the comparison.
    std::string command = "identify -format '%m %wx%h' '" + Path(relative).string() + "' 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[256];
      while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
      pclose(pipe);
    }
    return out;
  }
  void LoadScene() {
    // A failed ASSERT here leaves this helper but not the test that called it.
    ASSERT_EQ(OpenFileByKind(OPEN_MODEL, ".\\", "scenes\\torus.scx"), 1);
    ASSERT_EQ(OpenFileByKind(OPEN_BACKGROUND_IMAGE, ".\\", "background\\bluesky.jpg"), 1);
  }
  // Clears the control that has the focus, so that the text typed next replaces what the dialog
  // put there. As a first step it relies on the dialog opening with the focus in the name field.
  static PopupStep EmptyName() {
    return [](HWND) { SetWindowText(GetFocus(), ""); };
  }
  // Finds the group list by its window class among the page's direct children. The result is null
  // while the page is closed, so this is of use just inside a step.
  static HWND GroupList() {
    CPopupPage* page = CurrentPopupPage(kHostSaveToGallery);
    if (!page) return nullptr;
    for (HWND child = GetWindow(page->GetHWND(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      char name[32] = "";
      GetClassName(child, name, sizeof name);
      if (!strcasecmp(name, "LISTBOX")) return child;
    }
    return nullptr;
  }
  static bool ChildEnabled(const char* name) {
    CPopupPage* page = CurrentPopupPage(kHostSaveToGallery);
    // A page that is not open counts as disabled, so a true result also proves that the page was
    // there.
    return page && IsWindowEnabled(page->GetChildResponseHWND(page->GetChildByName(name)));
  }
};

TEST_F(SaveToGallery, EachKindSavedThroughThePageGivesItsEntryFileAndThumbnail) {
  LoadScene();
  struct Case {
    int page;
    std::string (*expectedFile)();  // the bytes the item file must hold; null: checked otherwise
    std::string thumbnail;
  };
  // A project's thumbnail is its picture's content scaled from the scene's size to 50.
  const SceneDesc& scene = m_oImageDesc.oSceneDesc;
  // Integer division drops the fraction: a render width of 400 on a scene width of 512 gives 400 *
  // 50 / 512 = 39.
  const std::string project = "GIF " + std::to_string(scene.iRenderWidth * 50 / scene.iWidth) + "x" +
                              std::to_string(scene.iRenderHeight * 50 / scene.iHeight);
  // Static storage lets the lambda below use the text without a capture. A capturing lambda would
  // not convert to the plain function pointer in Case.
  static const std::string background = Bytes("background\\bluesky.jpg");
  const Case cases[] = {
      {1, nullptr, project},
      {2, nullptr, "GIF 50x50"},
      {4,
       [] {
         MaterialRecord m = g_currentMaterial;
         // With the texture switched off, the stored record must hold zeros in the whole path
         // field. The comparison covers the full record, so bytes behind the terminator count too.
         if (!g_textureSwitch) std::memset(m.szTexturePath, 0, sizeof m.szTexturePath);
         return std::string(reinterpret_cast<const char*>(&m), sizeof m);
       },
       "GIF 50x50"},
      {7, [] { return background; }, "JPEG 50x37"},
      {8, [] { return std::string(reinterpret_cast<const char*>(&g_currentLight), sizeof g_currentLight); },
       "GIF 50x50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    CGallery* gallery = Show(c.page);
    const int group = FirstUserGroup(gallery);
    ASSERT_GT(group, 0);
    const int before = Entries(gallery, group);
    EXPECT_EQ(Run(108, SaveToGalleryDialogProc, {EmptyName(), Type("Kept item"), Key(VK_RETURN)}), 1);
    // A new entry goes to the end of its group, so its number is the old count plus one. The
    // ASSERT stops the test before it reads an entry that is not there.
    ASSERT_EQ(Entries(gallery, group), before + 1);
    Got got = Entry(gallery, group, before + 1);
    EXPECT_EQ(got.desc, "Kept item");
    EXPECT_EQ(got.user, "test");
    EXPECT_LE(got.file.size(), 51u);
    EXPECT_EQ(Identify(got.icon), c.thumbnail) << got.icon;
    // A project is checked by its file size and an object by whether the engine accepts the model.
    // The other kinds must match their expected bytes exactly.
    switch (c.page) {
      case 1: EXPECT_EQ(fs::file_size(Path(got.file)), 17356u); break;
      case 2: EXPECT_EQ(IsValidModel(Path(got.file).c_str()), 1) << got.file; break;
      default: EXPECT_EQ(Bytes(got.file), c.expectedFile()) << got.file; break;
    }
    // The stored gallery file holds the entry too.
    CGallery reread;
    // Reading the gallery file into a second object proves that the save reached the disk and not
    // just the gallery in memory.
    ASSERT_TRUE(reread.Read(gallery->GetPath().c_str()));
    EXPECT_EQ(Entry(&reread, group, before + 1).file, got.file);
  }
}

TEST_F(SaveToGallery, AReadyMadeGroupShownPreselectsTheFirstUserGroupAndOffersNoReplace) {
  CGallery* gallery = Show(8);
  const int group = FirstUserGroup(gallery);
  char name[256], desc[256];
  int entries = 0, kind = 0;
  gallery->GetGroup(group, name, desc, &entries, &kind);
  std::string chosen, typed;
  bool replace = true, save = false, listShown = false;
  // The steps run while Run has the dialog open, and the controls are gone once it returns. What
  // has to be checked is therefore copied into locals from inside the steps. The 40 typed digits
  // test the limit of the name field, and the list is looked at after the click on "put1".
  EXPECT_EQ(Run(108, SaveToGalleryDialogProc,
                {EmptyName(), Type("0123456789012345678901234567890123456789"),
                 [&](HWND) {
                   char text[256] = "";
                   GetWindowText(GetFocus(), text, sizeof text);
                   typed = text;
                   HWND list = GroupList();
                   int row = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
                   SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
                   chosen = text;
                   // Replacing needs a selected item in a user group. The browser is on a
                   // ready-made group here, so "saveas" must be disabled while "save" is not.
                   replace = ChildEnabled("saveas");
                   save = ChildEnabled("save");
                 },
                 Click(kHostSaveToGallery, "put1"), [&](HWND) { listShown = IsWindowVisible(GroupList()) != 0; },
                 Click(kHostSaveToGallery, "cancel")}),
            0);
  EXPECT_EQ(typed, "012345678901234567890123456789");  // 30 characters at most
  EXPECT_TRUE(listShown);
  EXPECT_EQ(chosen, name);
  EXPECT_FALSE(replace);
  EXPECT_TRUE(save);
  EXPECT_EQ(Entries(gallery, group), entries);  // cancel stores nothing
}

TEST_F(SaveToGallery, ANewGroupNameAndEnterStoreIntoANewLastUserGroup) {
  CGallery* gallery = Show(8);
  const int before = Groups(gallery);
  // Tab moves from the name to the group field. "Fresh" is not an existing group, so Enter has to
  // create it before the item can be stored.
  EXPECT_EQ(Run(108, SaveToGalleryDialogProc,
                {EmptyName(), Type("Evening"), Key(VK_TAB), Type("Fresh"), Key(VK_RETURN)}),
            1);
  ASSERT_EQ(Groups(gallery), before + 1);
  char name[256], desc[256];
  int entries = 0, kind = 0;
  gallery->GetGroup(before + 1, name, desc, &entries, &kind);
  EXPECT_STREQ(name, "Fresh");
  EXPECT_STREQ(desc, "New Group description");
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(entries, 1);
  EXPECT_EQ(Entry(gallery, before + 1, 1).desc, "Evening");
  // The browser counts from 0, so the new group, number before + 1 in the gallery, has index
  // before.
  EXPECT_EQ(frame->browsers[8]->GetSelectedGroup(), before);  // the browser shows the new group
}

TEST_F(SaveToGallery, AFailedSaveRemovesTheGroupItAddedAndKeepsTheDialogOpen) {
  CGallery* gallery = Show(7);
  m_oImageDesc.oSceneDesc.szBgImagePath[0] = '\0';  // nothing to keep: the background page refuses
  const int before = Groups(gallery);
  // No real count is -1, so the value also shows whether the step ran at all.
  int groupsWhileOpen = -1;
  bool open = false;
  // Enter adds the group "Doomed", the save then fails, and the group has to be gone again. The
  // next step looks at this while the dialog is still open, and Escape then closes it with result
  // 0.
  EXPECT_EQ(Run(108, SaveToGalleryDialogProc,
                {Key(VK_TAB), Type("Doomed"), Key(VK_RETURN),
                 [&](HWND dialog) {
                   groupsWhileOpen = Groups(gallery);
                   open = IsWindowVisible(dialog) != 0;
                 },
                 Key(VK_ESCAPE)}),
            0);
  EXPECT_TRUE(open);
  EXPECT_EQ(groupsWhileOpen, before);
  EXPECT_EQ(Groups(gallery), before);
  CGallery reread;
  // The group must be missing from the gallery file as well, or it would return with the next
  // load.
  ASSERT_TRUE(reread.Read(gallery->GetPath().c_str()));
  EXPECT_EQ(Groups(&reread), before);
}

TEST_F(SaveToGallery, ReplaceAsksFirstAndKeepsTheItemsPosition) {
  CGallery* gallery = Show(8);
  const int group = FirstUserGroup(gallery);
  // With -1 as the last argument the item is appended, so "first" becomes entry 1 and "second"
  // entry 2.
  ASSERT_EQ(AddToLibrary(group, "first", "", -1), 1);
  ASSERT_EQ(AddToLibrary(group, "second", "", -1), 1);
  const std::string oldFile = Entry(gallery, group, 1).file;
  CGalleryBrowser* browser = frame->browsers[8];
  // The group index counts from 0 here, while SelectEntry(1) means the first entry, the one to be
  // replaced.
  browser->SetSelectedGroup(group - 1);
  browser->SelectGroup(group - 1, 0);
  browser->SelectEntry(1);
  const char* caption = GetResString(5158);
  int entriesAfterNo = -1;
  bool replaceOffered = false;
  // The question opens during the click and waits for its answer, so the answer is queued in the
  // step before. The first round says No and must leave both entries; the second says Yes and
  // replaces.
  EXPECT_EQ(Run(108, SaveToGalleryDialogProc,
                {[&](HWND) { replaceOffered = ChildEnabled("saveas"); }, EmptyName(), Type("renewed"),
                 [caption](HWND) { PlatformPushDialogAnswer(caption, IDNO); }, Click(kHostSaveToGallery, "saveas"),
                 [&](HWND) { entriesAfterNo = Entries(gallery, group); },
                 [caption](HWND) { PlatformPushDialogAnswer(caption, IDYES); },
                 // The second click comes later than a double click would.
                 [](HWND) {
                   PlatformUseTestClock(TRUE);
                   // Two clicks on the same button within the double-click time would count as a
                   // double click. Moving the test clock one millisecond past that time keeps them
                   // apart without a real wait.
                   PlatformAdvanceTestClock(GetDoubleClickTime() + 1);
                 },
                 Click(kHostSaveToGallery, "saveas")}),
            1);
  PlatformUseTestClock(FALSE);
  EXPECT_TRUE(replaceOffered);
  EXPECT_EQ(entriesAfterNo, 2);
  ASSERT_EQ(Entries(gallery, group), 2);
  EXPECT_EQ(Entry(gallery, group, 1).desc, "renewed");
  EXPECT_EQ(Entry(gallery, group, 2).desc, "second");
  // The replacement is written under a new file name and the old file is deleted, while the entry
  // keeps its place before "second".
  EXPECT_NE(Entry(gallery, group, 1).file, oldFile);
  EXPECT_FALSE(fs::exists(Path(oldFile)));
}

TEST_F(SaveToGallery, EachPagesKeepCommandOpensThePageThatStoresTheItem) {
  LoadScene();
  struct Case {
    int page;
    int command;
  };
  for (Case c : {Case{1, 0x1000040e}, Case{2, 0x10000418}, Case{4, 0x10000434}, Case{7, 0x100004f4},
                 Case{8, 0x10000505}}) {
    SCOPED_TRACE(c.page);
    CGallery* gallery = Show(c.page);
    const int group = FirstUserGroup(gallery);
    const int before = Entries(gallery, group);
    // SendMessage does not return until the dialog it opens is closed, so the steps must be queued
    // first. AllStepsRun then shows that the command did open the page.
    Then({EmptyName(), Type("By command"), Key(VK_RETURN)});
    SendMessage(frame->GetHWND(), WM_COMMAND, static_cast<WPARAM>(c.command), 0);
    EXPECT_TRUE(AllStepsRun());
    ASSERT_EQ(Entries(gallery, group), before + 1);
    EXPECT_EQ(Entry(gallery, group, before + 1).desc, "By command");
  }
}

TEST_F(SaveToGallery, PagesWithoutUserItemsGetNoPage) {
  // No gallery is loaded for this page: the current page number alone makes the dialog end with 0
  // and without a page.
  frame->currentPage = 3;
  EXPECT_EQ(Run(108, SaveToGalleryDialogProc, {}), 0);
  EXPECT_EQ(CurrentPopupPage(kHostSaveToGallery), nullptr);
}

TEST_F(SaveToGallery, ProjectsAndObjectsAreNumberedByTheirModelsBaseInFreeNumbers) {
  ASSERT_EQ(OpenFileByKind(OPEN_MODEL, ".\\", "scenes\\torus.scx"), 1);
  CGallery* projects = Show(1);
  const int group = FirstUserGroup(projects);
  ASSERT_EQ(AddToLibrary(group, "a", "", -1), 1);
  // Each project item carries its own copy of the model, numbered free in the scene library.
  EXPECT_STREQ(m_oImageDesc.oSceneDesc.szModelPath, ".\\scenes\\usr\\torus#0.scx");
  ASSERT_EQ(AddToLibrary(group, "b", "", -1), 1);
  EXPECT_EQ(Entry(projects, group, 1).file, "project\\usr\\torus#0.vpj");
  EXPECT_EQ(Entry(projects, group, 1).icon, "system\\project\\usr\\torus#0.gif");
  EXPECT_EQ(Entry(projects, group, 2).file, "project\\usr\\torus#1.vpj");
  EXPECT_TRUE(fs::exists(Path("scenes\\usr\\torus#1.scx")));
  // An object item of the same model does not take a project's model file.
  CGallery* objects = Show(2);
  const int objectGroup = FirstUserGroup(objects);
  ASSERT_EQ(AddToLibrary(objectGroup, "c", "", -1), 1);
  EXPECT_EQ(Entry(objects, objectGroup, 1).file, "scenes\\usr\\torus#2.scx");
  EXPECT_EQ(Entry(objects, objectGroup, 1).icon, "system\\object\\usr\\torus#2.gif");
  // A number after "#" in the model's name is not part of the base; a long name is cut to fit the drag text.
  struct Case {
    const char* model;
    const char* file;
  };
  // "ring#7" has the base "ring", for which 0 is still free. In the long case the folder takes 11
  // characters and "#0.scx" 6, which leaves 34 for the base within the limit of 51.
  const Case cases[] = {
      {"scenes\\ring#7.scx", "scenes\\usr\\ring#0.scx"},
      {"scenes\\a_very_long_model_name_that_goes_on_and_on.scx",
       "scenes\\usr\\a_very_long_model_name_that_goes_o#0.scx"},
  };
  for (const Case& c : cases) {
    // The same model is copied under the name to be tested, so the cases differ in nothing but the
    // name.
    fs::copy_file(Path("scenes\\torus.scx"), Path(c.model), fs::copy_options::overwrite_existing);
    ASSERT_EQ(OpenFileByKind(OPEN_MODEL, ".\\", c.model), 1) << c.model;
    ASSERT_EQ(AddToLibrary(objectGroup, "d", "", -1), 1);
    int n = Entries(objects, objectGroup);
    EXPECT_EQ(Entry(objects, objectGroup, n).file, c.file);
    EXPECT_LE(Entry(objects, objectGroup, n).file.size(), 51u);
  }
}

TEST_F(SaveToGallery, AProjectThatCannotBeStoredLeavesNoFilesAndTheScenesPaths) {
  ASSERT_EQ(OpenFileByKind(OPEN_MODEL, ".\\", "scenes\\torus.scx"), 1);
  CGallery* projects = Show(1);
  const int group = FirstUserGroup(projects);
  // The model can be copied but the background file does not exist, so the save fails with part of
  // its work possibly done.
  std::snprintf(m_oImageDesc.oSceneDesc.szBgImagePath, 128, ".\\background\\missing.bmp");
  const SceneDesc before = m_oImageDesc.oSceneDesc;
  EXPECT_EQ(AddToLibrary(group, "x", "", -1), 0);
  EXPECT_EQ(Entries(projects, group), 0);
  EXPECT_STREQ(m_oImageDesc.oSceneDesc.szModelPath, before.szModelPath);
  EXPECT_STREQ(m_oImageDesc.oSceneDesc.szBgImagePath, before.szBgImagePath);
  for (const char* folder : kUserFolders)
    EXPECT_TRUE(fs::is_empty(Path(folder))) << folder;
  // The scene description is global, so the path to the missing picture is removed before another
  // test uses it.
  m_oImageDesc.oSceneDesc.szBgImagePath[0] = '\0';
}

TEST_F(SaveToGallery, ExitWithYesShutsDownOnlyWhenTheProjectWasStored) {
  struct Case {
    std::vector<PopupStep> steps;
    int result;
  };
  // The cancelled case comes first: it expects shutDown to be 0, and nothing in the loop resets it
  // after the case that shuts down.
  const Case cases[] = {
      {{Click(kHostSaveToGallery, "cancel")}, 0},
      {{EmptyName(), Type("Before leaving"), Key(VK_RETURN)}, 1},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(OpenFileByKind(OPEN_MODEL, ".\\", "scenes\\torus.scx"), 1);
    frame->sceneLoaded = 1;
    // The saved copy is taken first and the camera moved after it, so the scene counts as changed
    // and leaving it brings up the questions.
    g_savedDesc = m_oImageDesc;
    m_oImageDesc.oSceneDesc.fCamDistance += 1.0f;
    PlatformPushDialogAnswer(GetResString(5260), IDOK);
    PlatformPushDialogAnswer(GetResString(5158), IDYES);
    // ConfirmExit returns only when its message boxes and the save page are done, so both answers
    // and the page's steps are queued before the call.
    Then(c.steps);
    EXPECT_EQ(ConfirmExit(frame), c.result);
    EXPECT_TRUE(AllStepsRun());
    EXPECT_EQ(frame->shutDown, c.result);
  }
  // Number 0 was still free for the second case, in line with the cancelled one having stored
  // nothing.
  EXPECT_TRUE(fs::exists(Path("project\\usr\\torus#0.vpj")));
}

}  // namespace
