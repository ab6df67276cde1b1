// MessageBox without a display: answered from the dialog script, else with the answer a
// user dismissing the box would give.
#include "dialogs/dialog_record.h"
#include "platform/dialogs.h"

namespace {

// What closing the box without choosing returns, per button set.
struct ButtonSet {
  UINT type;
  int dismissed;
};

constexpr ButtonSet kButtonSets[] = {
    {MB_OK, IDOK},          {MB_OKCANCEL, IDCANCEL}, {MB_ABORTRETRYIGNORE, IDABORT},
    {MB_YESNOCANCEL, IDCANCEL}, {MB_YESNO, IDNO},        {MB_RETRYCANCEL, IDCANCEL},
};

int DismissedResult(UINT type) {
  for (const ButtonSet& set : kButtonSets)
    if (set.type == (type & MB_TYPEMASK)) return set.dismissed;
  return IDOK;
}

}  // namespace

// A missing caption reads "Error", as a box without one does on Win32.
extern "C" int MessageBox(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  if (!caption) caption = "Error";
  PlatformDialogRecord record{};
  record.kind = PLATFORM_DIALOG_MESSAGEBOX;
  record.type = type;
  platform::SetDialogRecordTexts(record, caption, text ? text : "");
  int answer = 0;
  record.scripted = PlatformTakeDialogAnswer(PLATFORM_DIALOG_MESSAGEBOX, caption, &answer, nullptr, 0, nullptr,
                                             &record.captionMismatch);
  record.result = record.scripted ? answer : DismissedResult(type);
  PlatformLogDialog(&record);
  return record.result;
}
