// What the main frame's tabs and buttons call in later parts: the dialogs end at once with 0.
#include "gallery/gallery_browser.h"
#include "panels/page_objects.h"
#include "effects/ad_effect.h"
#include "pending/pending.h"
#include "pending_trace.h"
#include "platform/dialogs.h"

// Ending the dialog inside WM_INITDIALOG makes a modal call return 0 before the window is shown.
// Only that message returns TRUE; for the others FALSE leaves them to the dialog manager's default
// handling.
#define PENDING_DIALOG(name)                                          \
  INT_PTR CALLBACK name(HWND dialog, UINT msg, WPARAM, LPARAM) {      \
    if (msg == WM_INITDIALOG) {                                       \
      PENDING("()");                                                  \
      EndDialog(dialog, 0);                                           \
    }                                                                 \
    return msg == WM_INITDIALOG;                                      \
  }
// Each use stands on its own line from the first column, because the pending test finds these
// names by matching source lines that begin with PENDING_ and a bracketed name.
PENDING_DIALOG(SaveToGalleryDialogProc)
PENDING_DIALOG(ComposerDialogProc)
#undef PENDING_DIALOG

#define PENDING_NONE(cls, method)                \
  int cls::method() {                            \
    PENDING("()");                               \
    return 0;                                    \
  }
PENDING_NONE(CTextGalleryBrowser, CloseGroupList)
#undef PENDING_NONE

#define PENDING_ONE(cls, method)                 \
  int cls::method(int a) {                       \
    PENDING("(%d)", a);                          \
    return 0;                                    \
  }
PENDING_ONE(CTextGalleryBrowser, SetAnimationTimer)
#undef PENDING_ONE

int CTextGalleryBrowser::GetScreen() const {
  // The trace prints __func__, so a method appears as GetScreen, without its class.
  PENDING("()");
  return 0;
}
void CTextGalleryBrowser::Init() { PENDING("()"); }
// The format must be a string literal, since PENDING joins it to its own prefix at compile time.
void CTextGalleryBrowser::LoadGallery(const char* title) { PENDING("(\"%s\")", title); }
