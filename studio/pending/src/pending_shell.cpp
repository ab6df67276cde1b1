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
void ConfirmExit(CMainFrame*) { PENDING("()"); }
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
PENDING_FAMILY(ObjectTextCommand)
PENDING_FAMILY(MaterialEffectCommand)
PENDING_FAMILY(AnimationBackgroundCommand)
PENDING_FAMILY(LightImageCommand)
PENDING_FAMILY(ExportCommand)
PENDING_FAMILY(PlayerSizeModeCommand)
#undef PENDING_FAMILY

int FrameChildClick(CMainFrame*, int index, const char* name) {
  PENDING("(%d, \"%s\")", index, name ? name : "");
  return 0;
}

int FrameClick(CMainFrame*) {
  PENDING("()");
  return 0;
}

int CMainFrame::SyncViewCombos() {
  PENDING("()");
  return 1;
}

int CMainFrame::SelectZoomItem(int item) {
  PENDING("(%d)", item);
  return 1;
}

int CMainFrame::CloseDropDowns() {
  PENDING("()");
  return 1;
}

int CMainFrame::BuildPopupLists() {
  PENDING("()");
  return 1;
}

int CMainFrame::LoadGallery(int page) {
  PENDING("(%d)", page);
  return 0;
}

int CMainFrame::RefreshGallery(int page, int group, int change, int entry) {
  PENDING("(%d, %d, %d, %d)", page, group, change, entry);
  return 1;
}

int CMainFrame::NoteGalleryEntries(int page) {
  PENDING("(%d)", page);
  return 1;
}
