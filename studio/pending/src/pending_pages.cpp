// Page objects, gallery browsers, the drop target and the style helpers. The objects are
// not made yet (their pointers stay null and every caller checks), so these bodies only
// answer for the link.
#include "effects/ad_effect.h"
#include "gallery/gallery_browser.h"
#include "gallery/user_library.h"
#include "panels/page_objects.h"
#include "pending_trace.h"

CGallery* g_pGalleries[9];


int IsBackgroundImageFound() {
  PENDING("()");
  return 0;
}

#define PENDING_ONE(cls, method)                 \
  int cls::method(int a) {                       \
    PENDING("(%d)", a);                          \
    return 0;                                    \
  }
#undef PENDING_ONE

#define PENDING_NONE(cls, method)                \
  int cls::method() {                            \
    PENDING("()");                               \
    return 0;                                    \
  }
PENDING_NONE(CTextGalleryBrowser, Repaint)
#undef PENDING_NONE

HWND CTextGalleryBrowser::Create(HWND, int x, int y, const char* folder, const char* skin) {
  PENDING("(%d, %d, \"%s\", \"%s\")", x, y, folder, skin);
  return nullptr;
}
void CTextGalleryBrowser::SetScreen(const int& screen) { PENDING("(%d)", screen); }
void CTextGalleryBrowser::ResetSelection() { PENDING("()"); }
