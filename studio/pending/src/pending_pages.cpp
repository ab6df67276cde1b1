// Page objects, gallery browsers, the drop target and the style helpers. The objects are
// not made yet (their pointers stay null and every caller checks), so these bodies only
// answer for the link.
#include "effects/ad_effect.h"
#include "gallery/drop_target.h"
#include "gallery/gallery_browser.h"
#include "gallery/user_library.h"
#include "panels/page_objects.h"
#include "pending_trace.h"

CGallery* g_pGalleries[9];

CDropTarget* CreateDropTarget() {
  PENDING("()");
  return nullptr;
}

int IsBackgroundImageFound() {
  PENDING("()");
  return 0;
}

#define PENDING_ONE(cls, method)                 \
  int cls::method(int a) {                       \
    PENDING("(%d)", a);                          \
    return 0;                                    \
  }
PENDING_ONE(CAdBackground, SelectMode)
PENDING_ONE(CAdExport, ShowEstimate)
#undef PENDING_ONE

#define PENDING_NONE(cls, method)                \
  int cls::method() {                            \
    PENDING("()");                               \
    return 0;                                    \
  }
PENDING_NONE(CAdMaterial, Repaint)
PENDING_NONE(CAdMaterial, DestroySubPanels)
PENDING_NONE(CAdExport, Repaint)
PENDING_NONE(CAdEffect, Repaint)
PENDING_NONE(CAdEffect, DestroyStylePanels)
PENDING_NONE(CAdEffect, CloseDropLists)
PENDING_NONE(CGalleryBrowser, Repaint)
PENDING_NONE(CTextGalleryBrowser, Repaint)
#undef PENDING_NONE

HWND CAdEffect::CreatePanel(HWND, int x, int y, const char* folder, const char* skin) {
  PENDING("(%d, %d, \"%s\", \"%s\")", x, y, folder, skin);
  return nullptr;
}

HWND CGalleryBrowser::Create(HWND, int x, int y, const char* folder, const char* skin) {
  PENDING("(%d, %d, \"%s\", \"%s\")", x, y, folder, skin);
  return nullptr;
}
void CGalleryBrowser::Init(int) { PENDING("()"); }
void CGalleryBrowser::LoadGallery(int page, const char* title, int value, BOOL makeList, BOOL makeMenu) {
  PENDING("(%d, \"%s\", %d, %d, %d)", page, title, value, makeList, makeMenu);
}
int CGalleryBrowser::ReloadGroup(int) {
  PENDING("()");
  return 0;
}
int CGalleryBrowser::GetSelectedGroup() const {
  PENDING("()");
  return 0;
}
void CGalleryBrowser::SetScreen(const int& screen) { PENDING("(%d)", screen); }
void CGalleryBrowser::ResetSelection() { PENDING("()"); }

HWND CTextGalleryBrowser::Create(HWND, int x, int y, const char* folder, const char* skin) {
  PENDING("(%d, %d, \"%s\", \"%s\")", x, y, folder, skin);
  return nullptr;
}
void CTextGalleryBrowser::SetScreen(const int& screen) { PENDING("(%d)", screen); }
void CTextGalleryBrowser::ResetSelection() { PENDING("()"); }
int CGalleryBrowser::LoadAnimatedThumbnail(const char* imageFile, int thumbnail) {
  PENDING("(\"%s\", %d)", imageFile, thumbnail);
  return 0;
}
