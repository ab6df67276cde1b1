// Random byte strings through the code-page functions: every result must stay inside its
// input and the size a conversion asks for must be the size it fills.
#include <random>
#include <string>
#include <vector>

#include "code_page_fixture.h"

namespace {

using Mutation = CodePageTest;

std::string RandomBytes(std::mt19937& random, size_t maxLength) {
  std::uniform_int_distribution<int> length(1, static_cast<int>(maxLength));
  std::uniform_int_distribution<int> byte(1, 255);
  std::string bytes(length(random), '\0');
  for (char& c : bytes) c = static_cast<char>(byte(random));
  return bytes;
}

TEST_F(Mutation, StringFunctionsStayInsideTheirInput) {
  std::mt19937 random(20240611);
  for (UINT codePage : {932u, 936u, 949u, 950u, 1252u}) {
    Use(codePage);
    for (int round = 0; round < 300; ++round) {
      const std::string bytes = RandomBytes(random, 24);
      const char* begin = bytes.c_str();
      const char* end = begin + bytes.size();
      int steps = 0;
      for (const char* p = begin; *p; p = CharNext(p)) {
        ASSERT_LT(p, end);
        ++steps;
      }
      for (const char* p = end; p > begin; p = CharPrev(begin, p)) --steps;
      EXPECT_EQ(steps, 0) << "forward and backward steps agree";
      auto text = reinterpret_cast<const unsigned char*>(begin);
      const unsigned char* last = _mbsrchr(text, static_cast<unsigned char>(bytes.back()));
      if (last) {
        EXPECT_LT(reinterpret_cast<const char*>(last), end);
      }
      char copy[8];
      lstrcpyn(copy, begin, sizeof(copy));
      EXPECT_LT(lstrlen(copy), int(sizeof(copy)));
      std::string upper = bytes;
      CharUpper(upper.data());
      EXPECT_EQ(upper.size(), bytes.size());
    }
  }
}

TEST_F(Mutation, ConversionsFillWhatTheyAskFor) {
  std::mt19937 random(7);
  for (UINT codePage : {932u, 936u, 949u, 950u, 1252u, UINT(CP_UTF8)}) {
    for (int round = 0; round < 300; ++round) {
      const std::string bytes = RandomBytes(random, 32);
      const int needed = MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), nullptr, 0);
      ASSERT_GT(needed, 0);
      ASSERT_LE(needed, int(bytes.size()));
      std::vector<WCHAR> wide(needed);
      ASSERT_EQ(MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), wide.data(), needed), needed);
      const int back = WideCharToMultiByte(codePage, 0, wide.data(), needed, nullptr, 0, nullptr, nullptr);
      ASSERT_GT(back, 0);
      std::string narrow(back, '\0');
      ASSERT_EQ(WideCharToMultiByte(codePage, 0, wide.data(), needed, narrow.data(), back, nullptr, nullptr), back);
    }
  }
}

}  // namespace
