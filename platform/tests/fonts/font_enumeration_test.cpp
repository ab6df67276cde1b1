// EnumFontFamiliesEx and EnumFonts over the installed TrueType faces.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "font_test_support.h"

namespace {

struct Listed {
  std::string face;
  std::string style;
  std::string script;
  int charset;
  DWORD type;
  DWORD ntmFlags;
};

int CALLBACK Collect(const LOGFONTA* logFont, const TEXTMETRICA* metrics, DWORD type, LPARAM param) {
  auto* list = reinterpret_cast<std::vector<Listed>*>(param);
  auto* full = reinterpret_cast<const ENUMLOGFONTEXA*>(logFont);
  auto* ntm = reinterpret_cast<const NEWTEXTMETRICEXA*>(metrics);
  list->push_back({logFont->lfFaceName, reinterpret_cast<const char*>(full->elfStyle),
                   reinterpret_cast<const char*>(full->elfScript), logFont->lfCharSet, type, ntm->ntmTm.ntmFlags});
  return 1;
}

std::vector<Listed> Enumerate(HDC dc, const char* face, int charset) {
  LOGFONTA query{};
  query.lfCharSet = static_cast<BYTE>(charset);
  std::strncpy(query.lfFaceName, face, LF_FACESIZE - 1);
  std::vector<Listed> list;
  EnumFontFamiliesEx(dc, &query, Collect, reinterpret_cast<LPARAM>(&list), 0);
  return list;
}

std::set<int> CharsetsOf(const std::vector<Listed>& list, const std::string& face) {
  std::set<int> charsets;
  for (const auto& entry : list) {
    if (entry.face == face) charsets.insert(entry.charset);
  }
  return charsets;
}

TEST(FontEnumeration, EveryFamilyOncePerCharset) {
  fonttest::DibCanvas canvas(4, 4);
  auto all = Enumerate(canvas.dc(), "", DEFAULT_CHARSET);
  ASSERT_FALSE(all.empty());
  std::set<std::pair<std::string, int>> seen;
  for (const auto& entry : all) {
    EXPECT_EQ(entry.type, DWORD(TRUETYPE_FONTTYPE));
    EXPECT_TRUE(seen.insert({entry.face, entry.charset}).second) << entry.face << " " << entry.charset;
  }
  EXPECT_TRUE(CharsetsOf(all, "Liberation Sans").count(ANSI_CHARSET));
  // Droid Sans Fallback maps kana and both Han sets, but only a handful of Hangul syllables.
  const std::set<int> droid = CharsetsOf(all, "Droid Sans Fallback");
  EXPECT_EQ(droid, (std::set<int>{ANSI_CHARSET, SHIFTJIS_CHARSET, GB2312_CHARSET, CHINESEBIG5_CHARSET}));
}

TEST(FontEnumeration, OneCharsetOrOneFamily) {
  fonttest::DibCanvas canvas(4, 4);
  auto japanese = Enumerate(canvas.dc(), "", SHIFTJIS_CHARSET);
  ASSERT_FALSE(japanese.empty());
  for (const auto& entry : japanese) {
    EXPECT_EQ(entry.charset, SHIFTJIS_CHARSET);
    EXPECT_EQ(entry.script, "Japanese");
  }
  EXPECT_FALSE(CharsetsOf(japanese, "Droid Sans Fallback").empty());
  EXPECT_TRUE(CharsetsOf(japanese, "Liberation Sans").empty());

  // A named family lists each of its styles.
  auto family = Enumerate(canvas.dc(), "liberation sans", ANSI_CHARSET);
  std::set<std::string> styles;
  for (const auto& entry : family) {
    EXPECT_EQ(entry.face, "Liberation Sans");
    styles.insert(entry.style);
  }
  EXPECT_EQ(styles, (std::set<std::string>{"Regular", "Bold", "Italic", "Bold Italic"}));
  EXPECT_TRUE(Enumerate(canvas.dc(), "No Such Family", DEFAULT_CHARSET).empty());
}

int CALLBACK StopAtSecond(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM param) {
  return ++*reinterpret_cast<int*>(param) < 2 ? 1 : 0;
}

TEST(FontEnumeration, ZeroFromTheCallbackStops) {
  fonttest::DibCanvas canvas(4, 4);
  LOGFONTA query{};
  query.lfCharSet = DEFAULT_CHARSET;
  int calls = 0;
  EXPECT_EQ(EnumFontFamiliesEx(canvas.dc(), &query, StopAtSecond, reinterpret_cast<LPARAM>(&calls), 0), 0);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(EnumFontFamiliesEx(nullptr, &query, StopAtSecond, 0, 0), 0);
}

TEST(FontEnumeration, EnumFontsListsEachFamilyOnce) {
  fonttest::DibCanvas canvas(4, 4);
  std::vector<Listed> list;
  EnumFonts(canvas.dc(), nullptr, Collect, reinterpret_cast<LPARAM>(&list));
  std::set<std::string> families;
  for (const auto& entry : list) EXPECT_TRUE(families.insert(entry.face).second) << entry.face;
  EXPECT_TRUE(families.count("Liberation Serif"));
}

// A listed LOGFONT makes a font of that family (the font dialog and text panel rely on it).
TEST(FontEnumeration, ListedLogFontsMakeTheirFace) {
  fonttest::DibCanvas canvas(4, 4);
  for (const char* face : {"Liberation Sans", "Droid Sans Fallback", "DejaVu Serif"}) {
    LOGFONTA query{};
    query.lfCharSet = DEFAULT_CHARSET;
    std::strcpy(query.lfFaceName, face);
    struct First {
      LOGFONTA logFont;
      bool found = false;
    } first{};
    EnumFontFamiliesEx(
        canvas.dc(), &query,
        [](const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM param) {
          auto* out = reinterpret_cast<First*>(param);
          out->logFont = *lf;
          out->found = true;
          return 0;
        },
        reinterpret_cast<LPARAM>(&first), 0);
    ASSERT_TRUE(first.found) << face;
    HFONT font = CreateFontIndirect(&first.logFont);
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    char name[LF_FACESIZE];
    GetTextFace(canvas.dc(), LF_FACESIZE, name);
    EXPECT_STREQ(name, face);
    SelectObject(canvas.dc(), old);
    DeleteObject(font);
  }
}

}  // namespace
