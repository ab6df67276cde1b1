// DrawText's line layout on fixed advances: every character 10 wide, 'W' 20, space 5.
#include <gtest/gtest.h>

#include "fonts/text_layout.h"
#include "platform/gdi_text.h"

namespace {

using platform::fonts::CodePageDecoder;
using platform::fonts::LayoutText;
using platform::fonts::TextChar;

int Advance(const TextChar& c) { return c.code == 'W' ? 20 : c.code == ' ' ? 5 : 10; }

std::vector<std::string> Lines(const char* text, UINT format, int width, UINT codePage = 1252) {
  std::vector<std::string> lines;
  for (const auto& line : LayoutText(text, format, width, CodePageDecoder::For(codePage), Advance)) {
    lines.push_back(line.text);
  }
  return lines;
}

TEST(TextLayout, LineBreaksAndWordWrapping) {
  using L = std::vector<std::string>;
  const struct {
    const char* text;
    UINT format;
    int width;
    L lines;
  } cases[] = {
      {"one two", DT_SINGLELINE, 20, {"one two"}},
      {"one\ntwo\r\nthree\rfour", 0, 1000, {"one", "two", "three", "four"}},
      {"one\ntwo", DT_SINGLELINE, 1000, {"onetwo"}},
      {"one two three", DT_WORDBREAK, 75, {"one two", "three"}},      // "one two" is 65 wide
      {"one two three", DT_WORDBREAK, 64, {"one", "two", "three"}},
      {"one   two", DT_WORDBREAK, 40, {"one", "two"}},                  // spaces at the break go
      {"abcdefghij xy", DT_WORDBREAK, 30, {"abcdefghij", "xy"}},        // a long word stays whole
      {"a\n\nb", DT_WORDBREAK, 100, {"a", "", "b"}},
      {"", 0, 100, {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(Lines(c.text, c.format, c.width), c.lines) << c.text;
}

TEST(TextLayout, DoubleByteTextBreaksBetweenCharacters) {
  // Four Shift-JIS characters (10 wide each) in a 25-wide rectangle.
  const char text[] = "\x82\xa0\x82\xa2\x82\xa4\x82\xa6";
  auto lines = LayoutText(text, DT_WORDBREAK, 25, CodePageDecoder::For(932), Advance);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "\x82\xa0\x82\xa2");
  EXPECT_EQ(lines[1].text, "\x82\xa4\x82\xa6");
  EXPECT_EQ(lines[0].advances.size(), 2u);
}

TEST(TextLayout, PrefixesUnderlineTheNextCharacter) {
  const struct {
    const char* text;
    UINT format;
    const char* shown;
    int underlineX;
  } cases[] = {
      {"&File", 0, "File", 0},
      {"Save &As", 0, "Save As", 45},
      {"A&&B", 0, "A&B", -1},
      {"&File", DT_NOPREFIX, "&File", -1},
      {"&File", DT_HIDEPREFIX, "File", -1},
      {"End&", 0, "End", -1},
  };
  for (const auto& c : cases) {
    auto lines = LayoutText(c.text, c.format, 1000, CodePageDecoder::For(1252), Advance);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, c.shown) << c.text;
    EXPECT_EQ(lines[0].underlineX, c.underlineX) << c.text;
  }
}

TEST(TextLayout, EndEllipsisFitsTheWidth) {
  auto lines = LayoutText("abcdefgh", DT_SINGLELINE | DT_END_ELLIPSIS, 65, CodePageDecoder::For(1252), Advance);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "abc...");
  EXPECT_EQ(lines[0].width, 60);
  auto fits = LayoutText("abc", DT_SINGLELINE | DT_END_ELLIPSIS, 65, CodePageDecoder::For(1252), Advance);
  EXPECT_EQ(fits[0].text, "abc");
}

}  // namespace
