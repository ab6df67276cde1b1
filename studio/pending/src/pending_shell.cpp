/*
 * Answers every message of one dialog with a trace line and 0, which leaves the message to the
 * dialog manager's default handling.
 */
#include "pending/pending.h"
#include "pending_trace.h"
#include "shell/main_frame.h"


#define PENDING_FAMILY(name)                                 \
  int name(CMainFrame*, int id, LPARAM value) {              \
    PENDING("(0x%x, %ld)", id, static_cast<long>(value));    \
    return 1;                                                \
  }
#undef PENDING_FAMILY

INT_PTR ObjectImageDialogProc(HWND, UINT, WPARAM, LPARAM) {
  PENDING("()");
  return 0;
}
