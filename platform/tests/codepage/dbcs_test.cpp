#include <string>

#include "code_page_fixture.h"
#include "platform/kernel.h"

namespace {

using Dbcs = CodePageTest;

TEST_F(Dbcs, LeadByteRangesPerCodePage) {
  struct Case {
    UINT codePage;
    BYTE byte;
    bool lead;
  };
  const Case cases[] = {
      {932, 0x80, false}, {932, 0x81, true},  {932, 0x9F, true},  {932, 0xA0, false}, {932, 0xB1, false},
      {932, 0xDF, false}, {932, 0xE0, true},  {932, 0xFC, true},  {932, 0xFD, false}, {932, 0x5C, false},
      {936, 0x80, false}, {936, 0x81, true},  {936, 0xFE, true},  {936, 0xFF, false}, {949, 0x81, true},
      {949, 0xFE, true},  {949, 0x41, false}, {950, 0xA4, true},  {950, 0xFF, false}, {1252, 0x81, false},
      {1252, 0xE9, false}, {CP_UTF8, 0xC3, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsDBCSLeadByteEx(c.codePage, c.byte), c.lead ? TRUE : FALSE) << c.codePage << " " << int(c.byte);
    if (c.codePage == CP_UTF8) continue;
    Use(c.codePage);
    EXPECT_EQ(IsDBCSLeadByte(c.byte), c.lead ? TRUE : FALSE) << c.codePage << " " << int(c.byte);
  }
}

TEST_F(Dbcs, ActiveCodePageSettingAndLocale) {
  EXPECT_FALSE(PlatformSetActiveCodePage(12345));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(PlatformSetActiveCodePage(CP_UTF8));  // not an ANSI code page of any locale
  struct Case {
    UINT codePage;
    UINT oem;
    LCID locale;
    const char* text;
  };
  const Case cases[] = {{932, 932, 0x0411, "932"}, {936, 936, 0x0804, "936"}, {949, 949, 0x0412, "949"},
                        {950, 950, 0x0404, "950"}, {1252, 850, 0x0409, "1252"}};
  for (const Case& c : cases) {
    Use(c.codePage);
    EXPECT_EQ(GetACP(), c.codePage);
    EXPECT_EQ(GetOEMCP(), c.oem);
    EXPECT_EQ(GetThreadLocale(), c.locale);
    char text[8] = {};
    EXPECT_EQ(GetLocaleInfo(GetThreadLocale(), LOCALE_IDEFAULTANSICODEPAGE, nullptr, 0), int(strlen(c.text) + 1));
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE, text, sizeof(text)),
              int(strlen(c.text) + 1));
    EXPECT_STREQ(text, c.text);
    DWORD number = 0;
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                            reinterpret_cast<LPSTR>(&number), sizeof(number)),
              4);
    EXPECT_EQ(number, c.codePage);
  }
  char small[2];
  EXPECT_EQ(GetLocaleInfo(0x0411, LOCALE_IDEFAULTANSICODEPAGE, small, sizeof(small)), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(GetLocaleInfo(0x7777, LOCALE_IDEFAULTANSICODEPAGE, small, sizeof(small)), 0);
}

TEST_F(Dbcs, CodePageInfoListsLeadByteRanges) {
  CPINFO info;
  ASSERT_TRUE(GetCPInfo(932, &info));
  EXPECT_EQ(info.MaxCharSize, 2u);
  const BYTE expected[] = {0x81, 0x9F, 0xE0, 0xFC, 0, 0};
  EXPECT_EQ(0, memcmp(info.LeadByte, expected, sizeof(expected)));
  ASSERT_TRUE(GetCPInfo(1252, &info));
  EXPECT_EQ(info.MaxCharSize, 1u);
  EXPECT_EQ(info.LeadByte[0], 0);
  EXPECT_EQ(info.DefaultChar[0], '?');
  EXPECT_FALSE(GetCPInfo(4242, &info));
}

// "a", SO (0x83 0x5C: trail byte is a backslash), "\", a lone lead byte at the end.
const char kShiftJis[] = "a\x83\x5C\\\x83";

TEST_F(Dbcs, CharNextAndCharPrevStepWholeCharacters) {
  Use(932);
  const char* s = kShiftJis;
  const int boundaries[] = {0, 1, 3, 4, 5};
  const char* p = s;
  for (size_t i = 1; i < std::size(boundaries); ++i) {
    p = CharNext(p);
    EXPECT_EQ(p - s, boundaries[i]);
  }
  EXPECT_EQ(CharNext(p), p) << "stays on the terminator";
  for (size_t i = std::size(boundaries) - 1; i > 0; --i) {
    p = CharPrev(s, p);
    EXPECT_EQ(p - s, boundaries[i - 1]);
  }
  EXPECT_EQ(CharPrev(s, s), s);
  // The same bytes under 1252 are single-byte characters; the Ex forms ignore the setting.
  EXPECT_EQ(CharNextEx(1252, s + 1, 0), s + 2);
  EXPECT_EQ(CharPrevEx(1252, s, s + 3, 0), s + 2);
  Use(1252);
  EXPECT_EQ(CharPrev(s, s + 3), s + 2);
  EXPECT_EQ(CharNextEx(932, s + 1, 0), s + 3);
}

TEST_F(Dbcs, LeadBytesOfOtherCodePagesPairWithTheirTrail) {
  struct Case {
    UINT codePage;
    const char* text;  // one double-byte character whose trail byte is a backslash or letter
  };
  const Case cases[] = {{936, "\x81\x5C"}, {949, "\x81\x41"}, {950, "\xA5\x5C"}};
  for (const Case& c : cases) {
    Use(c.codePage);
    EXPECT_EQ(CharNext(c.text), c.text + 2) << c.codePage;
    EXPECT_EQ(CharPrev(c.text, c.text + 2), c.text) << c.codePage;
  }
}

TEST_F(Dbcs, CharacterSearchesSkipTrailBytes) {
  const char path[] = "C:\\\x95\x5C\\\x83\x5C.txt";  // backslashes at 2 and 5; trail bytes at 4 and 7
  auto text = reinterpret_cast<const unsigned char*>(path);
  struct Case {
    UINT codePage;
    unsigned int c;
    int first;  // -1: not found
    int last;
  };
  const Case cases[] = {
      {932, '\\', 2, 5},    {1252, '\\', 2, 7},   {932, 0x835C, 6, 6}, {932, '.', 8, 8},
      {932, 'q', -1, -1},   {932, 0, 12, 12},     {1252, 0x835C, -1, -1},
  };
  for (const Case& c : cases) {
    Use(c.codePage);
    const unsigned char* first = _mbschr(text, c.c);
    const unsigned char* last = _mbsrchr(text, c.c);
    EXPECT_EQ(first ? first - text : -1, c.first) << c.codePage << " " << c.c;
    EXPECT_EQ(last ? last - text : -1, c.last) << c.codePage << " " << c.c;
  }
  EXPECT_EQ(_mbsrchr(nullptr, '\\'), nullptr);
}

TEST_F(Dbcs, CopyNeverSplitsADoubleByteCharacter) {
  Use(932);
  char out[8];
  memset(out, 'X', sizeof(out));
  EXPECT_EQ(lstrcpyn(out, "ab\x83\x5C", 4), out);
  EXPECT_STREQ(out, "ab");
  lstrcpyn(out, "ab\x83\x5C", 5);
  EXPECT_STREQ(out, "ab\x83\x5C");
  Use(1252);
  lstrcpyn(out, "ab\x83\x5C", 4);
  EXPECT_STREQ(out, "ab\x83");
  EXPECT_EQ(lstrcpyn(out, "abc", 0), out);
  EXPECT_EQ(lstrcpyn(nullptr, "abc", 4), nullptr);
}

TEST_F(Dbcs, CaseMappingLeavesTrailBytesAlone) {
  Use(932);
  char text[] = "ab\x83\x61z";
  CharUpper(text);
  EXPECT_STREQ(text, "AB\x83\x61Z");
  CharLower(text);
  EXPECT_STREQ(text, "ab\x83\x61z");
  EXPECT_EQ(lstrcmpi("ABC\x83\x61", "abc\x83\x61"), 0);
  EXPECT_NE(lstrcmpi("\x83\x61", "\x83\x41"), 0);
  Use(1252);
  char western[] = "caf\xE9 \xFF\x9A";
  CharUpper(western);
  EXPECT_STREQ(western, "CAF\xC9 \x9F\x8A");
  EXPECT_EQ(lstrcmpi("caf\xE9", "CAF\xC9"), 0);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(CharUpper(reinterpret_cast<LPSTR>(uintptr_t('q')))), uintptr_t('Q'));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(CharLower(reinterpret_cast<LPSTR>(uintptr_t(0xC9)))), uintptr_t(0xE9));
  char buffer[] = "abcd";
  EXPECT_EQ(CharUpperBuff(buffer, 2), 2u);
  EXPECT_STREQ(buffer, "ABcd");
}

TEST_F(Dbcs, StringComparisons) {
  struct Case {
    const char* a;
    const char* b;
    int exact;
    int folded;
  };
  const Case cases[] = {
      {"abc", "abc", 0, 0}, {"abc", "ABC", 1, 0},  {"abc", "abd", -1, -1}, {"ab", "abc", -1, -1},
      {"", "", 0, 0},       {nullptr, "", -1, -1}, {nullptr, nullptr, 0, 0}, {"\xE9", "e", 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lstrcmp(c.a, c.b), c.exact) << (c.a ? c.a : "(null)") << " " << c.b;
    EXPECT_EQ(lstrcmpi(c.a, c.b), c.folded) << (c.a ? c.a : "(null)") << " " << c.b;
  }
  EXPECT_EQ(lstrlen(nullptr), 0);
  EXPECT_EQ(lstrlen("\x83\x5C"), 2);
  char joined[16];
  lstrcpy(joined, "ab");
  EXPECT_STREQ(lstrcat(joined, "cd"), "abcd");
}

}  // namespace
