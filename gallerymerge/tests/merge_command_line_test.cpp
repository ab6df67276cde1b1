#include <gtest/gtest.h>

#include <string>

#include "gallerymerge/merge_command_line.h"

namespace {

using gallerymerge::MergeCommandLine;
using gallerymerge::ParseMergeCommandLine;

TEST(MergeCommandLine, SplitsFlagAndThreeNames) {
  const std::string name123(123, 'n');  // 127 with ".cfg"
  const struct {
    std::string text;
    int flag;
    const char* first;
    const char* second;
    const char* output;
  } kCases[] = {
      {"1,a,b,c", 1, "a.cfg", "b.cfg", "c.cfg"},
      {"0,first.cfg,second.gal,out", 0, "first.cfg", "second.gal", "out.cfg"},
      {"1\na\nb\nc", 1, "a.cfg", "b.cfg", "c.cfg"},
      {"1\r\na\r\nb\r\nc\r\n", 1, "a.cfg", "b.cfg", "c.cfg"},
      {",,1,,a,,b,c,", 1, "a.cfg", "b.cfg", "c.cfg"},
      {"1, a,b ,c", 1, " a.cfg", "b .cfg", "c.cfg"},
      {"yes,a,b,c", 0, "a.cfg", "b.cfg", "c.cfg"},
      {"12x,a,b,c", 12, "a.cfg", "b.cfg", "c.cfg"},
      {"1,dir.v2\\gallery,b,c", 1, "dir.v2\\gallery", "b.cfg", "c.cfg"},
      {"1," + name123 + ",b,c", 1, nullptr, "b.cfg", "c.cfg"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    MergeCommandLine line;
    ASSERT_TRUE(ParseMergeCommandLine(c.text, &line));
    EXPECT_EQ(line.flag, c.flag);
    EXPECT_EQ(line.first, c.first ? std::string(c.first) : name123 + ".cfg");
    EXPECT_EQ(line.second, c.second);
    EXPECT_EQ(line.output, c.output);
  }
}

TEST(MergeCommandLine, RefusesAnythingButAFlagAndThreeNames) {
  const std::string kCases[] = {
      "",
      ",,\n",
      "1",
      "1,a,b",
      "1,a,b,c,d",
      "1 a b c",
      "1," + std::string(124, 'n') + ",b,c",    // 128 with ".cfg"
      "1,a,b," + std::string(128, 'n') + ".x",  // too long as it is
  };
  for (const std::string& text : kCases) {
    MergeCommandLine line;
    EXPECT_FALSE(ParseMergeCommandLine(text, &line)) << text;
  }
}

}  // namespace
