// What the main frame's tabs and buttons call in later parts: the dialogs end at once with 0.
#include "gallery/gallery_browser.h"
#include "panels/page_objects.h"
#include "effects/ad_effect.h"
#include "pending/pending.h"
#include "pending_trace.h"
#include "platform/dialogs.h"

int WebProjectNameEmpty() {
  PENDING("()");
  return 0;
}

#define PENDING_DIALOG(name)                                          \
  INT_PTR CALLBACK name(HWND dialog, UINT msg, WPARAM, LPARAM) {      \
    if (msg == WM_INITDIALOG) {                                       \
      PENDING("()");                                                  \
      EndDialog(dialog, 0);                                           \
    }                                                                 \
    return msg == WM_INITDIALOG;                                      \
  }
PENDING_DIALOG(ViewDialogProc)
PENDING_DIALOG(CustomSizeDialogProc)
PENDING_DIALOG(SaveToGalleryDialogProc)
PENDING_DIALOG(OutputDialogProc)
PENDING_DIALOG(WebDialogProc)
PENDING_DIALOG(ComposerDialogProc)
#undef PENDING_DIALOG

#define PENDING_NONE(cls, method)                \
  int cls::method() {                            \
    PENDING("()");                               \
    return 0;                                    \
  }
PENDING_NONE(CAdMaterial, CloseDropList)
PENDING_NONE(CAdMaterial, SelectPropertyTab)
PENDING_NONE(CAdAnimation, CloseDropList)
PENDING_NONE(CAdBackground, CloseDropList)
PENDING_NONE(CAdExport, CloseDropLists)
PENDING_NONE(CAdExport, ResetOptions)
PENDING_NONE(CAdExport, ClearGifPalette)
PENDING_NONE(CGalleryBrowser, CloseGroupList)
PENDING_NONE(CGalleryBrowser, ClearCopiedItem)
PENDING_NONE(CGalleryBrowser, ClearItemTexts)
PENDING_NONE(CTextGalleryBrowser, CloseGroupList)
#undef PENDING_NONE

#define PENDING_ONE(cls, method)                 \
  int cls::method(int a) {                       \
    PENDING("(%d)", a);                          \
    return 0;                                    \
  }
PENDING_ONE(CAdExport, ShowSubPanel)
PENDING_ONE(CGalleryBrowser, PressThumbnail)
PENDING_ONE(CGalleryBrowser, SetGroupListScroll)
PENDING_ONE(CGalleryBrowser, SetAnimationTimer)
PENDING_ONE(CTextGalleryBrowser, SetAnimationTimer)
#undef PENDING_ONE

int CGalleryBrowser::RefreshGroup(int group, int scrollMode) {
  PENDING("(%d, %d)", group, scrollMode);
  return 0;
}
int CGalleryBrowser::SelectGroup(int index, BOOL press) {
  PENDING("(%d, %d)", index, press);
  return 0;
}
HWND CGalleryBrowser::GetGroupList() const {
  PENDING("()");
  return nullptr;
}
void CGalleryBrowser::SetGroupCount(int count) { PENDING("(%d)", count); }
int CGalleryBrowser::GetScreen() const {
  PENDING("()");
  return 0;
}
int CTextGalleryBrowser::GetScreen() const {
  PENDING("()");
  return 0;
}
void CTextGalleryBrowser::Init() { PENDING("()"); }
void CTextGalleryBrowser::LoadGallery(const char* title) { PENDING("(\"%s\")", title); }


int* AllocStyleModifiedFlags() {
  PENDING("()");
  return nullptr;
}
int ShowSelectedGalleryStyle() {
  PENDING("()");
  return 0;
}
void StoreCurrentStyle() { PENDING("()"); }
