#include <vector>

#include "code_page_fixture.h"
#include "platform/kernel.h"


namespace {

using Conversion = CodePageTest;

std::vector<WCHAR> ToWide(UINT codePage, const std::string& bytes, DWORD flags = 0) {
  int needed = MultiByteToWideChar(codePage, flags, bytes.data(), int(bytes.size()), nullptr, 0);
  std::vector<WCHAR> wide(needed);
  if (needed) {
    EXPECT_EQ(MultiByteToWideChar(codePage, flags, bytes.data(), int(bytes.size()), wide.data(), needed), needed);
  }
  return wide;
}

std::string ToBytes(UINT codePage, const std::vector<WCHAR>& wide, BOOL* usedDefault = nullptr,
                    const char* defaultChar = nullptr) {
  int needed = WideCharToMultiByte(codePage, 0, wide.data(), int(wide.size()), nullptr, 0, defaultChar, usedDefault);
  std::string bytes(needed, '\0');
  if (needed) {
    EXPECT_EQ(WideCharToMultiByte(codePage, 0, wide.data(), int(wide.size()), bytes.data(), needed, defaultChar,
                                  usedDefault),
              needed);
  }
  return bytes;
}

TEST_F(Conversion, RoundTripsPerCodePage) {
  struct Case {
    UINT codePage;
    std::string bytes;
    std::vector<WCHAR> wide;
  };
  const Case cases[] = {
      {932, "a\x83\x5C\xB1", {'a', 0x30BD, 0xFF71}},
      {936, "\xD6\xD0\xCE\xC4", {0x4E2D, 0x6587}},
      {949, "\xC7\xD1\xB1\xDB", {0xD55C, 0xAE00}},
      {950, "\xA4\xA4\xA5\x5C", {0x4E2D, 0x529F}},
      {1252, "\x80\xE9\x81", {0x20AC, 0x00E9, 0x0081}},
      {1251, "\xC0", {0x0410}},
      {CP_UTF8, "\xE2\x82\xAC\xF0\x9F\x98\x80", {0x20AC, 0xD83D, 0xDE00}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToWide(c.codePage, c.bytes), c.wide) << c.codePage;
    BOOL usedDefault = TRUE;
    EXPECT_EQ(ToBytes(c.codePage, c.wide, c.codePage == CP_UTF8 ? nullptr : &usedDefault), c.bytes) << c.codePage;
    if (c.codePage != CP_UTF8) {
      EXPECT_FALSE(usedDefault);
    }
  }
}

TEST_F(Conversion, ActiveCodePageFollowsTheSetting) {
  Use(932);
  EXPECT_EQ(ToWide(CP_ACP, "\x83\x5C"), std::vector<WCHAR>{0x30BD});
  EXPECT_EQ(ToWide(CP_OEMCP, "\x83\x5C"), std::vector<WCHAR>{0x30BD});
  Use(1252);
  EXPECT_EQ(ToWide(CP_ACP, "\x83\x5C"), (std::vector<WCHAR>{0x0192, '\\'}));
}

TEST_F(Conversion, TerminatorAndBufferSizes) {
  WCHAR wide[8];
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "ab", -1, nullptr, 0), 3);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "ab", -1, wide, 8), 3);
  EXPECT_EQ(wide[2], 0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, wide, 3), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  char bytes[4];
  const WCHAR text[] = {'x', 0x30BD, 0};
  EXPECT_EQ(WideCharToMultiByte(932, 0, text, -1, nullptr, 0, nullptr, nullptr), 4);
  EXPECT_EQ(WideCharToMultiByte(932, 0, text, -1, bytes, 3, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));

  struct Bad {
    UINT codePage;
    const char* source;
    int length;
    int size;
  };
  const Bad bad[] = {{CP_UTF8, nullptr, 2, 8}, {CP_UTF8, "ab", 0, 8}, {CP_UTF8, "ab", -2, 8}, {4242, "ab", 2, 8},
                     {CP_UTF8, "ab", 2, -1}};
  for (const Bad& b : bad) {
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(b.codePage, 0, b.source, b.length, wide, b.size), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  }
}

TEST_F(Conversion, InvalidInputBecomesADefaultCharacterOrFails) {
  struct Case {
    UINT codePage;
    std::string bytes;
    std::vector<WCHAR> lenient;
  };
  const Case cases[] = {
      {CP_UTF8, "a\xC3(", {'a', 0xFFFD, '('}},
      {CP_UTF8, "\xE2\x82", {0xFFFD}},
      {932, "a\x83", {'a', '?'}},          // lead byte without its trail
      {932, "\x85\x40z", {'?', 'z'}},      // undefined double-byte code
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToWide(c.codePage, c.bytes), c.lenient) << c.codePage;
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(c.codePage, MB_ERR_INVALID_CHARS, c.bytes.data(), int(c.bytes.size()), nullptr, 0),
              0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_UNICODE_TRANSLATION));
  }
}

TEST_F(Conversion, UnmappableCharactersUseTheDefault) {
  const std::vector<WCHAR> text = {'a', 0x4E2D, 0xD83D, 0xDE00, 'b'};
  BOOL usedDefault = FALSE;
  EXPECT_EQ(ToBytes(1252, text, &usedDefault), "a??b");
  EXPECT_TRUE(usedDefault);
  EXPECT_EQ(ToBytes(1252, text, nullptr, "#!"), "a##b");
  EXPECT_EQ(ToBytes(CP_UTF8, {0xD800, 'x'}), "\xEF\xBF\xBDx");  // lone surrogate
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, text.data(), 2, nullptr, 0, nullptr, &usedDefault), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  const WCHAR lone[] = {0xDC00};
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, 1, nullptr, 0, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_UNICODE_TRANSLATION));
}

}  // namespace
