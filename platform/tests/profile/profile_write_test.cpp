#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>

#include "platform/profile.h"
#include "testsupport/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const char kBase[] = "; top comment\n[A]\nx=1\n; inside\ny=2\n\n[B]\nz=3\n";

struct WriteCase {
  const char* name;
  const char* before;  // nullptr: no file
  std::function<BOOL(const char*)> write;
  const char* after;
};

TEST(ProfileWrite, EditsKeepCommentsAndOrder) {
  const WriteCase cases[] = {
      {"change a value", kBase, [](auto f) { return WritePrivateProfileString("a", "X", "5", f); },
       "; top comment\n[A]\nx=5\n; inside\ny=2\n\n[B]\nz=3\n"},
      {"add a key at the end of its section", kBase,
       [](auto f) { return WritePrivateProfileString("A", "New", "v", f); },
       "; top comment\n[A]\nx=1\n; inside\ny=2\nNew=v\n\n[B]\nz=3\n"},
      {"add a section", kBase, [](auto f) { return WritePrivateProfileString("C", "k", "v w", f); },
       "; top comment\n[A]\nx=1\n; inside\ny=2\n\n[B]\nz=3\n\n[C]\nk=v w\n"},
      {"NULL value deletes the key", kBase, [](auto f) { return WritePrivateProfileString("A", "x", nullptr, f); },
       "; top comment\n[A]\n; inside\ny=2\n\n[B]\nz=3\n"},
      {"NULL key deletes the section", kBase, [](auto f) { return WritePrivateProfileString("a", nullptr, nullptr, f); },
       "; top comment\n[B]\nz=3\n"},
      {"deleting what is absent changes nothing", kBase,
       [](auto f) { return WritePrivateProfileString("A", "none", nullptr, f); }, kBase},
      {"a key found twice is deleted twice", "[S]\nk=1\n[s]\nK=2\nm=3\n",
       [](auto f) { return WritePrivateProfileString("S", "k", nullptr, f); }, "[S]\n[s]\nm=3\n"},
      {"CRLF files stay CRLF", "[A]\r\nx=1\r\n", [](auto f) { return WritePrivateProfileString("A", "y", "2", f); },
       "[A]\r\nx=1\r\ny=2\r\n"},
      {"the file is created on first write", nullptr,
       [](auto f) { return WritePrivateProfileString("Parameter", "GIFColor", "256", f); },
       "[Parameter]\r\nGIFColor=256\r\n"},
      {"a section is replaced whole", kBase, [](auto f) { return WritePrivateProfileSection("A", "p=1\0q=2\0", f); },
       "; top comment\n[A]\np=1\nq=2\n\n[B]\nz=3\n"},
      {"a new section from a list", "[A]\nx=1\n", [](auto f) { return WritePrivateProfileSection("N", "k=v\0", f); },
       "[A]\nx=1\n\n[N]\nk=v\n"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir temp;
    std::string file = (temp / "test.ini").string();
    if (c.before) temp.write("test.ini", c.before);
    EXPECT_TRUE(c.write(file.c_str()));
    EXPECT_EQ(temp.read("test.ini"), c.after);
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
  }
}

TEST(ProfileWrite, ValuesReadBackAndUnchangedWritesKeepTheFile) {
  testsupport::TempDir temp;
  std::string file = (temp / "x.ini").string();
  ASSERT_TRUE(WritePrivateProfileString("SavePath", "Path", "/home/user/My Images", file.c_str()));
  char buffer[64];
  GetPrivateProfileString("savepath", "PATH", "", buffer, sizeof buffer, file.c_str());
  EXPECT_STREQ(buffer, "/home/user/My Images");
  ASSERT_TRUE(WritePrivateProfileString("PageDown", "Ad1", "0", file.c_str()));
  EXPECT_EQ(GetPrivateProfileInt("PageDown", "Ad1", 255, file.c_str()), 0u);

  struct stat before, after;
  ASSERT_EQ(stat(file.c_str(), &before), 0);
  ASSERT_TRUE(WritePrivateProfileString("PageDown", "ad1", "0", file.c_str()));
  ASSERT_EQ(stat(file.c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);  // nothing to change: not rewritten

  // Changes made by someone else are seen (the parse cache follows the file).
  temp.write("x.ini", "[PageDown]\nAd1=17\n");
  EXPECT_EQ(GetPrivateProfileInt("PageDown", "Ad1", 255, file.c_str()), 17u);
}

TEST(ProfileWrite, BareNamesLiveInTheCurrentFolder) {
  testsupport::TempDir temp;
  char previous[PATH_MAX];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(temp.str().c_str()), 0);
  EXPECT_TRUE(WritePrivateProfileString("Name", "ClassName", "Studio", "q7l2.ini"));
  char buffer[32];
  EXPECT_EQ(GetPrivateProfileString("Name", "ClassName", "", buffer, sizeof buffer, "Q7L2.INI"), 6u);
  EXPECT_EQ(GetPrivateProfileString("Name", "ClassName", "", buffer, sizeof buffer, ".\\q7l2.ini"), 6u);
  ASSERT_EQ(chdir(previous), 0);
  EXPECT_EQ(temp.read("q7l2.ini"), "[Name]\r\nClassName=Studio\r\n");
}

TEST(ProfileWrite, RefusedWritesLoseNothing) {
  testsupport::TempDir temp;
  temp.write("readonly.ini", "[A]\nx=1\n");
  fs::permissions(temp / "readonly.ini", fs::perms::owner_read | fs::perms::group_read);
  fs::create_directories(temp / "folder.ini");
  temp.write("good.ini", "[A]\nx=1\n");
  const std::string readOnly = (temp / "readonly.ini").string(), folder = (temp / "folder.ini").string(),
                    good = (temp / "good.ini").string(), noFolder = (temp / "none/x.ini").string();
  struct {
    std::function<BOOL()> write;
    DWORD error;
  } cases[] = {
      {[&] { return WritePrivateProfileString("A", "x", "2", readOnly.c_str()); }, ERROR_ACCESS_DENIED},
      {[&] { return WritePrivateProfileString("A", "x", "2", folder.c_str()); }, ERROR_ACCESS_DENIED},
      {[&] { return WritePrivateProfileString("A", "x", "2", noFolder.c_str()); }, ERROR_PATH_NOT_FOUND},
      {[&] { return WritePrivateProfileString("A", "x", "2\n[B]\ny=3", good.c_str()); }, ERROR_INVALID_PARAMETER},
      {[&] { return WritePrivateProfileString("A", "k=v", "2", good.c_str()); }, ERROR_INVALID_PARAMETER},
      {[&] { return WritePrivateProfileString("A]", "k", "2", good.c_str()); }, ERROR_INVALID_PARAMETER},
      {[&] { return WritePrivateProfileString("A", "[B]", "2", good.c_str()); }, ERROR_INVALID_PARAMETER},
      {[&] { return WritePrivateProfileString(nullptr, "k", "2", good.c_str()); }, ERROR_INVALID_PARAMETER},
      {[&] { return WritePrivateProfileString("A", "k", "2", nullptr); }, ERROR_INVALID_PARAMETER},
      {[&] { return WritePrivateProfileSection("A", "ok=1\0bad\nline=2\0", good.c_str()); }, ERROR_INVALID_PARAMETER},
      {[&] { return WritePrivateProfileSection("A", "ok=1\0 [B]\0", good.c_str()); }, ERROR_INVALID_PARAMETER},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_FALSE(cases[i].write()) << "case " << i;
    EXPECT_EQ(GetLastError(), cases[i].error) << "case " << i;
  }
  EXPECT_EQ(temp.read("readonly.ini"), "[A]\nx=1\n");
  EXPECT_EQ(temp.read("good.ini"), "[A]\nx=1\n");
  EXPECT_TRUE(fs::is_directory(temp / "folder.ini"));
}

TEST(ProfileWrite, WritesThroughASymbolicLinkKeepTheLink) {
  testsupport::TempDir temp;
  temp.write("real/settings.ini", "[A]\nx=1\n");
  fs::create_symlink(temp / "real/settings.ini", temp / "link.ini");
  ASSERT_TRUE(WritePrivateProfileString("A", "x", "2", (temp / "link.ini").c_str()));
  EXPECT_TRUE(fs::is_symlink(temp / "link.ini"));
  EXPECT_EQ(temp.read("real/settings.ini"), "[A]\nx=2\n");
}

}  // namespace
