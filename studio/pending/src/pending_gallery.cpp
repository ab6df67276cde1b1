#include "effects/ad_effect.h"
#include "gallery/user_library.h"
#include "pending/pending_gallery.h"
#include "pending_trace.h"

INT_PTR CALLBACK NewCategoryDialogProc(HWND, UINT msg, WPARAM, LPARAM) {
  PENDING("(%u)", msg);
  return 0;
}

INT_PTR CALLBACK RenameDialogProc(HWND, UINT msg, WPARAM, LPARAM) {
  PENDING("(%u)", msg);
  return 0;
}

int WriteWebProject(const char* path) {
  PENDING("(\"%s\")", path ? path : "");
  return 0;
}

void ResetObjectPanel() { PENDING("()"); }

int* g_styleModifiedFlags;

int CAdEffect::ShowStylePanel(int effectCode) {
  PENDING("(0x%x)", effectCode);
  return 0;
}
