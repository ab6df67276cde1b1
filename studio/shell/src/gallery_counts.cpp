// Counts and style codes read from the page galleries.
#include <cstdint>
#include <string>

#include "effects/ad_effect.h"
#include "gallery/gallery.h"
#include "gallery/gallery_browser.h"
#include "gallery/user_library.h"
#include "platform/files.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

int GetGalleryItemCount(int page) {
  if (page < 1 || page > 8 || !g_pGalleries[page] || !g_pMainFrame) return 0;
  // Without a browser the count is that of group 1, since the browser's selection counts from 0
  // and the gallery's groups from 1.
  CGalleryBrowser* browser = g_pMainFrame->browsers[page];
  int count = 0;
  if (!g_pGalleries[page]->GetEntryCount((browser ? browser->GetSelectedGroup() : 0) + 1, &count)) return 0;
  return count;
}

// The code is the first four bytes of the entry's file, found relative to the current directory. A
// missing gallery, entry or file and a file shorter than four bytes all give -1.
int GetGalleryStyleCode(int group, int entry) {
  char file[256];
  if (!g_pGalleries[5] || !g_pGalleries[5]->GetEntry(group, entry, nullptr, file, nullptr, nullptr)) return -1;
  std::string path = std::string(".\\") + file;
  HANDLE handle = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return -1;
  int32_t code = -1;
  DWORD read = 0;
  bool ok = ReadFile(handle, &code, sizeof code, &read, nullptr) && read == sizeof code;
  CloseHandle(handle);
  return ok ? code : -1;
}
