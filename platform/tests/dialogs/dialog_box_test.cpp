#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/testing.h"

namespace {

const bool kHeadless = [] {
  setenv("LUMORA_DISPLAY", "headless", 1);
  return true;
}();

constexpr WORD kEdit = 10, kList = 11, kCombo = 12, kCheck = 13;

const DIALOG_TEMPLATE_CONTROL kControls[] = {
    {WS_VISIBLE | SS_LEFT, 0, 7, 9, 40, 8, 0xFFFF, "STATIC", "&Width:"},
    {WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_NUMBER, 0, 50, 7, 60, 12, kEdit, "EDIT", ""},
    {WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 0, 7, 25, 103, 60, kList, "LISTBOX", ""},
    {WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 120, 7, 80, 80, kCombo, "COMBOBOX", ""},
    {WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 120, 27, 80, 10, kCheck, "BUTTON", "&Bevelled"},
    {WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 96, 92, 50, 14, IDOK, "BUTTON", "OK"},
    {WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 150, 92, 50, 14, IDCANCEL, "BUTTON", "Cancel"},
};

const DIALOG_TEMPLATE kTemplate{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE,
                                0,
                                20,
                                20,
                                207,
                                113,
                                "Text Size",
                                nullptr,
                                0,
                                sizeof kControls / sizeof kControls[0],
                                kControls};

struct Outcome {
  int width = -1;
  int item = -1;
  UINT checked = 0;
  bool initialised = false;
};

INT_PTR CALLBACK SizeProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* outcome = reinterpret_cast<Outcome*>(GetWindowLongPtr(dialog, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLongPtr(dialog, DWLP_USER, lParam);
      reinterpret_cast<Outcome*>(lParam)->initialised = true;
      for (const char* item : {"Small", "Medium", "Large"}) {
        SendDlgItemMessage(dialog, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        SendDlgItemMessage(dialog, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
      }
      SendDlgItemMessage(dialog, kCombo, CB_SETCURSEL, 1, 0);
      EXPECT_EQ(reinterpret_cast<HWND>(wParam), GetDlgItem(dialog, kEdit));
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        BOOL ok = FALSE;
        outcome->width = static_cast<int>(GetDlgItemInt(dialog, kEdit, &ok, FALSE));
        outcome->item = static_cast<int>(SendDlgItemMessage(dialog, kList, LB_GETCURSEL, 0, 0));
        outcome->checked = IsDlgButtonChecked(dialog, kCheck);
        EndDialog(dialog, ok ? IDOK : -2);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default: return FALSE;
  }
}

// The owner types into the dialog each time it waits for input: one step at a time, as a
// user's keys arrive after the previous ones took effect.
struct Script {
  size_t step = 0;
  std::vector<std::function<void()>> steps;
};
Script& OwnerScript() {
  static Script script;
  return script;
}

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Script& script = OwnerScript();
  if (msg == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && script.step < script.steps.size())
    script.steps[script.step++]();
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void Keys(std::initializer_list<UINT> keys) {
  for (UINT vk : keys) {
    PlatformInjectKey(vk, TRUE);
    PlatformInjectKey(vk, FALSE);
  }
}

class DialogBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)kHeadless;
    PlatformClearDialogAnswers();
    PlatformClearDialogLog();
    WNDCLASS wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "DialogOwner";
    RegisterClass(&wc);
    owner_ = CreateWindowEx(0, "DialogOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, nullptr,
                            nullptr, nullptr, nullptr);
    OwnerScript() = {};
  }
  void TearDown() override {
    DestroyWindow(owner_);
    PlatformClearDialogAnswers();
    PlatformClearDialogLog();
  }
  HWND owner_ = nullptr;
};

TEST_F(DialogBoxTest, KeyboardFillsTheDialogAndEnterPressesTheDefaultButton) {
  OwnerScript().steps = {
      [] { PlatformInjectChars("4x2"); },  // the number edit drops the letter
      [] { Keys({VK_TAB}); },  [] { Keys({VK_DOWN}); }, [] { Keys({VK_DOWN}); }, [] { Keys({VK_TAB}); },
      [] { Keys({VK_TAB}); },  [] { Keys({VK_SPACE}); }, [] { Keys({VK_RETURN}); },
  };
  Outcome outcome;
  INT_PTR result = DialogBoxIndirectParam(nullptr, &kTemplate, owner_, SizeProc, reinterpret_cast<LPARAM>(&outcome));
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(outcome.width, 42);
  EXPECT_EQ(outcome.item, 1);
  EXPECT_EQ(outcome.checked, static_cast<UINT>(BST_CHECKED));
  EXPECT_TRUE(IsWindowEnabled(owner_));
  EXPECT_EQ(PlatformGetDialogLogCount(), 0u);
}

TEST_F(DialogBoxTest, EscapeCancelsAndUnansweredHeadlessDialogsAreClosedAndLogged) {
  OwnerScript().steps = {[] { Keys({VK_ESCAPE}); }};
  Outcome outcome;
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &kTemplate, owner_, SizeProc, reinterpret_cast<LPARAM>(&outcome)), IDCANCEL);
  EXPECT_EQ(PlatformGetDialogLogCount(), 0u);

  Outcome idle;
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &kTemplate, nullptr, SizeProc, reinterpret_cast<LPARAM>(&idle)), IDCANCEL);
  EXPECT_TRUE(idle.initialised);
  ASSERT_EQ(PlatformGetDialogLogCount(), 1u);
  PlatformDialogRecord record{};
  PlatformGetDialogLogEntry(0, &record);
  EXPECT_EQ(record.kind, PLATFORM_DIALOG_TEMPLATE);
  EXPECT_STREQ(record.caption, "Text Size");
  EXPECT_FALSE(record.scripted);
}

// A dialog whose only child is a panel made in WM_INITDIALOG (no tab stop): its keys reach it,
// not the window that had the focus when it opened. Without a child the dialog takes them.
INT_PTR CALLBACK PanelProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    if (lParam) CreateWindowEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, dialog, nullptr, nullptr, nullptr);
    return TRUE;
  }
  if (msg == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    // Where the focus was when the key arrived: 1 the panel, 2 the dialog, 0 elsewhere.
    if (auto* where = reinterpret_cast<int*>(GetProp(dialog, "focus"))) {
      HWND focus = GetFocus();
      *where = focus == dialog ? 2 : focus && GetParent(focus) == dialog ? 1 : 0;
    }
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}

TEST_F(DialogBoxTest, ADialogWithoutTabStopsTakesTheFocusFromItsOwner) {
  const DIALOG_TEMPLATE bare{WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE, 0, 20, 20, 120, 60, "Bare", nullptr,
                             0, 0, nullptr};
  for (bool withPanel : {true, false}) {
    SetFocus(owner_);
    int focusAtCancel = -1;
    HWND shown = nullptr;
    OwnerScript() = {};
    OwnerScript().steps = {[&] {
                             shown = GetActiveWindow();
                             SetProp(shown, "focus", &focusAtCancel);
                             Keys({VK_ESCAPE});
                           }};
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, &bare, owner_, PanelProc, withPanel ? 1 : 0), IDCANCEL);
    EXPECT_EQ(PlatformGetDialogLogCount(), 0u) << "closed by its key, not left unanswered; panel " << withPanel;
    ASSERT_NE(shown, owner_);
    EXPECT_EQ(focusAtCancel, withPanel ? 1 : 2);
    PlatformClearDialogLog();
  }
}

TEST_F(DialogBoxTest, ScriptedAnswerPressesItsButton) {
  PlatformDialogAnswer answer{PLATFORM_DIALOG_TEMPLATE, "Text Size", IDOK, nullptr, 0};
  PlatformPushDialogAnswerEx(&answer);
  Outcome outcome;
  // The edit is empty: the dialog's own OK handler refuses the number.
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &kTemplate, owner_, SizeProc, reinterpret_cast<LPARAM>(&outcome)), -2);
  EXPECT_EQ(PlatformPendingDialogAnswerCount(), 0u);
}

TEST_F(DialogBoxTest, MissingTemplatesAndControlClassesFail) {
  EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(4242), owner_, SizeProc, 0), -1);
  DIALOG_TEMPLATE_CONTROL bad{WS_VISIBLE, 0, 0, 0, 10, 10, 1, "NoSuchClass", ""};
  DIALOG_TEMPLATE tpl = kTemplate;
  tpl.controlCount = 1;
  tpl.controls = &bad;
  EXPECT_EQ(CreateDialogIndirectParam(nullptr, &tpl, owner_, SizeProc, 0), nullptr);
}

TEST_F(DialogBoxTest, ItemHelpersReadAndWriteControls) {
  Outcome outcome;
  HWND dialog = CreateDialogIndirectParam(nullptr, &kTemplate, owner_, SizeProc, reinterpret_cast<LPARAM>(&outcome));
  ASSERT_NE(dialog, nullptr);
  struct Case {
    const char* text;
    BOOL isSigned;
    BOOL ok;
    UINT value;
  } const cases[] = {
      {"123", FALSE, TRUE, 123},  {" 7 ", FALSE, TRUE, 7},      {"-5", TRUE, TRUE, static_cast<UINT>(-5)},
      {"-5", FALSE, FALSE, 0},    {"12ab", FALSE, FALSE, 0},    {"", FALSE, FALSE, 0},
      {"99999999999", FALSE, FALSE, 0},
  };
  HWND edit = GetDlgItem(dialog, kEdit);
  SetWindowLong(edit, GWL_STYLE, GetWindowLong(edit, GWL_STYLE) & ~ES_NUMBER);
  for (const Case& c : cases) {
    ASSERT_TRUE(SetDlgItemText(dialog, kEdit, c.text));
    BOOL ok = -1;
    EXPECT_EQ(GetDlgItemInt(dialog, kEdit, &ok, c.isSigned), c.value) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
  }
  SetDlgItemInt(dialog, kEdit, static_cast<UINT>(-12), TRUE);
  char text[16];
  EXPECT_EQ(GetDlgItemText(dialog, kEdit, text, sizeof text), 3u);
  EXPECT_STREQ(text, "-12");
  CheckDlgButton(dialog, kCheck, BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kCheck), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, kEdit), FALSE), GetDlgItem(dialog, kList));
  EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, kEdit), TRUE), GetDlgItem(dialog, IDCANCEL));
  RECT r{0, 0, 4, 8};
  ASSERT_TRUE(MapDialogRect(dialog, &r));
  EXPECT_GT(r.right, 2);
  EXPECT_GT(r.bottom, 8);
  DestroyWindow(dialog);
}

// A picture to look at: the dialog as it is drawn (test artefact beside the test program).
TEST_F(DialogBoxTest, DialogIsDrawnAsAUsableDialog) {
  Outcome outcome;
  HWND dialog = CreateDialogIndirectParam(nullptr, &kTemplate, owner_, SizeProc, reinterpret_cast<LPARAM>(&outcome));
  ASSERT_NE(dialog, nullptr);
  SetDlgItemText(dialog, kEdit, "120");
  SendDlgItemMessage(dialog, kList, LB_SETCURSEL, 2, 0);
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  UpdateWindow(dialog);
  std::filesystem::create_directories("artefacts");
  EXPECT_TRUE(PlatformWriteWindowPng(dialog, TRUE, "artefacts/dialog.png"));
  RECT face;
  GetClientRect(dialog, &face);
  EXPECT_EQ(PlatformGetWindowPixel(dialog, 2, face.bottom - 2), GetSysColor(COLOR_3DFACE));
  DestroyWindow(dialog);
}

}  // namespace
