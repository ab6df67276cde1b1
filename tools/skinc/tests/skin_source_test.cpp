/*
 * Feeds short skin sources, written as string literals, to ParseSkin and checks the record that
 * comes back. The first tests read values from accepted sources: defaults, frame counts, toggle
 * options and hex escapes in names. The last one runs a table of faulty sources and looks for the
 * expected text in the SourceError each must throw. Nothing is read from disk: "t.skin" is only
 * the name that error messages put before the line number.
 */
#include <gtest/gtest.h>

#include "skin_source.h"

namespace {

using skinc::Kind;
using skinc::ParseSkin;
using skinc::SourceError;

// One source covers several defaults at once, so each expectation below belongs to something its
// line does not say. The '#' after Panel starts a comment, while the one in #View belongs to the
// name, and the last line must still count as a child.
TEST(SkinSource, DefaultsFillWhatASourceLeavesOut) {
  auto skin = ParseSkin(
      "skin Panel   # comment\n"
      "size 100 50\n"
      "button OK at 1 2 30 20 \"OK\"\n"
      "scroll |S at 0 40 100 8 thumb 10\n"
      "face #View at 5 5 20 20 nopicture\n",
      "t.skin");
  EXPECT_EQ(skin.faceName, "Panel");
  EXPECT_EQ(skin.sheetName, "Panel_s");
  EXPECT_EQ(skin.columns, 1);
  // ASSERT rather than EXPECT, because the lines below index children and would read past the end
  // of a shorter list.
  ASSERT_EQ(skin.children.size(), 3u);
  EXPECT_EQ(skin.children[0].caption, "OK");
  EXPECT_EQ(skin.children[0].img.w, 30);
  EXPECT_TRUE(skin.children[0].pressed);
  // A scroll's picture is its thumb, not its track: the width comes from "thumb 10" and the height
  // from the 8 of the 100 by 8 area.
  EXPECT_EQ(skin.children[1].img.w, 10);
  EXPECT_EQ(skin.children[1].img.h, 8);
  EXPECT_FALSE(skin.children[2].picture);
}

TEST(SkinSource, SequencesKeepTheirFrameCount) {
  auto skin = ParseSkin("skin A\nsize 40 40\nsequence ~Fade at 1 1 20 20 frames 5\n", "t.skin");
  ASSERT_EQ(skin.children.size(), 1u);
  EXPECT_EQ(skin.children[0].kind, Kind::Sequence);
  EXPECT_EQ(skin.children[0].frames, 5);
}

TEST(SkinSource, GreyFirstTogglesKeepTheirOption) {
  auto skin = ParseSkin("skin A\nsize 40 40\ntoggle %cast at 1 1 20 20 greyfirst\ntoggle %on at 1 21 9 9\n", "t.skin");
  ASSERT_EQ(skin.children.size(), 2u);
  EXPECT_TRUE(skin.children[0].greyFirst);
  EXPECT_FALSE(skin.children[1].greyFirst);
}

// The doubled backslashes reach the parser as \x41 and \x7e. An escape takes exactly two hex
// digits, so in \x41b the b stays a letter of its own: 'A', 'b', then '~'.
TEST(SkinSource, QuotedNamesMayWriteCharactersInHex) {
  auto skin = ParseSkin("skin A\nsize 40 40\nface \"#\\x41b\\x7e\" at 1 1 20 20\n", "t.skin");
  ASSERT_EQ(skin.children.size(), 1u);
  EXPECT_EQ(skin.children[0].name, "#Ab~");
}

TEST(SkinSource, MistakesAreReportedWithTheirLine) {
  // A message is matched as a part of the full text, so a row may give only its telling piece.
  // Rows that start with "t.skin:3:" also pin the line number, counted from 1.
  struct Case {
    const char* source;
    const char* message;
  } cases[] = {
      {"size 10 10\n", "missing 'skin <name>'"},
      {"skin A\n", "missing 'size"},
      {"skin A\nsize 10 10\nbuton X at 0 0 1 1\n", "t.skin:3: unknown keyword 'buton'"},
      {"skin A\nsize 10 10\nradio X at 0 0 1 1\n", "t.skin:3: a radio name must begin with @"},
      {"skin A\nsize 10 10\nbutton @X at 0 0 1 1\n", "t.skin:3: a button name must begin with a letter"},
      {"skin A\nsize 10 10\nbutton TooLongName at 0 0 1 1\n", "1 to 9 characters"},
      {"skin A\nsize 10 10\nbutton B at 0 0 1\n", "t.skin:3: missing height"},
      {"skin A\nsize 10 10\nbutton B at 0 0 0 5\n", "positive width"},
      {"skin A\nsize 10 x\n", "t.skin:2: bad height 'x'"},
      {"skin A\nsize 10 10\nbackground red\n", "bad colour 'red'"},
      {"skin A\nsize 10 10\nlabel 1 1 \"open\n", "unclosed quotation mark"},
      {"skin A\nsize 10 10\nbutton B at 0 0 5 5 wobble\n", "unknown option 'wobble'"},
      {"skin A\nsize 10 10\ncolumns 0\n", "columns must be 1 to 255"},
      {"skin ThirteenChars\nsize 10 10\n", "face name 'ThirteenChars'"},
      {"skin A\nimages F F\nsize 10 10\n", "different names"},
      {"skin A\nsize 10 10\nsequence $S at 0 0 5 5\n", "t.skin:3: a sequence needs 'frames <count>'"},
      {"skin A\nsize 10 10\nsequence $S at 0 0 5 5 frames 0\n", "frames must be 1 to 64"},
      {"skin A\nsize 10 10\nsequence S at 0 0 5 5 frames 2\n", "a sequence name must begin with $*~"},
      {"skin A\nsize 10 10\nbutton B at 0 0 5 5 frames 2\n", "only a sequence has frames"},
      {"skin A\nsize 10 10\nface #F at 0 0 5 5 greyfirst\n", "only a button, radio or toggle takes 'greyfirst'"},
      {"skin A\nsize 10 10\nface \"#\\x4\" at 0 0 5 5\n", "t.skin:3: bad escape"},
      {"skin A\nsize 10 10\nface \"#\\x00\" at 0 0 5 5\n", "bad escape"},
      {"skin A\nsize 10 10\nface \"#\\xg1\" at 0 0 5 5\n", "bad escape"},
  };
  for (const Case& c : cases) {
    try {
      ParseSkin(c.source, "t.skin");
      // Non-fatal, so the remaining rows still run after a source was wrongly accepted.
      ADD_FAILURE() << "accepted: " << c.source;
    } catch (const SourceError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
