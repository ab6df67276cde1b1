// What the main frame's tabs and buttons call in later parts: the dialogs end at once with 0.
#include "panels/page_objects.h"
#include "effects/ad_effect.h"
#include "pending/pending.h"
#include "pending_trace.h"
#include "platform/dialogs.h"

#define PENDING_DIALOG(name)                                          \
  INT_PTR CALLBACK name(HWND dialog, UINT msg, WPARAM, LPARAM) {      \
    if (msg == WM_INITDIALOG) {                                       \
      PENDING("()");                                                  \
      EndDialog(dialog, 0);                                           \
    }                                                                 \
    return msg == WM_INITDIALOG;                                      \
  }
PENDING_DIALOG(CustomSizeDialogProc)
#undef PENDING_DIALOG

// The sketch texture-set page; until popup pages are hosted it answers cancel.
int SketchSetDialog() {
  PENDING("()");
  return 0;
}
