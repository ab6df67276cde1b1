// The question before files are replaced: template 111 lists the folder and the names.
#include <algorithm>

#include "../files/dialog_support.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "scene/output.h"
#include "shell/bitmap_dialogs.h"
#include "shell/messages.h"

namespace {

constexpr int kTemplate = 111;
constexpr int kListBox = 1030;
constexpr int kFolderText = 1031;
constexpr int kQuestionText = 1032;
constexpr int kQuestion = 5407;

void CentreOnScreen(HWND dialog) {
  RECT rect = {};
  GetWindowRect(dialog, &rect);
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  int x = std::max(0, std::min((sw - w) / 2, sw - w));
  int y = std::max(0, std::min((sh - h) / 2, sh - h));
  SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

}  // namespace

INT_PTR CALLBACK OverwriteDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: {
      SetWindowLongPtr(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(ApplyLocaleDialogFont(dialog)));
      const auto* list = reinterpret_cast<const FileList*>(lParam);
      if (list && !list->empty()) {
        SetDlgItemText(dialog, kFolderText, (*list)[0].c_str());
        for (size_t i = 1; i < list->size(); ++i)
          SendDlgItemMessage(dialog, kListBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>((*list)[i].c_str()));
      }
      CentreOnScreen(dialog);
      char question[256] = {};
      LoadResString(kQuestion, question, sizeof question);
      ExpandNewlines(question);
      SetDlgItemText(dialog, kQuestionText, question);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) EndDialog(dialog, 1);
      else if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
      return TRUE;
    case WM_DESTROY:
      if (HFONT font = reinterpret_cast<HFONT>(GetWindowLongPtr(dialog, DWLP_USER))) DeleteObject(font);
      return FALSE;
    default:
      return FALSE;
  }
}

int AskOverwrite(HWND owner, const FileList& list) {
  HMODULE module = GetResModule();
  if (!module) return 0;  // no question can be asked: nothing is replaced
  INT_PTR result = DialogBoxParam(module, MAKEINTRESOURCE(kTemplate), owner, OverwriteDialogProc,
                                  reinterpret_cast<LPARAM>(&list));
  return result == 1 ? 1 : 0;
}
