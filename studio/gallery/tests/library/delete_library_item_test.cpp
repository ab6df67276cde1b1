// Deleting user library items: which files go with an entry, and which are refused or kept.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "gallery/gallery.h"
#include "gallery/user_library.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "shell/shell_globals.h"
#include "testsupport/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Tests of DeleteLibraryItem and CopyToProjectLibrary that run on real files in a temporary
// folder. The fixture makes that folder both the current directory and g_appFolder, so the
// relative backslash paths stored in entries resolve inside it. Install fills one page of the
// global g_pGalleries and writes the files its entries name. A test then makes the call and
// compares the return value, the files left on disk, the entry count and, in some cases, the
// number of dialogs logged.
struct Entry {
  const char* file;
  const char* icon;
};

std::string Slashed(std::string path) {
  for (char& c : path) c = c == '\\' ? '/' : c;
  return path;
}

class DeleteLibrary : public testing::Test {
 protected:
  void SetUp() override {
    SetCurrentDirectory(dir.str().c_str());
    std::snprintf(g_appFolder, sizeof g_appFolder, "%s", dir.str().c_str());
    PlatformClearDialogAnswers();
    PlatformClearDialogLog();
  }
  // The galleries are global, so any left here would still be installed when the next test starts
  // and could change which files count as shared.
  void TearDown() override {
    for (CGallery*& gallery : g_pGalleries) {
      delete gallery;
      gallery = nullptr;
    }
  }
  // Page `page` gets one user group holding the entries; their files are written.
  CGallery* Install(int page, const std::vector<Entry>& entries) {
    delete g_pGalleries[page];
    auto* gallery = new CGallery;
    g_pGalleries[page] = gallery;
    gallery->AddGroup("Mine", "", 1);
    for (const Entry& e : entries) {
      gallery->AddEntry(1, "d", e.file, e.icon, "test");
      Write(e.file);
      Write(e.icon);
    }
    return gallery;
  }
  void Write(const char* relative) {
    // A path with ".." is skipped so that nothing is written outside the temporary folder; a test
    // that needs the target of such a path writes it itself.
    if (std::string(relative).find("..") == std::string::npos) dir.write(Slashed(relative), "x");
  }
  bool Exists(const char* relative) const { return fs::exists(dir / Slashed(relative)); }
  // The page must have been filled by Install first, since its gallery pointer is used without a
  // null check.
  int Count(int page) const {
    int count = 0;
    g_pGalleries[page]->GetEntryCount(1, &count);
    return count;
  }

  testsupport::TempDir dir;
};

// A file and its thumbnail are judged separately: each goes only if no remaining entry names it.
// The second case spells the shared file "LIGHT\\Usr\\light#0.lit", so the comparison has to
// ignore letter case.
TEST_F(DeleteLibrary, FilesGoOnlyWhenNothingElseNamesThem) {
  struct Case {
    const char* what;
    std::vector<Entry> entries;   // entry 1 is deleted
    bool fileGoes, iconGoes;
  };
  const Case cases[] = {
      {"unshared item", {{"light\\usr\\light#0.lit", "system\\light\\usr\\light#0.gif"}}, true, true},
      {"file shared by two entries",
       {{"light\\usr\\light#0.lit", "system\\light\\usr\\light#0.gif"},
        {"LIGHT\\Usr\\light#0.lit", "system\\light\\usr\\light#1.gif"}},
       false, true},
      {"thumbnail shared by two entries",
       {{"light\\usr\\light#0.lit", "system\\light\\usr\\light#0.gif"},
        {"light\\usr\\light#1.lit", "system\\light\\usr\\light#0.gif"}},
       true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CGallery* gallery = Install(8, c.entries);
    EXPECT_EQ(DeleteLibraryItem(8, 1, 1, c.entries[0].file, c.entries[0].icon, 0, 1), 1);
    EXPECT_EQ(Exists(c.entries[0].file), !c.fileGoes);
    EXPECT_EQ(Exists(c.entries[0].icon), !c.iconGoes);
    EXPECT_EQ(Count(8), static_cast<int>(c.entries.size()) - 1);
    // The entry is removed from the existing gallery object; the page does not get a new one.
    EXPECT_EQ(gallery, g_pGalleries[8]);
    EXPECT_EQ(PlatformGetDialogLogCount(), 0u);
    // Files that a case keeps, such as light#0.lit in the second, would otherwise still be there
    // for the next case.
    fs::remove_all(dir / "light");
    fs::remove_all(dir / "system");
  }
}

// Each path but the first contains "usr" yet does not lead into the user folder, so finding that
// word in the path is not enough to allow a deletion.
TEST_F(DeleteLibrary, ItemsOutsideTheUserFoldersAreRefusedWithNothingDeleted) {
  const Entry refused[] = {
      {"scenes\\r1.scx", "system\\object\\usr\\r1.gif"},                  // ready-made
      {"scenes\\usr\\..\\r1.scx", "system\\object\\usr\\r1.gif"},         // climbs out of usr
      {"..\\usr\\r1.scx", "system\\object\\usr\\r1.gif"},                 // out of the program folder
      {"\\usr\\scenes\\r1.scx", "system\\object\\usr\\r1.gif"},           // absolute
      {"c:\\usr\\r1.scx", "system\\object\\usr\\r1.gif"},
  };
  for (const Entry& e : refused) {
    SCOPED_TRACE(e.file);
    // Each refusal logs one message, so without this the second round would count 2.
    PlatformClearDialogLog();
    dir.write("scenes/r1.scx", "x");
    Install(2, {e});
    EXPECT_EQ(DeleteLibraryItem(2, 1, 1, e.file, e.icon, 0, 1), 0);
    EXPECT_EQ(PlatformGetDialogLogCount(), 1u) << "the ready-made message";
    EXPECT_TRUE(Exists("scenes\\r1.scx"));
    // The thumbnail does lie in a user folder, but a refusal covers the whole item, so it stays
    // too.
    EXPECT_TRUE(Exists(e.icon));
    EXPECT_EQ(Count(2), 1);
  }
}

TEST_F(DeleteLibrary, FilesOtherPagesOrUserProjectsNameAreKept) {
  // An Object item's model that a project item also brought in, and a thumbnail another page shows.
  Install(1, {{"project\\usr\\p#0.vpj", "system\\object\\usr\\o#0.gif"}});
  // This must follow Install, which has just written "x" to the same file. The length is explicit
  // because the text holds NULs: 5 bytes for "head" and its NUL, 20 for the path, 2 NULs and the
  // literal's own terminator make 28. The path starts with ".\\" while the entry's does not, and
  // the two must still match.
  dir.write("project/usr/p#0.vpj", std::string("head\0.\\scenes\\usr\\o#0.scx\0\0", 28));
  Install(2, {{"scenes\\usr\\o#0.scx", "system\\object\\usr\\o#0.gif"}});
  EXPECT_EQ(DeleteLibraryItem(2, 1, 1, "scenes\\usr\\o#0.scx", "system\\object\\usr\\o#0.gif", 0, 1), 1);
  EXPECT_TRUE(Exists("scenes\\usr\\o#0.scx")) << "named by a user project";
  EXPECT_TRUE(Exists("system\\object\\usr\\o#0.gif")) << "the project page's entry shows it";
  // Keeping both files does not keep the entry.
  EXPECT_EQ(Count(2), 0);
}

// The last argument decides only about the entry: with 0 the file is still deleted and the count
// stays 1.
TEST_F(DeleteLibrary, WithoutTheRemoveFlagTheEntryStays) {
  Install(4, {{"material\\usr\\mat#0.mtl", "system\\material\\usr\\mat#0.gif"}});
  EXPECT_EQ(DeleteLibraryItem(4, 1, 1, "material\\usr\\mat#0.mtl", "system\\material\\usr\\mat#0.gif", 0, 0), 1);
  EXPECT_FALSE(Exists("material\\usr\\mat#0.mtl"));
  EXPECT_EQ(Count(4), 1);
}

}  // namespace

namespace {

// The path buffer is both input and output: it receives the new name on success and keeps its old
// text on failure. Only the last extension is split off, so "wood#2" stays whole and gives
// "wood#2#5.bmp".
TEST_F(DeleteLibrary, CopyToProjectLibraryNamesTheCopyWithTheWholeBase) {
  dir.write("textures/wood#2.bmp", "wood");
  dir.write("project/usr/other.vpj", "");
  char path[128] = "textures\\wood#2.bmp";
  EXPECT_EQ(CopyToProjectLibrary(5, path, sizeof path), 1);
  EXPECT_STREQ(path, ".\\project\\usr\\wood#2#5.bmp");
  EXPECT_EQ(dir.read("project/usr/wood#2#5.bmp"), "wood");
  char bare[128] = "textures\\noext";
  EXPECT_EQ(CopyToProjectLibrary(5, bare, sizeof bare), 0);
  EXPECT_STREQ(bare, "textures\\noext");
  char tight[24] = "textures\\wood#2.bmp";
  EXPECT_EQ(CopyToProjectLibrary(5, tight, sizeof tight), 0) << "the target would not fit";
  EXPECT_STREQ(tight, "textures\\wood#2.bmp");
}

}  // namespace
