#include <gtest/gtest.h>

#include <string>

#include "platform/win32.h"  // the umbrella header must stay self-consistent

namespace {

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformClearDialogAnswers();
    PlatformClearDialogLog();
  }
  void TearDown() override { SetUp(); }
  static PlatformDialogRecord Entry(UINT index) {
    PlatformDialogRecord record{};
    EXPECT_TRUE(PlatformGetDialogLogEntry(index, &record)) << index;
    return record;
  }
};

TEST_F(Dialogs, UnansweredBoxesReturnTheDismissedResult) {
  struct Case {
    UINT type;
    int result;
  };
  const Case cases[] = {
      {MB_OK, IDOK},
      {MB_OK | MB_ICONEXCLAMATION, IDOK},
      {MB_OKCANCEL, IDCANCEL},
      {MB_YESNO | MB_ICONQUESTION, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_RETRYCANCEL, IDCANCEL},
      {MB_ABORTRETRYIGNORE, IDABORT},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageBox(nullptr, "text", "caption", c.type), c.result) << c.type;
  ASSERT_EQ(PlatformGetDialogLogCount(), UINT(std::size(cases)));
  const PlatformDialogRecord record = Entry(3);
  EXPECT_EQ(record.kind, PLATFORM_DIALOG_MESSAGEBOX);
  EXPECT_EQ(record.type, UINT(MB_YESNO | MB_ICONQUESTION));
  EXPECT_EQ(record.result, IDNO);
  EXPECT_FALSE(record.scripted);
}

TEST_F(Dialogs, ScriptedAnswersAreTakenInOrderAndCheckCaptions) {
  PlatformPushDialogAnswer("Update DirectX", IDOK);
  PlatformPushDialogAnswer(nullptr, IDYES);
  PlatformPushDialogAnswer("Save", IDNO);
  EXPECT_EQ(MessageBox(nullptr, "needs version 7", "Update DirectX", MB_OK | MB_ICONERROR), IDOK);
  EXPECT_EQ(MessageBox(nullptr, "overwrite?", "Any caption", MB_YESNO), IDYES);
  // The next answer expects another caption: the box is dismissed and the answer waits.
  EXPECT_EQ(MessageBox(nullptr, "unexpected", "Other", MB_YESNOCANCEL), IDCANCEL);
  EXPECT_EQ(PlatformPendingDialogAnswerCount(), 1u);
  EXPECT_EQ(MessageBox(nullptr, "save changes?", "Save", MB_YESNOCANCEL), IDNO);
  EXPECT_EQ(PlatformPendingDialogAnswerCount(), 0u);

  ASSERT_EQ(PlatformGetDialogLogCount(), 4u);
  const struct {
    const char* caption;
    const char* text;
    int result;
    bool scripted;
    bool mismatch;
  } expected[] = {{"Update DirectX", "needs version 7", IDOK, true, false},
                  {"Any caption", "overwrite?", IDYES, true, false},
                  {"Other", "unexpected", IDCANCEL, false, true},
                  {"Save", "save changes?", IDNO, true, false}};
  for (UINT i = 0; i < std::size(expected); ++i) {
    const PlatformDialogRecord record = Entry(i);
    EXPECT_STREQ(record.caption, expected[i].caption);
    EXPECT_STREQ(record.text, expected[i].text);
    EXPECT_EQ(record.result, expected[i].result);
    EXPECT_EQ(record.scripted != FALSE, expected[i].scripted) << i;
    EXPECT_EQ(record.captionMismatch != FALSE, expected[i].mismatch) << i;
  }
}

TEST_F(Dialogs, BoxesAreWrittenToStderrAndLongTextsAreCut) {
  const std::string longText(5000, 'x');
  testing::internal::CaptureStderr();
  MessageBox(nullptr, "File I/O error", nullptr, MB_OK);
  MessageBox(nullptr, longText.c_str(), "Long", MB_OK);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Error: File I/O error"), std::string::npos) << err;
  EXPECT_EQ(Entry(0).caption, std::string("Error")) << "a box without caption";
  EXPECT_EQ(std::string(Entry(1).text), longText.substr(0, sizeof(PlatformDialogRecord{}.text) - 1));
  EXPECT_FALSE(PlatformGetDialogLogEntry(2, nullptr));
  PlatformClearDialogLog();
  EXPECT_EQ(PlatformGetDialogLogCount(), 0u);
}

TEST_F(Dialogs, AnswersAreKeptPerDialogKind) {
  const PlatformDialogAnswer open{PLATFORM_DIALOG_OPENFILE, "Open", IDOK, "Project\\logo.q7l", 0};
  const PlatformDialogAnswer colour{PLATFORM_DIALOG_COLOR, nullptr, IDOK, nullptr, RGB(10, 20, 30)};
  PlatformPushDialogAnswerEx(&open);
  PlatformPushDialogAnswerEx(&colour);
  EXPECT_EQ(MessageBox(nullptr, "not for me", "Open", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(PlatformPendingDialogAnswerCount(), 2u);

  int result = 0;
  DWORD value = 0;
  char text[8];
  BOOL mismatch = TRUE;
  ASSERT_TRUE(PlatformTakeDialogAnswer(PLATFORM_DIALOG_COLOR, "Colour", &result, text, sizeof(text), &value, &mismatch));
  EXPECT_EQ(value, RGB(10, 20, 30));
  EXPECT_STREQ(text, "");
  EXPECT_FALSE(mismatch);
  EXPECT_FALSE(PlatformTakeDialogAnswer(PLATFORM_DIALOG_OPENFILE, "Save As", &result, text, sizeof(text), &value,
                                        &mismatch));
  EXPECT_TRUE(mismatch);
  ASSERT_TRUE(PlatformTakeDialogAnswer(PLATFORM_DIALOG_OPENFILE, "Open", &result, text, sizeof(text), nullptr, nullptr));
  EXPECT_EQ(result, IDOK);
  EXPECT_STREQ(text, "Project") << "cut to the buffer";
  EXPECT_FALSE(PlatformTakeDialogAnswer(PLATFORM_DIALOG_FONT, "Font", &result, nullptr, 0, nullptr, nullptr));

  PlatformPushDialogAnswer(nullptr, IDOK);
  PlatformClearDialogAnswers();
  EXPECT_EQ(PlatformPendingDialogAnswerCount(), 0u);
}

}  // namespace
