/*
 * Checks by tables how relative paths are judged and rewritten: which stay inside the program
 * folder, which of those belong to the user, and where a user's file or icon goes. An empty result
 * means that no target exists.
 */
#include <gtest/gtest.h>

#include "gallery/item_paths.h"

namespace {

using namespace gallery;

// A user path must be safe first and then have a whole folder named usr, in either case, so usrx
// does not count and an upward step spoils any path.
TEST(ItemPaths, OnlyRelativePathsInsideTheProgramFolderAreSafe) {
  struct Case {
    const char* path;
    bool safe;
    bool user;
  } cases[] = {
      {"scenes\\usr\\a.scx", true, true},
      {"System\\Object\\USR\\a.gif", true, true},
      {"scenes\\a.scx", true, false},
      {"scenes\\usrx\\a.scx", true, false},
      {"usr", true, true},
      {".\\scenes\\usr\\a.scx", true, true},
      {"scenes\\usr\\..\\..\\a.scx", false, false},
      {"..\\usr\\a.scx", false, false},
      {"scenes/usr/../x", false, false},
      {"\\usr\\a.scx", false, false},
      {"/tmp/usr/a", false, false},
      {"c:\\usr\\a.scx", false, false},
      {"scenes\\usr\\a:b", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSafeRelativePath(c.path), c.safe) << c.path;
    EXPECT_EQ(IsUserPath(c.path), c.user) << c.path;
  }
  EXPECT_FALSE(IsSafeRelativePath(nullptr));
}

// Files get the folder after the first part of the path, icons after the second; a path with too
// few parts gives an empty string.
TEST(ItemPaths, UserTargetsInsertTheUserFolder) {
  EXPECT_EQ(UserFileTarget("scenes\\a.scx"), "scenes\\usr\\a.scx");
  EXPECT_EQ(UserFileTarget("scenes\\sub\\a.scx"), "scenes\\usr\\sub\\a.scx");
  EXPECT_EQ(UserFileTarget("a.scx"), "");
  EXPECT_EQ(UserIconTarget("system\\object\\a.gif"), "system\\object\\usr\\a.gif");
  EXPECT_EQ(UserIconTarget("system\\a.gif"), "");
  EXPECT_EQ(UserIconTarget("a.gif"), "");
}

}  // namespace
