#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imagelib/pattern_string.h"

namespace {

struct PatternCase {
  std::string pattern;
  int headerBytes;
  std::string data;
  bool matches;
};

// Data is padded with zeros to a 4096-byte header buffer, as detection does.
bool Matches(const std::string& pattern, int patternLength, int headerBytes, const std::string& data) {
  std::vector<unsigned char> buffer(4096, 0);
  std::copy(data.begin(), data.end(), buffer.begin());
  glib::PatternString p;
  p.Set(pattern.data(), patternLength);
  return p.Match(buffer.data(), headerBytes, buffer.size());
}

TEST(PatternString, MatchesTheLanguage) {
  const PatternCase cases[] = {
      {"FORM", 4, "FORM", true},
      {"FORM", 4, "form", true},
      {"FORM", 4, std::string("FOR\0", 4), false},
      {"FORM", 2, "FOXX", true},
      {"\\#define", 7, "#define", true},
      {"\\#define", 7, "#DEFINE", true},
      {"\\#define", 7, "1define", false},
      {"GIF8#a", 6, "GIF87a", true},
      {"GIF8#a", 6, "GIF89a", true},
      {"GIF8#a", 6, "GIF8xa", false},
      {"GIF8[7,9]a", 6, "GIF87a", true},
      {"GIF8[7,9]a", 6, "GIF8a", false},
      {"GIF8[7,9]a", 5, "GIF8a", true},
      {"*3#", 3, "123", true},
      {"*3#", 3, "12x", false},
      {"*#X", 3, "12X", true},
      {"*#X", 3, "9X", false},
      {"*#X", 2, "9X", true},
      {"~a?", 2, "ba", true},
      {"~a?", 2, "aa", false},
      {"{P,p}#", 2, "P5", true},
      {"{P,p}#", 2, "Q5", false},
      {"[ab]cd", 4, "abcd", true},
      {"[ab]cd", 2, "cd", true},
      {"@Aa?", 4, "xQr\x01", true},
      {"A", 1, "q", false},  // "A" and "a" are letter classes
      {"A", 1, "Q", true},
      {"\\A", 1, "a", true},  // escaped, a letter compares without case
      {"\\A", 1, "q", false},
      {"/\\* XPM \\*/", 9, "/* XPM */", true},
      {"/\\* XPM \\*/", 9, "/* XPX */", false},
      {"P#,BM", 2, "BM", true},
      {"P#,BM", 2, "P7", true},
      {"P#,BM", 2, "PX", false},
      {"*[x]y", 1, "y", true},  // a repetition that consumes nothing ends the star
      {"*3[x]y", 1, "y", true},
      {"*2[x]y", 3, "xxy", true},
      {"*2[x]y", 2, "xy", true},
      {"", 4, "FORM", false},
      {"FOR\\", 4, "FOR\\", false},
      {"FO*", 4, "FOOO", false},
      {"*", 1, "*", false},
      {"FO\\*", 3, "FO*", true},
      {"[FO", 2, "FO", false},
      {"{FO", 2, "FO", false},
      {"FO}", 3, "FO}", false},
      {"a~", 2, "ab", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Matches(c.pattern, -1, c.headerBytes, c.data), c.matches)
        << "pattern '" << c.pattern << "' on '" << c.data << "' with " << c.headerBytes << " bytes";
}

TEST(PatternString, NestedCountsThatConsumeNothingEndAtOnce) {
  // Without the early end this is 999999^3 empty repetitions.
  EXPECT_TRUE(Matches("*999999*999999*999999[x]y", -1, 1, "y"));
  EXPECT_TRUE(Matches("*999999*999999{[a],b}c", -1, 1, "c"));
}

TEST(PatternString, RawPatternsWithNulBytes) {
  const std::string gem("\x00\x01", 2);
  EXPECT_TRUE(Matches(gem, 2, 2, std::string("\x00\x01\x00\x08", 4)));
  EXPECT_FALSE(Matches(gem, 2, 2, std::string("\x00\x02", 2)));
  EXPECT_TRUE(Matches("\x59\xA6\x6A\x95", -1, 4, "\x59\xA6\x6A\x95rest"));
}

TEST(PatternString, HeaderOfMinusOneStopsAtTheFirstNul) {
  EXPECT_TRUE(Matches("AB", -1, -1, std::string("AB\0CD", 5)));
  EXPECT_TRUE(Matches("ABC", -1, -1, std::string("AB\0CD", 5))) << "the header ran out while matching";
  EXPECT_FALSE(Matches("AX", -1, -1, std::string("AB\0CD", 5)));
}

TEST(PatternString, NeverReadsPastTheBuffer) {
  // A header count larger than the buffer is cut to it; an unterminated buffer with -1 too.
  std::vector<unsigned char> small = {'G', 'I', 'F'};
  glib::PatternString p;
  p.Set("GIF*?", -1);
  EXPECT_TRUE(p.Match(small.data(), 100000, small.size()));
  p.Set("GIF", -1);
  EXPECT_TRUE(p.Match(small.data(), 100000, small.size()));
  EXPECT_TRUE(p.Match(small.data(), -1, small.size()));
  EXPECT_FALSE(p.Match(nullptr, 3, 0));
}

}  // namespace
