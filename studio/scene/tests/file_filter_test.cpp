// Which texts the dialog filter lists accept: the dialog reads pairs until an empty text.
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "scene/file_filter.h"

namespace {

// The literal with its own terminating NUL, as FileFilter sees it.
template <size_t N>
constexpr std::string_view Literal(const char (&text)[N]) {
  return {text, N};
}

TEST(FileFilters, OnlyWholePairListsAreFilters) {
  struct Case {
    std::string_view text;
    bool whole;
  };
  for (const Case& c : {Case{Literal("BMP(*.bmp)\0*.bmp\0"), true},
                        Case{Literal("BMP(*.bmp)\0*.bmp\0GIF(*.gif)\0*.gif\0"), true},
                        Case{Literal("BMP(*.bmp)"), false},                  // one text, one NUL
                        Case{Literal("BMP(*.bmp)\0*.bmp"), false},           // the closing NUL missing
                        Case{Literal("BMP(*.bmp)\0*.bmp\0GIF(*.gif)\0"), false},  // a description alone
                        Case{Literal("BMP(*.bmp)\0\0GIF(*.gif)\0*.gif\0"), false},  // ends early
                        Case{Literal(""), false}, Case{std::string_view(), false},
                        Case{std::string_view("A\0a", 3), false}})  // not NUL-ended at all
    EXPECT_EQ(IsWholeFilter(c.text), c.whole) << testing::PrintToString(std::string(c.text));
}

TEST(FileFilters, TheStudiosListsNameTheirKindsInOrder) {
  struct Case {
    FileFilter filter;
    std::string_view patterns[3];
  };
  for (const Case& c : {Case{kStillImageFilter, {"*.bmp", "*.gif", "*.jpg"}}, Case{kProjectFilter, {"*.vpj", "*.vpp"}},
                        Case{kProjectFileFilter, {"*.vpj"}}, Case{kPackedProjectFilter, {"*.vpp"}},
                        Case{kPictureFilter, {"*.bmp;*.gif;*.jpg"}}}) {
    const char* at = c.filter.c_str();
    for (std::string_view pattern : c.patterns) {
      if (pattern.empty()) break;
      at += std::strlen(at) + 1;  // the description
      EXPECT_EQ(std::string_view(at), pattern);
      at += std::strlen(at) + 1;
    }
    EXPECT_EQ(*at, '\0') << "more pairs than " << c.patterns[0];
  }
}

}  // namespace
