// Texts from the resource library first and the program module second; the locale font.
#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"
#include "platform/controls.h"
#include "platform/modules.h"
#include "platform/windowing.h"
#include "resholder/resource_library.h"
#include "shell/messages.h"
#include "support/debug_capture.h"
#include "testsupport/headless_session.h"

namespace {

struct TextCase {
  int id;
  const char* text;
  int result;
};

// The program module is loaded once for the suite and shared by the cases through a static member,
// while each case builds its own holder.
class HolderTexts : public testing::TestWithParam<TextCase> {
 protected:
  static void SetUpTestSuite() {
    own = LoadLibrary("HolderOwn");
    ASSERT_NE(own, nullptr);
  }
  static HMODULE own;
};
HMODULE HolderTexts::own;

TEST_P(HolderTexts, LibraryFirstThenProgram) {
  const TextCase& c = GetParam();
  CResourceLibrary holder;
  ASSERT_EQ(holder.SetModule(own), 1);
  ASSERT_EQ(holder.Load("HolderLibrary"), 1);
  // The old content shows whether a failed lookup empties the buffer: ids 3 and 4 expect "" and
  // not "stale".
  char text[64] = "stale";
  EXPECT_EQ(holder.LoadString(c.id, text, sizeof text), c.result) << c.id;
  EXPECT_STREQ(text, c.text) << c.id;
}

INSTANTIATE_TEST_SUITE_P(Ids, HolderTexts,
                         testing::Values(TextCase{1, "From the program", 1},     // "*" falls back
                                         TextCase{2, "From the library", 1},     // the library wins
                                         TextCase{3, "", 0},                     // "*" and nothing behind it
                                         TextCase{4, "", 0},                     // nowhere
                                         TextCase{5, "Program's fifth", 1}));    // any text starting "*"

// A null module is refused with 0 and the holder goes on using the earlier one. No library is
// loaded here, so text 1 can come from that module alone.
TEST(Holder, NullModuleKeepsThePreviousOne) {
  CResourceLibrary holder;
  HMODULE own = LoadLibrary("HolderOwn");
  ASSERT_EQ(holder.SetModule(own), 1);
  EXPECT_EQ(holder.SetModule(nullptr), 0);
  EXPECT_EQ(holder.GetModule(), own);
  char text[64];
  EXPECT_EQ(holder.LoadString(1, text, sizeof text), 1);
  EXPECT_STREQ(text, "From the program");
}

TEST(Holder, WithoutAnyModuleTextsAreEmptyAndDialogsDoNotOpen) {
  CResourceLibrary holder;
  EXPECT_EQ(holder.Load("NoSuchLibrary"), 0);
  char text[16] = "stale";
  // Id 2 exists in the library used by HolderTexts, so the failure here comes from having no
  // module.
  EXPECT_EQ(holder.LoadString(2, text, sizeof text), 0);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(holder.DialogBoxParam(108, nullptr, nullptr), 0);
  EXPECT_EQ(holder.LoadAccelerators(118), nullptr);
}

TEST(DebugTrace, CutsAt255Characters) {
  DebugCapture debug;
  DebugTrace("%s", std::string(400, 'x').c_str());
  DebugTrace("%d %s", 7, "done");
  std::vector<std::string> lines = debug.Lines();
  // Two lines for two calls: the 145 characters cut from the first are dropped, not carried into a
  // line of their own.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(255, 'x'));
  EXPECT_EQ(lines[1], "7 done");
}

class LocaleFont : public testing::TestWithParam<int> {};

TEST_P(LocaleFont, OnlyCodePage932GetsAJapaneseCopy) {
  testsupport::UseHeadlessSession();
  // The active code page outlives the test, so it is saved here and put back at the end.
  UINT saved = GetACP();
  PlatformSetActiveCodePage(GetParam());
  HWND window = CreateWindowEx(0, "STATIC", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // The zeroed description leaves the character set at ANSI_CHARSET, so SHIFTJIS_CHARSET in the
  // copy must come from CreateLocaleDialogFont.
  LOGFONT base = {};
  base.lfHeight = 12;
  std::snprintf(base.lfFaceName, sizeof base.lfFaceName, "Arial");
  HFONT font = CreateFontIndirect(&base);
  // CreateLocaleDialogFont is given just the window, so the font to copy has to be set on it
  // first.
  SendMessage(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  HFONT made = CreateLocaleDialogFont(window);
  if (GetParam() == 932) {
    ASSERT_NE(made, nullptr);
    LOGFONT copy = {};
    GetObject(made, sizeof copy, &copy);
    EXPECT_EQ(copy.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(copy.lfHeight, 12);
    EXPECT_STREQ(copy.lfFaceName, "Arial");
    // The returned font belongs to the caller, apart from the window's own font, which is deleted
    // below once the window is gone.
    DeleteObject(made);
  } else {
    EXPECT_EQ(made, nullptr);
  }
  DestroyWindow(window);
  DeleteObject(font);
  PlatformSetActiveCodePage(saved);
}

// 936 is an East Asian code page too and must still get no copy.
INSTANTIATE_TEST_SUITE_P(CodePages, LocaleFont, testing::Values(1252, 932, 936));

}  // namespace
