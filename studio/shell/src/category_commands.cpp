// New, deleted and renamed categories of the current page's gallery.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "gallery/gallery.h"
#include "gallery/gallery_browser.h"
#include "gallery/user_library.h"
#include "shell/popup_pages.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "resources/string_ids.h"
#include "shell/gallery_commands.h"
#include "shell/main_frame.h"
#include "shell/messages.h"

namespace {

// The new-category and rename dialogs share this template; the dialog procedure passed with it
// makes the difference.
constexpr int kPageDialog = 108;

int DeleteCaption(int page) {
  switch (page) {
    case 1: return resources::IDS_CAPTION_DELETE_PROJECT_CATEGORY;
    case 7: return resources::IDS_CAPTION_DELETE_BACKGROUND_CATEGORY;
    case 2: return resources::IDS_CAPTION_DELETE_MODEL_CATEGORY;
    case 4: return resources::IDS_CAPTION_DELETE_MATERIAL_CATEGORY;
    default: return resources::IDS_CAPTION_DELETE_CATEGORY;
  }
}

}  // namespace

// Collects the files that may go with a whole group, numbered from 1. One entry in use ends the
// search and returns that entry's result, so callers must test inUse before touching the list.
EntryFiles CategoryEntryFiles(CGallery* gallery, int page, int group) {
  EntryFiles doomed;
  std::set<std::string> seen;
  int entries = 0;
  gallery->GetEntryCount(group, &entries);
  for (int entry = 1; entry <= entries; ++entry) {
    char file[256];
    char icon[256];
    if (!gallery->GetEntry(group, entry, nullptr, file, icon, nullptr)) continue;
    EntryFiles files = LibraryEntryFiles(page, group, 0, file, icon);
    if (files.inUse) return files;
    // Two entries may name one file in different spellings: "./Usr/A.jpg" and "usr\a.jpg" both
    // fold to "usr\a.jpg", so only the first is listed.
    for (std::string& path : files.files)
      if (seen.insert(FoldedLibraryPath(path.c_str())).second) doomed.files.push_back(std::move(path));
  }
  return doomed;
}

void NewCategoryCommand(CMainFrame* frame) {
  int page = frame->currentPage;
  CGalleryBrowser* browser = page >= 1 && page <= 8 ? frame->browsers[page] : nullptr;
  // The page itself adds the group while the dialog is up, and a nonzero result reports that. What
  // follows only brings the browser into line with the gallery.
  if (!ShowResDialog(kPageDialog, frame->GetHWND(), NewCategoryDialogProc) || !browser) return;
  int groups = browser->GetGroupCount();
  if (g_pGalleries[page]) g_pGalleries[page]->GetGroupCount(&groups);
  browser->SetGroupCount(groups);
  // Browser rows count from 0 and gallery groups from 1, so with 5 groups the last one is row 4.
  browser->SetSelectedGroup(std::max(groups - 1, 0));
  browser->SelectGroup(browser->GetSelectedGroup(), 1);
  browser->UpdateGroupListScroll();
  browser->SetChildFace(BC_LIST_BUTTON, -1);
  browser->EnableChild(BC_LIST_BUTTON, 1);
  int enable = 0;
  int which = 2;
  frame->RefreshOperationPanel(enable, which);
  browser->ResetGroupMenu();
}

void RenameCategoryCommand(CMainFrame* frame) { ShowResDialog(kPageDialog, frame->GetHWND(), RenameDialogProc); }

// Here index is the browser's row from 0; calls into the gallery use index + 1.
void DeleteCategoryCommand(CMainFrame* frame, int index) {
  int page = frame->currentPage;
  CGalleryBrowser* browser = page >= 1 && page <= 8 ? frame->browsers[page] : nullptr;
  CGallery* gallery = page >= 1 && page <= 8 ? g_pGalleries[page] : nullptr;
  if (!browser || !gallery) return;
  // The protected groups come first in the list: with 3 of them, rows 0 to 2 are refused and row 3
  // is the first that can go.
  if (frame->protectedGroups[page] > 0 && index < frame->protectedGroups[page]) {
    ShowResMessage(frame->GetHWND(), resources::IDS_PROTECTED_CATEGORY, resources::IDS_CAPTION_SHELL,
                   MB_ICONEXCLAMATION);
    return;
  }
  if (ShowResMessage(frame->GetHWND(), resources::IDS_ASK_DELETE_CATEGORY, DeleteCaption(page), MB_OKCANCEL) !=
      IDOK)
    return;
  // Only files of the user's own that nothing else names go with the category.
  const EntryFiles files = CategoryEntryFiles(gallery, page, index + 1);
  if (files.inUse) {
    ShowResMessage(frame->GetHWND(), resources::IDS_PROJECT_FILES_IN_USE, resources::IDS_CAPTION_SHELL, MB_OK);
    return;
  }
  RemoveLibraryFiles(files.files);
  if (!gallery->DeleteGroup(index + 1, 0)) return;
  if (HWND list = browser->GetGroupList()) SendMessage(list, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
  // Selection moves to the row above the deleted one, and stays at 0 when the first row was
  // deleted.
  browser->SetSelectedGroup(std::max(index - 1, 0));
  browser->SelectGroup(browser->GetSelectedGroup(), 0);
  char name[256];
  char desc[256];
  int entries = 0;
  int kind = 0;
  if (gallery->GetGroup(browser->GetSelectedGroup() + 1, name, desc, &entries, &kind)) {
    int enable = entries > 0;
    int which = kind == kGalleryGroupFixed ? 4 : 2;
    frame->RefreshOperationPanel(enable, which);
  }
  // The browser keeps its own group count, which still includes the deleted group at this point.
  int groups = std::max(browser->GetGroupCount() - 1, 0);
  browser->SetGroupCount(groups);
  if (HWND list = browser->GetGroupList()) {
    RECT caption = {};
    RECT button = {};
    browser->GetChildRect(BC_CAPTION, &caption);
    browser->GetChildRect(BC_LIST_BUTTON, &button);
    // The list gets 16 pixels a row for at most ten rows: 4 groups make it 64 high, 12 groups make
    // it 160.
    MoveWindow(list, caption.left, caption.bottom + 3, button.right - caption.left + 2, 16 * std::min(groups, 10),
               TRUE);
  }
  browser->SetGroupListScroll(groups);
  if (groups == 0) {
    browser->ClearCaption();
    browser->SetGroupMenu(2);
  }
}

// Pastes the held entry into a group, where group and position count from 1. A cut takes the old
// entry out first, which makes the paste a move; a copy leaves its source alone.
void PasteCommand(CMainFrame* frame, int group, int position) {
  int page = frame->currentPage;
  CGalleryBrowser* browser = page >= 1 && page <= 8 ? frame->browsers[page] : nullptr;
  CGallery* gallery = page >= 1 && page <= 8 ? g_pGalleries[page] : nullptr;
  if (!browser || !gallery) return;
  const BrowserClipboard& clip = browser->GetClipboard();
  if (!clip.held) return;
  const GalleryItemTexts& item = clip.cutFlag ? clip.cut : clip.paste;
  if (clip.cutFlag) {
    // The cut entry goes only while its place still holds what was cut.
    int cutGroup = clip.cutGroup + 1;
    // The stored selection runs 3 ahead of the entry number, so a selection of 5 means entry 2.
    int cutEntry = clip.cutSelection - 3;
    GalleryItemTexts there;
    const GalleryItemTexts& was = clip.cutEntry;
    // When any of the four texts differs, nothing is removed, but the paste still goes ahead.
    if (gallery->GetEntry(cutGroup, cutEntry, there.desc, there.file, there.icon, there.userData) &&
        std::string(there.desc) == was.desc && std::string(there.file) == was.file &&
        std::string(there.icon) == was.icon && std::string(there.userData) == was.userData &&
        gallery->DeleteEntry(cutGroup, cutEntry)) {
      // Removing an earlier entry of the same group moves the later ones down: with entry 2 cut,
      // target position 5 becomes 4.
      if (cutGroup == group && cutEntry < position) --position;
    }
  }
  char name[256];
  char desc[256];
  int count = 0;
  int kind = 0;
  // The count is read after the cut entry is gone, so the append test below works with the group
  // as it now stands.
  if (!gallery->GetGroup(group, name, desc, &count, &kind)) return;
  bool append = position <= 0 || position > count;
  if (append) gallery->AddEntry(group, item.desc, item.file, item.icon, item.userData);
  else gallery->InsertEntry(group, position, item.desc, item.file, item.icon, item.userData);
  // The refresh needs the real place of the new entry: appending to a group of 4 makes it 5,
  // whatever position was asked for.
  if (append) position = count + 1;
  if (clip.cutFlag) {
    frame->RefreshGallery(page, group, 4, position);
    return;
  }
  // The first entry in an empty group turns the operation panel on.
  if (count == 0) {
    int enable = 1;
    int which = 2;
    frame->RefreshOperationPanel(enable, which);
  }
  frame->RefreshGallery(page, group, 4, position);
}
