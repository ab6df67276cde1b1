// Manifests: one small broken skin per rule, each refused with the manifest's file and line;
// the rules that hold for every skin (child 0 and owners above 99 cannot show an on-look).
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "skin_compiler.h"
#include "skin_manifest.h"
#include "testsupport/temp_dir.h"

namespace {

using skinc::SourceError;

// The order of these lines fixes the child numbers that the rules and expected messages use. #Area
// comes first because child 0 cannot own a linked picture. Each radio's linked picture takes the
// number after it, so @1A is child 2, its picture 3 and @1B 4.
const char kSkin[] =
    "skin T\n"
    "size 200 100\n"
    "columns 255\n"
    "face #Area at 100 0 100 100 nopicture\n"
    "button Go at 10 40 20 20 \"Go\"\n"
    "radio @1A at 10 10 20 20 linkhere\n"
    "radio @1B at 40 10 20 20 linkhere\n"
    "face #Cap at 10 70 40 14 colour #d7dbd4\n"
    "button Open at 50 70 14 14\n"
    "face #View at 70 40 20 20 nopicture\n"
    "face #Bar at 0 90 60 8 cells 4\n"
    "thumbcell 3 50 16 11\n";

// Every rule once, all holding for kSkin.
const char* const kGood[] = {
    "facemax 200 100",     "require Go #Cap",         "order 0 #Area Go",     "tabs @1A @1B",
    "linkedafter 1",       "view #View 20 20",        "caption #Cap",         "bare 0 0 10 10",
    "listbelow #Cap Open 10 0 20", "listabove #Cap Open 60 20", "area #Area 100 100", "at #View 70 40 20 20",
    "cells #Bar 4",        "thumb 3 50 16 11",        "fits Other #Room",
    "columns 255",         "ink #000000 #Cap",
};

// Builds the good manifest, with rule `replace` exchanged for `with`; the default -1 matches no
// rule and exchanges nothing. The comment line in front puts rule i on line i + 2, so `with` must
// stay a single line for later rules to keep their numbers.
std::string Manifest(int replace = -1, const std::string& with = "") {
  std::string text = "# rules\n";
  for (int i = 0; i < static_cast<int>(std::size(kGood)); ++i) text += (i == replace ? with : kGood[i]) + std::string("\n");
  return text;
}

// Gives each test its own directory holding the areas of another skin, which the 'fits' rule looks
// up by name.
class SkinManifest : public ::testing::Test {
 protected:
  // The skin is 200 by 100, so it just fits #Room and is 50 too wide for #Small; one good rule and
  // one broken case rest on this.
  void SetUp() override { dir_.write("Other.areas", "#Room 0 0 200 100\n#Small 0 0 150 100\n"); }
  // Runs the whole chain from both texts to the check and lets a SourceError pass to the caller.
  // The areas returned by CheckManifest are dropped here, so a test that needs them calls it
  // directly.
  void Check(const std::string& manifest, const std::string& skin = kSkin) {
    skinc::SkinSpec parsed = skinc::ParseSkin(skin, "t.skin");
    skinc::CheckManifest(skinc::ParseManifest(manifest, "t.manifest"), parsed, skinc::SkinRecords(parsed), dir_.str());
  }
  testsupport::TempDir dir_;
};

TEST_F(SkinManifest, ASkinKeepingEveryRulePassesAndPublishesItsAreas) {
  skinc::SkinSpec parsed = skinc::ParseSkin(kSkin, "t.skin");
  auto areas = skinc::CheckManifest(skinc::ParseManifest(Manifest(), "t.manifest"), parsed, skinc::SkinRecords(parsed),
                                    dir_.str());
  // Of all the rules in the manifest, just 'area' publishes something. The text has the form of
  // Other.areas: name, position and size, here those of #Area in the skin.
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(skinc::AreasText(areas), "#Area 100 0 100 100\n");
}

// Breaks one rule at a time in an otherwise good manifest, so the reported line and text must come
// from that rule.
TEST_F(SkinManifest, EachRuleRefusesItsBrokenSkin) {
  // The numbers sit close to the good ones to pin the limits. The bare strip 0 0 10 10 meets @1A,
  // placed at 10,10, in a corner alone and passes, while 20 20 overlaps it. For tabs in reverse
  // order, @1B is child 4 and its picture 5, so @1A would have to be child 6.
  struct Case {
    int rule;  // the line of kGood replaced
    const char* with;
    const char* says;
  } const cases[] = {
      {0, "facemax 150 100", "more than 150x100"},
      {1, "require Go Nope", "'Nope' is missing"},
      {2, "order 0 Go #Area", "'Go' must be child 0"},
      {3, "tabs @1B @1A", "'@1A' must be child 6"},
      {4, "linkedafter 3", "linked picture '_02' is child 3"},
      {5, "view #Cap 40 14", "takes no picture cell"},
      {5, "view #View 30 20", "must be 30x20"},
      {6, "caption #View", "needs a background cell"},
      {7, "bare 0 0 20 20", "'@1A' lies in the bare strip"},
      {8, "listbelow #Cap Open 20", "does not fit in the face"},
      {8, "listbelow #Cap Open 10 0 80", "its items need 80"},
      {9, "listabove #Cap Open 71", "does not fit in the face"},
      {10, "area #Cap 10 10", "takes no picture cell"},
      {10, "area #Area 120 100", "does not fit in the face"},
      {11, "at #View 71 40 20 20", "must lie at (71,40 20x20)"},
      {12, "cells #Bar 8", "needs 8 looks"},
      {13, "thumb 3 51 16 11", "needs a thumb at (3,51 16x11)"},
      {14, "fits Other #Small", "is larger than Other area '#Small'"},
      {14, "fits Other #Nope", "publishes no area '#Nope'"},
      {14, "fits Missing #Room", "no areas of Missing"},
      {15, "columns 1", "in 1 columns; the source says 255"},
      {16, "ink #c8c8c8 #Cap", "cannot be read on the cell of '#Cap'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.with);
    std::string line = "t.manifest:" + std::to_string(c.rule + 2) + ": ";
    try {
      Check(Manifest(c.rule, c.with));
      // Reached when nothing was thrown. It records the failure without leaving the loop, so the
      // remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const SourceError& e) {
      // rfind from position 0 can match at the very start alone, which makes this a prefix test.
      EXPECT_EQ(std::string(e.what()).rfind(line, 0), 0u) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST_F(SkinManifest, TabsNeedTheirOwnLinkedPictureBetweenThem) {
  std::string skin = std::regex_replace(std::string(kSkin), std::regex(" linkhere"), "");
  try {
    Check(Manifest(), skin);
    ADD_FAILURE() << "accepted";
  } catch (const SourceError& e) {
    EXPECT_NE(std::string(e.what()).find("t.manifest:5: child 3 must be the linked picture of '@1A'"), std::string::npos)
        << e.what();
  }
}

// Parsing alone must refuse these: a missing second number, an unknown rule and a rule without
// arguments. No skin is needed.
TEST_F(SkinManifest, MistakesInTheManifestItselfNameTheirLine) {
  for (const char* text : {"facemax 1\n", "\nshape #A\n", "order\n"}) {
    try {
      skinc::ParseManifest(text, "t.manifest");
      ADD_FAILURE() << text;
    } catch (const SourceError& e) {
      EXPECT_TRUE(std::regex_search(e.what(), std::regex("^t\\.manifest:[12]: "))) << e.what();
    }
  }
}

TEST(SkinRecords, OnlyOwnersFromOneTo99CanShowAnOnLook) {
  // A toggle as child 0: link 0 ends a chain.
  EXPECT_THROW(skinc::SkinRecords(skinc::ParseSkin("skin A\nsize 50 50\ntoggle %X at 1 1 10 10\n", "a.skin")),
               SourceError);
  // A pressable button as child 100: the linked picture's name holds two digits.
  std::string many = "skin A\nsize 50 50\n";
  for (int i = 0; i < 100; ++i) many += "face #F" + std::to_string(i) + " at 1 1 2 2 nopicture\n";
  many += "button Go at 1 1 10 10\n";
  try {
    skinc::SkinRecords(skinc::ParseSkin(many, "m.skin"));
    ADD_FAILURE() << "accepted";
  } catch (const SourceError& e) {
    EXPECT_NE(std::string(e.what()).find("m.skin:103: 'Go' is child 100"), std::string::npos) << e.what();
  }
  // With 'linkhere' the picture follows its owner; the others come after every child.
  auto records = skinc::SkinRecords(skinc::ParseSkin(kSkin, "t.skin"));
  std::vector<std::string> names;
  for (const auto& r : records) names.push_back(r.name);
  // The digits are the owner's number in this final list, not its place in the source: Open is
  // declared sixth but becomes child 7 once two pictures are inserted before it, hence '_07'. The
  // pictures at the end follow the order of their owners.
  EXPECT_EQ(names, (std::vector<std::string>{"#Area", "Go", "@1A", "_02", "@1B", "_04", "#Cap", "Open", "#View", "#Bar",
                                             "_01", "_07"}));
}

}  // namespace
