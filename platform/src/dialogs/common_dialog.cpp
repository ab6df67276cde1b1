#include "common_dialog.h"

#include <atomic>
#include <cstring>
#include <strings.h>

#include "dialogs/dialog_record.h"

namespace platform::dialogs {
namespace {

thread_local DWORD tCommonError = 0;

bool IsCombo(HWND hwnd) {
  char name[16] = "";
  GetClassName(hwnd, name, sizeof name);
  return strcasecmp(name, "COMBOBOX") == 0;
}

// The message for a list job, LISTBOX or COMBOBOX.
UINT Msg(HWND list, UINT lb, UINT cb) { return IsCombo(list) ? cb : lb; }

}  // namespace

void SetCommonError(DWORD code) { tCommonError = code; }

ScriptedAnswer TakeAnswer(int kind, const char* caption) {
  ScriptedAnswer answer;
  char text[1024] = "";
  BOOL mismatch = FALSE;
  answer.present = PlatformTakeDialogAnswer(kind, caption, &answer.result, text, sizeof text, &answer.value, &mismatch);
  answer.text = text;
  answer.mismatch = mismatch;
  return answer;
}

void LogCommonDialog(int kind, const char* caption, const std::string& text, int result, const ScriptedAnswer& answer) {
  PlatformDialogRecord record{};
  record.kind = kind;
  record.result = result;
  record.scripted = answer.present;
  record.captionMismatch = answer.mismatch;
  SetDialogRecordTexts(record, caption, text.c_str());
  PlatformLogDialog(&record);
}

int ListAdd(HWND list, const char* text) {
  return static_cast<int>(SendMessage(list, Msg(list, LB_ADDSTRING, CB_ADDSTRING), 0, reinterpret_cast<LPARAM>(text)));
}
int ListCount(HWND list) { return static_cast<int>(SendMessage(list, Msg(list, LB_GETCOUNT, CB_GETCOUNT), 0, 0)); }
int ListCurrent(HWND list) { return static_cast<int>(SendMessage(list, Msg(list, LB_GETCURSEL, CB_GETCURSEL), 0, 0)); }
void ListSelect(HWND list, int index) {
  SendMessage(list, Msg(list, LB_SETCURSEL, CB_SETCURSEL), static_cast<WPARAM>(index), 0);
}
std::string ListText(HWND list, int index) {
  LRESULT length = SendMessage(list, Msg(list, LB_GETTEXTLEN, CB_GETLBTEXTLEN), static_cast<WPARAM>(index), 0);
  if (length < 0) return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessage(list, Msg(list, LB_GETTEXT, CB_GETLBTEXT), static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::strlen(text.c_str()));
  return text;
}
void ListClear(HWND list) { SendMessage(list, Msg(list, LB_RESETCONTENT, CB_RESETCONTENT), 0, 0); }
int ListFind(HWND list, const char* text) {
  return static_cast<int>(SendMessage(list, Msg(list, LB_FINDSTRINGEXACT, CB_FINDSTRINGEXACT), static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(text)));
}

}  // namespace platform::dialogs

extern "C" DWORD CommDlgExtendedError(void) { return platform::dialogs::tCommonError; }
