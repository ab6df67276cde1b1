#include "pending/pending.h"
#include "pending_trace.h"
#include "shell/main_frame.h"

void ShowTipsOfDay(HWND, BYTE force) { PENDING("(%d)", force); }
void DestroyGlobalDialogs() { PENDING("()"); }
void ShowHelpContents() { PENDING("()"); }

int CheckForUpdate() {
  PENDING("()");
  return 0;
}

void RunHelpMenuItem(int id) { PENDING("(%d)", id); }
// Until the exit questions exist the studio closes at once.
int ConfirmExit(CMainFrame* frame) {
  PENDING("()");
  if (frame) frame->Shutdown();
  return 1;
}
void ChoosePopupListItem(CMainFrame*, HWND) { PENDING("()"); }

LRESULT PopupListKey(CMainFrame*, WPARAM wParam, LPARAM) {
  PENDING("(%d)", static_cast<int>(LOWORD(wParam)));
  return -2;
}

#define PENDING_FAMILY(name)                                 \
  int name(CMainFrame*, int id, LPARAM value) {              \
    PENDING("(0x%x, %ld)", id, static_cast<long>(value));    \
    return 1;                                                \
  }
PENDING_FAMILY(ProjectCommand)
PENDING_FAMILY(MaterialEffectCommand)
PENDING_FAMILY(AnimationBackgroundCommand)
PENDING_FAMILY(ExportCommand)
PENDING_FAMILY(PlayerSizeModeCommand)
#undef PENDING_FAMILY

INT_PTR ObjectImageDialogProc(HWND, UINT, WPARAM, LPARAM) {
  PENDING("()");
  return 0;
}
