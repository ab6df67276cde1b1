#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gallerymerge/gallery_merge.h"

namespace {

using gallerymerge::CGalleryMerge;
using gallerymerge::MergeGalleries;
using gallerymerge::RebuildByKind;

struct E {
  const char* desc;
  const char* file;
};
struct G {
  const char* name;
  int kind;
  std::vector<E> entries;
};

void Build(CGallery& gallery, const std::vector<G>& groups) {
  for (const G& g : groups) {
    ASSERT_EQ(gallery.AddGroup(g.name, (std::string(g.name) + " desc").c_str(), g.kind), 1);
    int number = 0;
    gallery.GetGroupCount(&number);
    for (const E& e : g.entries) {
      ASSERT_EQ(gallery.AddEntry(number, e.desc, e.file, (std::string(e.desc) + ".gif").c_str(), "u"), 1);
    }
  }
}

// "Name/kind: desc(file) ...; Name/kind: ..." with each group's own desc checked on the side.
std::string Describe(const CGallery& gallery) {
  std::string out;
  int groups = 0;
  gallery.GetGroupCount(&groups);
  for (int i = 1; i <= groups; ++i) {
    char name[gallery::kGalleryTextSize], desc[gallery::kGalleryTextSize];
    int count = 0, kind = 0;
    gallery.GetGroup(i, name, desc, &count, &kind);
    EXPECT_EQ(std::string(desc), std::string(name) + " desc") << "a group keeps its own desc";
    if (i > 1) out += "; ";
    out += std::string(name) + "/" + std::to_string(kind) + ":";
    for (int j = 1; j <= count; ++j) {
      char d[gallery::kGalleryTextSize], f[gallery::kGalleryTextSize], icon[gallery::kGalleryTextSize],
          u[gallery::kGalleryTextSize];
      gallery.GetEntry(i, j, d, f, icon, u);
      EXPECT_EQ(std::string(icon), std::string(d) + ".gif") << "all four texts travel together";
      out += std::string(" ") + d + "(" + f + ")";
    }
  }
  return out;
}

struct MergeCase {
  const char* what;
  std::vector<G> first;
  std::vector<G> second;
  const char* expected;  // after merge and rebuild
};

TEST(GalleryMerge, MergesGroupsByNameAndKindAndEntriesByFile) {
  const MergeCase kCases[] = {
      {"disjoint groups are appended", {{"A", 0, {{"x", "f1"}}}}, {{"B", 0, {{"y", "f2"}}}},
       "A/0: x(f1); B/0: y(f2)"},
      {"names match ignoring case; the target keeps its name",
       {{"Metals", 0, {{"gold", "g"}}}}, {{"METALS", 0, {{"silver", "s"}}}}, "Metals/0: gold(g) silver(s)"},
      {"the same name of another kind is a new group", {{"A", 0, {{"x", "f"}}}}, {{"A", 1, {{"y", "g"}}}},
       "A/0: x(f); A/1: y(g)"},
      {"an entry with the same file, ignoring case, is overwritten",
       {{"A", 0, {{"old", "Gold.MTL"}, {"keep", "k"}}}}, {{"a", 0, {{"new", "gold.mtl"}}}},
       "A/0: new(gold.mtl) keep(k)"},
      {"groups appended in this run are not matched",
       {}, {{"N", 1, {{"x", "f"}}}, {"n", 1, {{"y", "f"}}}}, "N/1: x(f); n/1: y(f)"},
      {"a new group takes two entries with one file",
       {}, {{"N", 0, {{"x", "f"}, {"y", "F"}}}}, "N/0: x(f) y(F)"},
      {"a pre-merge entry is overwritten twice",
       {{"A", 0, {{"old", "f"}}}}, {{"A", 0, {{"x", "f"}, {"y", "f"}}}}, "A/0: y(f)"},
      {"without a pre-merge entry both are appended",
       {{"A", 0, {{"old", "g"}}}}, {{"A", 0, {{"x", "f"}, {"y", "f"}}}}, "A/0: old(g) x(f) y(f)"},
      {"kind 0 groups come before kind 1 groups",
       {{"U", 1, {}}, {"F", 0, {}}}, {{"V", 1, {}}, {"G", 0, {}}}, "F/0:; G/0:; U/1:; V/1:"},
      {"groups of other kinds are left out", {{"A", 2, {{"x", "f"}}}, {"B", 0, {}}}, {{"C", -1, {}}}, "B/0:"},
      {"an empty second gallery changes nothing", {{"A", 1, {{"x", "f"}}}}, {}, "A/1: x(f)"},
  };
  for (const MergeCase& c : kCases) {
    SCOPED_TRACE(c.what);
    CGallery first, second, result;
    Build(first, c.first);
    Build(second, c.second);
    MergeGalleries(first, second);
    RebuildByKind(result, first);
    EXPECT_EQ(Describe(result), c.expected);
  }
}

TEST(GalleryMerge, RebuildKeepsTheNameAndReportsWhatItLeavesOut) {
  CGallery first, second, result;
  ASSERT_EQ(first.SetInfo("Object", "objects"), 1);
  ASSERT_EQ(second.SetInfo("Other", "ignored"), 1);
  Build(first, {{"A", 0, {}}, {"Odd", 7, {{"x", "f"}}}});
  Build(second, {{"Neg", -1, {}}});
  MergeGalleries(first, second);
  const auto leftOut = RebuildByKind(result, first);
  EXPECT_EQ(result.GetName(), "Object");
  EXPECT_EQ(result.GetDesc(), "objects");
  ASSERT_EQ(leftOut.size(), 2u);
  EXPECT_EQ(leftOut[0].name, "Odd");
  EXPECT_EQ(leftOut[0].kind, 7);
  EXPECT_EQ(leftOut[1].name, "Neg");
  EXPECT_EQ(leftOut[1].kind, -1);
}

TEST(GalleryMerge, LookupsSeeOnlyWhatThereWasBeforeTheMerge) {
  CGallery target;
  Build(target, {{"A", 0, {{"x", "f"}}}});
  CGalleryMerge merge(target);
  EXPECT_EQ(merge.FindGroupByNameAndKind("a", 0), 0) << "nothing counted before Merge";
  CGallery empty;
  merge.Merge(empty);
  EXPECT_EQ(merge.FindGroupByNameAndKind("a", 0), 1);
  EXPECT_EQ(merge.FindGroupByNameAndKind("a", 1), 0);
  EXPECT_EQ(merge.FindEntryByFile(0, "f"), 0);
  EXPECT_EQ(merge.FindEntryByFile(2, "f"), 0);
}

}  // namespace
