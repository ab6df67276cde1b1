// Deleting a user library item with the files only it uses.
#include "gallery/gallery.h"
#include "gallery/item_paths.h"
#include "gallery/user_library.h"
#include "resources/string_ids.h"
#include "shell/gallery_commands.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

namespace {

HWND Owner() { return g_pMainFrame ? g_pMainFrame->GetHWND() : nullptr; }

}  // namespace

int DeleteLibraryItem(int page, int group, int entry, const char* file, const char* icon, BOOL refresh,
                      BOOL removeEntry) {
  // Ready-made items are never deleted; neither is anything a path could lead out of the user folders to.
  if (!file || !gallery::IsUserPath(file)) {
    ShowResMessage(Owner(), resources::IDS_READY_MADE_ITEM, resources::IDS_CAPTION_SHELL, MB_OK);
    return 0;
  }
  const EntryFiles files = LibraryEntryFiles(page, group, entry, file, icon);
  if (files.inUse) {
    ShowResMessage(Owner(), resources::IDS_PROJECT_FILES_IN_USE, resources::IDS_CAPTION_SHELL, MB_OK);
    return 0;
  }
  RemoveLibraryFiles(files.files);
  CGallery* gallery = page >= 1 && page <= 8 ? g_pGalleries[page] : nullptr;
  if (removeEntry && gallery) gallery->DeleteEntry(group, entry);
  if (refresh && g_pMainFrame) g_pMainFrame->RefreshGallery(page, group, 2, entry);
  return 1;
}
