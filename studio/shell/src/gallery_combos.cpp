// Keeping a step's gallery, its browser and the browser's category list in step after the
// gallery was read or changed.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gallery/gallery.h"
#include "gallery/gallery_browser.h"
#include "gallery/gallery_pages.h"
#include "gallery/user_library.h"
#include "panels/page_objects.h"
#include "shell/gallery_commands.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/popup_pages.h"
#include "shell/shell_globals.h"

namespace {

constexpr int kThumbnailsPerScreen = 18;
constexpr int kListRows = 10;
constexpr int kListRowHeight = 16;
constexpr int kTemplateSaveToGallery = 108;

// Thumbnail of entry n on its screen: n modulo 18, 18 for a multiple.
int ScreenThumbnail(int n) {
  // Counting starts at 1, so entry 18 gives thumbnail 18 and entry 19 gives thumbnail 1 of the
  // next screen. Zero would also give 18, which is why the callers test for an empty group first.
  int t = n % kThumbnailsPerScreen;
  return t == 0 ? kThumbnailsPerScreen : t;
}

CGalleryBrowser* BrowserOf(CMainFrame* frame, int page) {
  return page >= 1 && page <= 8 ? frame->browsers[page] : nullptr;
}

// The category list under the browser's "#Combox1", ten rows at most.
void PlaceGroupList(CGalleryBrowser* browser, int count) {
  HWND list = browser->GetGroupList();
  if (!list) return;
  RECT combo = {};
  RECT button = {};
  browser->GetChildRect(browser->GetChildByName("#Combox1"), &combo);
  browser->GetChildRect(browser->GetChildByName("Combox2"), &button);
  // The list spans from the left edge of "#Combox1" to just past the right edge of "Combox2".
  // Three groups make it 48 pixels high; 25 groups are held to 160.
  MoveWindow(list, combo.left, combo.bottom + 3, button.right - combo.left + 2,
             std::min(count, kListRows) * kListRowHeight, TRUE);
}

// The group number counts from 1. A missing gallery and a failed read both return 0, just like an
// empty group, so callers pass a name buffer that already holds an empty string.
int GroupEntries(CGallery* gallery, int group, char* name) {
  char desc[256];
  int entries = 0;
  int kind = 0;
  if (!gallery || !gallery->GetGroup(group, name, desc, &entries, &kind)) return 0;
  return entries;
}

}  // namespace

int CMainFrame::LoadGallery(int page) {
  if (page < 1 || page > 8) return 1;
  // The old gallery is destroyed here, so a pointer taken from this slot before the call must be
  // fetched again afterwards. Deleting a slot that is still null does nothing.
  delete g_pGalleries[page];
  g_pGalleries[page] = new CGallery();
  char path[512];
  std::snprintf(path, sizeof path, "%s%s", g_appFolder, gallery::GalleryFileName(page));
  g_pGalleries[page]->Read(path);
  return 1;
}

// Expects the group to be in the gallery already: the name and the count are read from there, and
// the list window merely receives the name. The count then sets the scroll range and the list's
// height.
int CMainFrame::AddGroupToCombo(int page, int group) {
  CGalleryBrowser* browser = BrowserOf(this, page);
  CGallery* gallery = page >= 1 && page <= 8 ? g_pGalleries[page] : nullptr;
  char name[256] = "";
  GroupEntries(gallery, group, name);
  int count = 0;
  if (gallery) gallery->GetGroupCount(&count);
  if (!browser) return 1;
  if (HWND list = browser->GetGroupList()) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  browser->SetGroupCount(count);
  browser->SetGroupListScroll(count);
  PlaceGroupList(browser, count);
  return 1;
}

// The change code picks the follow-up: 1 redraws the group and presses its last entry, 2 redraws
// it and presses the entry nearest to the given one, 3 takes in a group added at the end, and 4
// just redraws. Other codes leave the browser alone.
int CMainFrame::RefreshGallery(int page, int group, int change, int entry) {
  CGalleryBrowser* browser = BrowserOf(this, page);
  CGallery* gallery = page >= 1 && page <= 8 ? g_pGalleries[page] : nullptr;
  char name[256] = "";
  int n = GroupEntries(gallery, group, name);
  if (!browser) return 1;
  switch (change) {
    case 1:
      browser->RefreshGroup(group, 1);
      if (n > 0) browser->PressThumbnail(ScreenThumbnail(n));
      break;
    case 2:
      browser->RefreshGroup(group, 2);
      // The given entry may now lie past the end, so it is held to the count: with entry 19 and 18
      // entries left, entry 18 is pressed as thumbnail 18.
      if (n == 0) browser->ClearCaption();
      else browser->PressThumbnail(ScreenThumbnail(std::min(entry, n)));
      break;
    case 3: {
      int count = 0;
      if (gallery) gallery->GetGroupCount(&count);
      browser->SetGroupCount(count);
      browser->SetGroupListScroll(count);
      PlaceGroupList(browser, count);
      char last[256] = "";
      int lastEntries = GroupEntries(gallery, count, last);
      if (HWND list = browser->GetGroupList()) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(last));
      // SelectGroup counts groups from 0 while RefreshGroup counts from 1: with four groups they
      // receive 3 and 4 for the same group. The name was added to the list above, so its row
      // exists by now.
      browser->SelectGroup(count - 1, 0);
      browser->RefreshGroup(count, 1);
      if (lastEntries > 0) browser->PressThumbnail(ScreenThumbnail(lastEntries));
      break;
    }
    case 4:
      browser->RefreshGroup(group, 2);
      break;
    default:
      break;
  }
  return 1;
}

int CMainFrame::NoteGalleryEntries(int page) {
  // Zero means no entry is selected. A selection that exists is kept; otherwise entry 1 is taken
  // if the browser's group has entries. Pages 9 and 10 pass this test but end at the next one,
  // having no browser here.
  if (page < 1 || page > 10 || selectedEntry[page] != 0) return 1;
  CGalleryBrowser* browser = BrowserOf(this, page);
  CGallery* gallery = page >= 1 && page <= 8 ? g_pGalleries[page] : nullptr;
  if (!browser || !gallery) return 1;
  int entries = 0;
  if (gallery->GetEntryCount(browser->GetSelectedGroup() + 1, &entries) && entries > 0) selectedEntry[page] = 1;
  return 1;
}

int CMainFrame::SaveToGallery() {
  // Only the page's own OK stores an item; a dialog closed any other way ends with another value.
  if (ShowResDialog(kTemplateSaveToGallery, GetHWND(), SaveToGalleryDialogProc) != 1) return 0;
  int page = currentPage;
  CGallery* gallery = page >= 1 && page <= 8 ? g_pGalleries[page] : nullptr;
  int groups = 0;
  // Pages without a gallery, and galleries without a group, give 0 even after the dialog ended
  // with OK.
  if (!gallery || !gallery->GetGroupCount(&groups) || groups == 0) return 0;
  if (CGalleryBrowser* browser = BrowserOf(this, page)) browser->SelectGroup(browser->GetSelectedGroup(), 1);
  if (g_pOpProject) g_pOpProject->EnableItemButtons(1, 2);
  return 1;
}

int SaveToGallery() { return g_pMainFrame ? g_pMainFrame->SaveToGallery() : 0; }
