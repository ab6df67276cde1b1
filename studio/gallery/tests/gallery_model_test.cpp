#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gallery/gallery.h"
#include "gallery/gallery_pages.h"
#include "gallery_test_support.h"
#include "testsupport/temp_dir.h"

using gallery_test::Fixture;
using gallery_test::Written;

namespace {

// Entry descriptions of one group, in order.
std::vector<std::string> Descs(const CGallery& gallery, int group) {
  std::vector<std::string> out;
  int count = 0;
  gallery.GetEntryCount(group, &count);
  for (int j = 1; j <= count; ++j) {
    char desc[gallery::kGalleryTextSize];
    gallery.GetEntry(group, j, desc, nullptr, nullptr, nullptr);
    out.push_back(desc);
  }
  return out;
}

// Two groups: 1 "fixed" (kind 0) with a, b, c; 2 "mine" (kind 1), empty.
void Fill(CGallery& gallery) {
  ASSERT_EQ(gallery.AddGroup("fixed", "ready-made", kGalleryGroupFixed), 1);
  ASSERT_EQ(gallery.AddGroup("mine", "user", kGalleryGroupUser), 1);
  for (const char* d : {"a", "b", "c"}) {
    ASSERT_EQ(gallery.AddEntry(1, d, (std::string("obj\\") + d + ".scx").c_str(), "icon.gif", ""), 1);
  }
}

TEST(GalleryModel, NewGalleryIsEmptyAndUnbound) {
  CGallery gallery;
  int groups = -1;
  EXPECT_EQ(gallery.GetGroupCount(&groups), 1);
  EXPECT_EQ(groups, 0);
  EXPECT_TRUE(gallery.GetName().empty());
  EXPECT_TRUE(gallery.GetPath().empty());
}

TEST(GalleryModel, GroupsKeepTheirHeaderAndOrder) {
  CGallery gallery;
  Fill(gallery);
  char name[gallery::kGalleryTextSize], desc[gallery::kGalleryTextSize];
  int entries = -1, kind = -1;
  ASSERT_EQ(gallery.GetGroup(2, name, desc, &entries, &kind), 1);
  EXPECT_STREQ(name, "mine");
  EXPECT_STREQ(desc, "user");
  EXPECT_EQ(entries, 0);
  EXPECT_EQ(kind, 1);

  ASSERT_EQ(gallery.SetGroup(1, "renamed", "new desc"), 1);
  ASSERT_EQ(gallery.GetGroup(1, name, desc, &entries, &kind), 1);
  EXPECT_STREQ(name, "renamed");
  EXPECT_STREQ(desc, "new desc");
  EXPECT_EQ(entries, 3) << "entries stay";
  EXPECT_EQ(kind, 0) << "kind stays";
}

TEST(GalleryModel, OutOfRangeNumbersAreRefusedAndChangeNothing) {
  CGallery gallery;
  Fill(gallery);
  const std::string before = Written(gallery);
  char text[gallery::kGalleryTextSize];
  int value = 0;
  const std::vector<std::pair<const char*, std::function<int()>>> kCalls = {
      {"GetGroup 0", [&] { return gallery.GetGroup(0, text, text, &value, &value); }},
      {"GetGroup 3", [&] { return gallery.GetGroup(3, text, text, &value, &value); }},
      {"SetGroup -1", [&] { return gallery.SetGroup(-1, "x", "y"); }},
      {"DeleteGroup 3", [&] { return gallery.DeleteGroup(3, 0); }},
      {"GetEntryCount 0", [&] { return gallery.GetEntryCount(0, &value); }},
      {"GetEntry 1/0", [&] { return gallery.GetEntry(1, 0, text, text, text, text); }},
      {"GetEntry 1/4", [&] { return gallery.GetEntry(1, 4, text, text, text, text); }},
      {"GetEntry 2/1 of an empty group", [&] { return gallery.GetEntry(2, 1, text, text, text, text); }},
      {"InsertEntry one past the count", [&] { return gallery.InsertEntry(1, 4, "d", "f", "i", "u"); }},
      {"InsertEntry into an empty group", [&] { return gallery.InsertEntry(2, 1, "d", "f", "i", "u"); }},
      {"InsertEntry position 0", [&] { return gallery.InsertEntry(1, 0, "d", "f", "i", "u"); }},
      {"SetEntry 1/4", [&] { return gallery.SetEntry(1, 4, "d", "f", "i", "u"); }},
      {"AddEntry 3", [&] { return gallery.AddEntry(3, "d", "f", "i", "u"); }},
      {"DeleteEntry 1/4", [&] { return gallery.DeleteEntry(1, 4); }},
      {"DeleteEntry 9/1", [&] { return gallery.DeleteEntry(9, 1); }},
  };
  for (const auto& [what, call] : kCalls) {
    SCOPED_TRACE(what);
    EXPECT_EQ(call(), 0);
    EXPECT_EQ(gallery.LastError().status, GalleryStatus::BadNumber);
  }
  EXPECT_EQ(Written(gallery), before);
}

TEST(GalleryModel, InsertEntryTakesThePositionGiven) {
  const struct {
    int position;
    std::vector<std::string> expected;
  } kCases[] = {{1, {"new", "a", "b", "c"}}, {2, {"a", "new", "b", "c"}}, {3, {"a", "b", "new", "c"}}};
  for (const auto& c : kCases) {
    CGallery gallery;
    Fill(gallery);
    ASSERT_EQ(gallery.InsertEntry(1, c.position, "new", "f", "i", "u"), 1);
    EXPECT_EQ(Descs(gallery, 1), c.expected) << "position " << c.position;
  }
}

TEST(GalleryModel, EntriesAreSetAndDeleted) {
  CGallery gallery;
  Fill(gallery);
  ASSERT_EQ(gallery.SetEntry(1, 2, "B", "F", "I", "U"), 1);
  char d[gallery::kGalleryTextSize], f[gallery::kGalleryTextSize], i[gallery::kGalleryTextSize],
      u[gallery::kGalleryTextSize];
  ASSERT_EQ(gallery.GetEntry(1, 2, d, f, i, u), 1);
  EXPECT_STREQ(d, "B");
  EXPECT_STREQ(f, "F");
  EXPECT_STREQ(i, "I");
  EXPECT_STREQ(u, "U");
  ASSERT_EQ(gallery.GetEntry(1, 2, nullptr, nullptr, nullptr, nullptr), 1) << "null outs are skipped";

  ASSERT_EQ(gallery.DeleteEntry(1, 1), 1);
  EXPECT_EQ(Descs(gallery, 1), (std::vector<std::string>{"B", "c"}));
  ASSERT_EQ(gallery.AddEntry(2, "x", "f", "i", "u"), 1);
  EXPECT_EQ(Descs(gallery, 2), (std::vector<std::string>{"x"}));
}

TEST(GalleryModel, DeleteGroupHonoursTheOnlyIfEmptyFlag) {
  const struct {
    int group;
    int flag;
    int result;
    int groupsAfter;
  } kCases[] = {
      {1, 1, 0, 2},      // has entries: refused
      {2, 1, 1, 1},      // empty: removed
      {1, 0, 1, 1},      // no flag: removed with its entries
      {1, 0x100, 1, 1},  // only the low byte counts
  };
  for (const auto& c : kCases) {
    CGallery gallery;
    Fill(gallery);
    EXPECT_EQ(gallery.DeleteGroup(c.group, c.flag), c.result) << "group " << c.group << " flag " << c.flag;
    int groups = 0;
    gallery.GetGroupCount(&groups);
    EXPECT_EQ(groups, c.groupsAfter);
  }
  CGallery gallery;
  Fill(gallery);
  ASSERT_EQ(gallery.DeleteGroup(1, 0), 1);
  char name[gallery::kGalleryTextSize];
  gallery.GetGroup(1, name, nullptr, nullptr, nullptr);
  EXPECT_STREQ(name, "mine") << "later groups move up";
}

TEST(GalleryModel, CountFileUsesIgnoresCase) {
  CGallery gallery;
  Fill(gallery);
  ASSERT_EQ(gallery.AddEntry(2, "copy", "OBJ\\A.SCX", "other.gif", ""), 1);
  EXPECT_EQ(gallery.CountFileUses(kGalleryUsesFile, "obj\\a.scx"), 2);
  EXPECT_EQ(gallery.CountFileUses(kGalleryUsesFile, "obj\\b.scx"), 1);
  EXPECT_EQ(gallery.CountFileUses(kGalleryUsesFile, "none"), 0);
  EXPECT_EQ(gallery.CountFileUses(kGalleryUsesIcon, "ICON.GIF"), 3);
  EXPECT_EQ(gallery.CountFileUses(3, "icon.gif"), 0);
  EXPECT_EQ(gallery.CountFileUses(kGalleryUsesFile, nullptr), 0);
}

TEST(GalleryModel, TextsTheFileCannotCarryAreRefused) {
  const std::string longest(gallery::kGalleryTextMax, 'x');
  const std::string tooLong(gallery::kGalleryTextMax + 1, 'x');
  const struct {
    std::string text;
    int result;
  } kCases[] = {{longest, 1}, {tooLong, 0}, {"two\nlines", 0}, {"cr\r", 0}, {"a=b", 1}, {"", 1}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    CGallery gallery;
    Fill(gallery);
    const std::string before = Written(gallery);
    const char* t = c.text.c_str();
    EXPECT_EQ(gallery.AddGroup(t, "", 0), c.result);
    EXPECT_EQ(gallery.SetGroup(1, "ok", t), c.result);
    EXPECT_EQ(gallery.AddEntry(1, "ok", "ok", "ok", t), c.result);
    EXPECT_EQ(gallery.SetEntry(1, 1, t, "ok", "ok", "ok"), c.result);
    EXPECT_EQ(gallery.InsertEntry(1, 1, "ok", t, "ok", "ok"), c.result);
    EXPECT_EQ(gallery.SetInfo(t, ""), c.result);
    if (c.result == 0) {
      EXPECT_EQ(gallery.LastError().status, GalleryStatus::BadText);
      EXPECT_EQ(Written(gallery), before);
    } else {
      char out[gallery::kGalleryTextSize];
      gallery.GetEntry(1, 2, out, nullptr, nullptr, nullptr);
      EXPECT_EQ(out, c.text) << "a stored text comes back whole";
      CGallery back;
      ASSERT_EQ(gallery_test::ReadText(back, Written(gallery)), 1) << back.LastError().message;
      EXPECT_EQ(Written(back), Written(gallery));
    }
  }
}

TEST(GalleryModel, NullTextsCountAsEmpty) {
  CGallery gallery;
  ASSERT_EQ(gallery.AddGroup(nullptr, nullptr, 0), 1);
  ASSERT_EQ(gallery.AddEntry(1, nullptr, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(Descs(gallery, 1), (std::vector<std::string>{""}));
}

TEST(GalleryModel, ChangesRewriteTheBoundFileOnly) {
  testsupport::TempDir dir;
  const std::string path = dir.write("g.cfg", Fixture("sample.cfg")).string();
  CGallery bound;
  ASSERT_EQ(bound.Read(path.c_str()), 1);
  const struct {
    const char* what;
    std::function<int()> change;
    const char* expectedLine;
  } kChanges[] = {
      {"AddGroup", [&] { return bound.AddGroup("Added", "", 1); }, "group005_name=Added\n"},
      {"SetGroup", [&] { return bound.SetGroup(2, "Renamed", "d"); }, "group002_name=Renamed\n"},
      {"AddEntry", [&] { return bound.AddEntry(2, "e", "f", "i", "u"); }, "[group002]\nentry001_desc=e\n"},
      {"InsertEntry", [&] { return bound.InsertEntry(2, 1, "first", "f", "i", "u"); }, "[group002]\nentry001_desc=first\n"},
      {"SetEntry", [&] { return bound.SetEntry(2, 2, "second", "f", "i", "u"); }, "entry002_desc=second\n"},
      {"DeleteEntry", [&] { return bound.DeleteEntry(1, 1); }, "[group001]\nentry001_desc=Silver\n"},
      {"DeleteGroup", [&] { return bound.DeleteGroup(5, 1); }, "group_count=4\n"},
      {"SetInfo", [&] { return bound.SetInfo("Renamed gallery", ""); }, "name=Renamed gallery\n"},
  };
  for (const auto& c : kChanges) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.change(), 1) << bound.LastError().message;
    const std::string onDisk = dir.read("g.cfg");
    EXPECT_NE(onDisk.find(c.expectedLine), std::string::npos) << onDisk;
    EXPECT_EQ(onDisk, Written(bound)) << "the file mirrors memory";
  }

  bound.Clear();
  EXPECT_TRUE(bound.GetPath().empty());
  EXPECT_TRUE(bound.GetName().empty());
  const std::string lastSaved = dir.read("g.cfg");
  ASSERT_EQ(bound.AddGroup("after clear", "", 0), 1);
  EXPECT_EQ(dir.read("g.cfg"), lastSaved) << "an unbound gallery writes nothing";
}

TEST(GalleryModel, TheLongestTextsFitTheCallerBuffers) {
  const std::string longest(gallery::kGalleryTextMax, 'q');
  CGallery gallery;
  ASSERT_EQ(gallery.AddGroup(longest.c_str(), longest.c_str(), 0), 1);
  ASSERT_EQ(gallery.AddEntry(1, longest.c_str(), longest.c_str(), longest.c_str(), longest.c_str()), 1);
  char name[gallery::kGalleryTextSize], desc[gallery::kGalleryTextSize];
  ASSERT_EQ(gallery.GetGroup(1, name, desc, nullptr, nullptr), 1);
  EXPECT_EQ(name, longest);
  char d[gallery::kGalleryTextSize], f[gallery::kGalleryTextSize], i[gallery::kGalleryTextSize],
      u[gallery::kGalleryTextSize];
  ASSERT_EQ(gallery.GetEntry(1, 1, d, f, i, u), 1);
  EXPECT_EQ(u, longest);
}

}  // namespace

namespace {

TEST(GalleryPages, EachItemPageHasItsFile) {
  const struct {
    int page;
    const char* path;
  } kCases[] = {{0, ""}, {1, "C:\\Q7L\\system\\Project.cfg"}, {3, "C:\\Q7L\\system\\Text.cfg"},
                {5, "C:\\Q7L\\system\\Effect.cfg"}, {8, "C:\\Q7L\\system\\Light.cfg"}, {9, ""}, {-1, ""}};
  for (const auto& c : kCases) EXPECT_EQ(gallery::GalleryFilePath("C:\\Q7L", c.page), c.path) << c.page;
}

}  // namespace
