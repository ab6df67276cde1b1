#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gallery/gallery.h"
#include "gallery_test_support.h"
#include "platform/files.h"
#include "testsupport/temp_dir.h"

using gallery_test::Fixture;
using gallery_test::ReadText;
using gallery_test::Written;

namespace {

using namespace std::string_literals;

std::string Crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

struct EntryTexts {
  char desc[gallery::kGalleryTextSize];
  char file[gallery::kGalleryTextSize];
  char icon[gallery::kGalleryTextSize];
  char user[gallery::kGalleryTextSize];
};

EntryTexts Entry(const CGallery& gallery, int group, int entry) {
  EntryTexts texts{};
  EXPECT_EQ(gallery.GetEntry(group, entry, texts.desc, texts.file, texts.icon, texts.user), 1);
  return texts;
}

TEST(GalleryFile, FixtureReadsAndWritesBackByteForByte) {
  testsupport::TempDir dir;
  const std::string fixture = Fixture("sample.cfg");
  const std::string path = dir.write("System/Material.cfg", fixture).string();

  CGallery gallery;
  ASSERT_EQ(gallery.Read(path.c_str()), 1) << gallery.LastError().message;
  EXPECT_EQ(gallery.GetName(), "Material");
  EXPECT_EQ(gallery.GetPath(), path);
  int groups = 0;
  gallery.GetGroupCount(&groups);
  ASSERT_EQ(groups, 4);

  const struct {
    int group;
    const char* name;
    const char* desc;
    int entries;
    int kind;
  } kGroups[] = {{1, "Metals", "Polished and brushed metals", 3, 0},
                 {2, "Empty", "", 0, 0},
                 {3, "My materials", "User items", 2, 1},
                 {4, "Stones", "a=b", 1, 0}};
  for (const auto& expected : kGroups) {
    char name[gallery::kGalleryTextSize], desc[gallery::kGalleryTextSize];
    int entries = -1, kind = -1;
    ASSERT_EQ(gallery.GetGroup(expected.group, name, desc, &entries, &kind), 1);
    EXPECT_STREQ(name, expected.name);
    EXPECT_STREQ(desc, expected.desc);
    EXPECT_EQ(entries, expected.entries);
    EXPECT_EQ(kind, expected.kind);
  }
  EXPECT_STREQ(Entry(gallery, 1, 3).file, "material\\copper.mtl");
  EXPECT_STREQ(Entry(gallery, 3, 2).desc, "x=y=z");
  EXPECT_STREQ(Entry(gallery, 3, 1).user, "test");
  EXPECT_STREQ(Entry(gallery, 4, 1).icon, "system\\material\\marble.gif");

  EXPECT_EQ(Written(gallery), fixture);
}

TEST(GalleryFile, CrlfFileReadsAsLf) {
  const std::string fixture = Fixture("sample.cfg");
  CGallery gallery;
  ASSERT_EQ(ReadText(gallery, Crlf(fixture)), 1) << gallery.LastError().message;
  EXPECT_EQ(Written(gallery), fixture);
}

TEST(GalleryFile, EmptyGalleryIsFourLinesAndReadsBackEmpty) {
  CGallery empty;
  const std::string text = Written(empty);
  EXPECT_EQ(text, "[gallery]\nname=\ndesc=\ngroup_count=0\n");
  CGallery back;
  ASSERT_EQ(ReadText(back, text), 1);
  int groups = -1;
  back.GetGroupCount(&groups);
  EXPECT_EQ(groups, 0);
}

TEST(GalleryFile, GroupNumbersFrom1000HaveFourDigits) {
  CGallery gallery;
  for (int i = 1; i <= 1001; ++i) ASSERT_EQ(gallery.AddGroup(("g" + std::to_string(i)).c_str(), "", i % 2), 1);
  ASSERT_EQ(gallery.AddEntry(1001, "last", "f", "i", "u"), 1);
  const std::string text = Written(gallery);
  EXPECT_NE(text.find("\ngroup999_kind=1\ngroup1000_name=g1000\n"), std::string::npos);
  EXPECT_NE(text.find("\n[group1001]\nentry001_desc=last\n"), std::string::npos);
  CGallery back;
  ASSERT_EQ(ReadText(back, text), 1) << back.LastError().message;
  EXPECT_EQ(Written(back), text);
}

// Files that differ from what the writer makes: how each reads.
struct ReadCase {
  const char* what;
  std::string content;
  GalleryStatus status;
  const char* section;  // of a failure
  const char* key;
  const char* expectedName;  // of a success
};

const std::string kHead = "[gallery]\nname=N\ndesc=D\n";

std::vector<ReadCase> ReadCases() {
  return {
      {"first line is passed over whatever it holds", "junk\nname=A\ndesc=D\ngroup_count=0\n", GalleryStatus::Ok, "",
       "", "A"},
      {"without its header the first key line is lost", "name=A\ndesc=D\ngroup_count=0\n",
       GalleryStatus::MissingKey, "gallery", "name", nullptr},
      {"keys are case-sensitive", "[gallery]\nName=A\ndesc=D\ngroup_count=0\n", GalleryStatus::MissingKey,
       "gallery", "name", nullptr},
      {"keys must keep their order", "[gallery]\ndesc=D\nname=A\ngroup_count=0\n", GalleryStatus::MissingKey,
       "gallery", "desc", nullptr},
      {"an unknown section ends the search", "[gallery]\nname=A\n[other]\ndesc=D\ngroup_count=0\n",
       GalleryStatus::MissingKey, "gallery", "desc", nullptr},
      {"an empty file", "", GalleryStatus::MissingKey, "gallery", "name", nullptr},
      {"a non-number count is 0", kHead + "group_count=many\n", GalleryStatus::Ok, "", "", "N"},
      {"a group key missing before the first group section",
       kHead + "group_count=2\ngroup001_name=a\ngroup001_desc=\ngroup001_entry_count=0\ngroup001_kind=0\n"
               "[group001]\n[group002]\n",
       GalleryStatus::MissingKey, "gallery", "group002_name", nullptr},
      {"an entry key missing in its own section is not taken from the next",
       kHead + "group_count=2\n"
               "group001_name=a\ngroup001_desc=\ngroup001_entry_count=1\ngroup001_kind=0\n"
               "group002_name=b\ngroup002_desc=\ngroup002_entry_count=1\ngroup002_kind=1\n"
               "[group001]\nentry001_desc=x\nentry001_file=f\nentry001_icon=i\n"
               "[group002]\nentry001_desc=y\nentry001_file=g\nentry001_icon=j\nentry001_user_data=u\n",
       GalleryStatus::MissingKey, "group001", "entry001_user_data", nullptr},
      {"a count above the entries present",
       kHead + "group_count=1\ngroup001_name=a\ngroup001_desc=\ngroup001_entry_count=2\ngroup001_kind=0\n"
               "[group001]\nentry001_desc=x\nentry001_file=f\nentry001_icon=i\nentry001_user_data=u\n",
       GalleryStatus::MissingKey, "group001", "entry002_desc", nullptr},
      {"a value over 255 characters", "[gallery]\nname=" + std::string(256, 'n') + "\ndesc=D\ngroup_count=0\n",
       GalleryStatus::BadValue, "gallery", "name", nullptr},
      {"a value of 255 characters", "[gallery]\nname=" + std::string(255, 'n') + "\ndesc=D\ngroup_count=0\n",
       GalleryStatus::Ok, "", "", nullptr},
      {"a long line that is not a wanted key is passed over",
       "[gallery]\n" + std::string(5000, 'x') + "=y\nname=A\ndesc=D\ngroup_count=0\n", GalleryStatus::Ok, "", "",
       "A"},
      {"a zero byte in a value", "[gallery]\nname=A\0B\ndesc=D\ngroup_count=0\n"s,
       GalleryStatus::BadValue, "gallery", "name", nullptr},
      {"a carriage return inside a value", "[gallery]\nname=A\r\r\ndesc=D\ngroup_count=0\n", GalleryStatus::BadValue,
       "gallery", "name", nullptr},
      {"a last line without a line break keeps all its characters", kHead + "group_count=10", GalleryStatus::MissingKey,
       "gallery", "group001_name", nullptr},
  };
}

TEST(GalleryFile, ReadsOddFilesAsDocumented) {
  for (const ReadCase& c : ReadCases()) {
    SCOPED_TRACE(c.what);
    CGallery gallery;
    const int result = ReadText(gallery, c.content);
    EXPECT_EQ(gallery.LastError().status, c.status) << gallery.LastError().message;
    if (c.status == GalleryStatus::Ok) {
      EXPECT_EQ(result, 1);
      if (c.expectedName) {
        EXPECT_EQ(gallery.GetName(), c.expectedName);
      }
      EXPECT_FALSE(gallery.GetPath().empty());
    } else {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(gallery.LastError().section, c.section);
      EXPECT_EQ(gallery.LastError().key, c.key);
      EXPECT_FALSE(gallery.LastError().message.empty());
      EXPECT_TRUE(gallery.GetPath().empty()) << "a damaged file must not be rewritten by later changes";
    }
  }
}

TEST(GalleryFile, CountsFollowTheFileAndExtraLinesArePassedOver) {
  // Group 1 says 1 entry but holds 2; empty group 2 comes between; group 3 is still found.
  const std::string text = kHead +
                           "group_count=3\n"
                           "group001_name=a\ngroup001_desc=\ngroup001_entry_count=1\ngroup001_kind=0\n"
                           "group002_name=b\ngroup002_desc=\ngroup002_entry_count=0\ngroup002_kind=0\n"
                           "group003_name=c\ngroup003_desc=\ngroup003_entry_count=1\ngroup003_kind=-4\n"
                           "[group001]\n"
                           "entry001_desc=x\nentry001_file=f\nentry001_icon=i\nentry001_user_data=u\n"
                           "entry002_desc=extra\nentry002_file=f2\nentry002_icon=i2\nentry002_user_data=u2\n"
                           "[group002]\n[group003]\n"
                           "entry001_desc=z\nentry001_file=h\nentry001_icon=k\nentry001_user_data=v";
  CGallery gallery;
  ASSERT_EQ(ReadText(gallery, text), 1) << gallery.LastError().message;
  int count = 0, kind = 0;
  gallery.GetEntryCount(1, &count);
  EXPECT_EQ(count, 1);
  gallery.GetGroup(3, nullptr, nullptr, &count, &kind);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(kind, -4);
  EXPECT_STREQ(Entry(gallery, 3, 1).desc, "z");
  EXPECT_STREQ(Entry(gallery, 3, 1).user, "v");
}

TEST(GalleryFile, ReadStopsAtDamageKeepingWhatItRead) {
  const std::string text = kHead +
                           "group_count=2\ngroup001_name=a\ngroup001_desc=\ngroup001_entry_count=0\ngroup001_kind=1\n";
  CGallery gallery;
  ASSERT_EQ(ReadText(gallery, text), 0);
  int groups = 0;
  gallery.GetGroupCount(&groups);
  EXPECT_EQ(groups, 1);
  EXPECT_EQ(gallery.GetName(), "N");
}

TEST(GalleryFile, ReadOfAMissingOrUnreadablePathLeavesTheGalleryAlone) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir / "folder.cfg");
  const struct {
    std::string path;
    GalleryStatus status;
  } kCases[] = {{(dir / "absent.cfg").string(), GalleryStatus::NotFound},
                {(dir / "folder.cfg").string(), GalleryStatus::CannotOpen},
                {"", GalleryStatus::NotFound}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    CGallery gallery;
    ASSERT_EQ(gallery.AddGroup("kept", "", 0), 1);
    EXPECT_EQ(gallery.Read(c.path.c_str()), 0);
    EXPECT_EQ(gallery.LastError().status, c.status);
    int groups = 0;
    gallery.GetGroupCount(&groups);
    EXPECT_EQ(groups, 1);
  }
}

TEST(GalleryFile, PathsResolveIgnoringCase) {
  testsupport::TempDir dir;
  dir.write("System/Effect.cfg", Fixture("sample.cfg"));
  CGallery gallery;
  const std::string path = dir.str() + "\\system\\EFFECT.CFG";
  ASSERT_EQ(gallery.Read(path.c_str()), 1) << gallery.LastError().message;
  ASSERT_EQ(gallery.AddGroup("new", "", 1), 1) << gallery.LastError().message;
  EXPECT_NE(dir.read("System/Effect.cfg").find("group005_name=new\n"), std::string::npos);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "System"), {}), 1) << "no stray files";
}

TEST(GalleryFile, WriteReplacesAReadOnlyFile) {
  testsupport::TempDir dir;
  const std::string path = dir.write("ro.cfg", "old").string();
  ASSERT_TRUE(SetFileAttributes(path.c_str(), FILE_ATTRIBUTE_READONLY));
  CGallery gallery;
  ASSERT_EQ(gallery.Write(path.c_str()), 1) << gallery.LastError().message;
  EXPECT_EQ(dir.read("ro.cfg"), "[gallery]\nname=\ndesc=\ngroup_count=0\n");
  EXPECT_EQ(GetFileAttributes(path.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
}

TEST(GalleryFile, FailedWritesAreReportedAndLoseNothing) {
  testsupport::TempDir dir;
  CGallery gallery;
  ASSERT_EQ(gallery.AddGroup("g", "", 0), 1);
  const std::string intoMissingFolder = (dir / "missing" / "x.cfg").string();
  EXPECT_EQ(gallery.Write(intoMissingFolder.c_str()), 0);
  EXPECT_EQ(gallery.LastError().status, GalleryStatus::WriteFailed);
  EXPECT_FALSE(gallery.LastError().message.empty());
  EXPECT_EQ(gallery.Write(""), 0);

  // A bound gallery whose folder went away: the change is made, the save failure reported.
  const std::string path = dir.write("sub/g.cfg", Fixture("sample.cfg")).string();
  CGallery bound;
  ASSERT_EQ(bound.Read(path.c_str()), 1);
  std::filesystem::remove_all(dir / "sub");
  EXPECT_EQ(bound.AddEntry(1, "d", "f", "i", "u"), 0);
  EXPECT_EQ(bound.LastError().status, GalleryStatus::WriteFailed);
  int entries = 0;
  bound.GetEntryCount(1, &entries);
  EXPECT_EQ(entries, 4);
}

}  // namespace
