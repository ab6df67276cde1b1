/*
 * Takes the running studio down in one pass: it stores panel states and folders, stops outside
 * events, then destroys pages, browsers and galleries before leaving OLE and ending the message
 * loop. Pointers are cleared once their objects are gone, but the frame itself survives for
 * CloseMainWindow to delete.
 */
#include <cstdio>

#include "engine/pictor2.h"
#include "gallery/drop_target.h"
#include "gallery/gallery.h"
#include "gallery/gallery_browser.h"
#include "gallery/user_library.h"
#include "platform/ole.h"
#include "platform/profile.h"
#include "platform/system.h"
#include "shell/main_frame.h"
#include "shell/settings.h"
#include "shell/shell_globals.h"

int CMainFrame::Shutdown() {
  char key[8];
  char value[16];
  // Slot 0 is unused; pages 1 to 8 become the keys Ad1 to Ad8.
  for (int page = 1; page <= 8; ++page) {
    std::snprintf(key, sizeof key, "Ad%d", page);
    std::snprintf(value, sizeof value, "%d", advanceOpen[page]);
    WritePrivateProfileString("PageDown", key, value, g_iniPath);
  }
  WritePrivateProfileString("SavePath", "Path", g_imageFolder, g_iniPath);
  WritePrivateProfileString("SavePath", "Model", g_modelFolder, g_iniPath);
  WritePrivateProfileString("SavePath", "Project", g_projectFolder, g_iniPath);
  shutDown = 1;
  if (dropTarget) RevokeDragDrop(GetChildResponseHWND(Child(FC_DISPLAY)));
  KillTimer(GetHWND(), 1);
  DestroyAllPages();
  CleanOriginalData();
  SaveSettings(g_iniPath);
  // Iterating by reference lets the array slot itself be nulled after the delete.
  for (CGalleryBrowser*& browser : browsers) {
    if (!browser) continue;
    browser->Close();
    delete browser;
    browser = nullptr;
  }
  if (textBrowser) {
    textBrowser->Close();
    delete textBrowser;
    textBrowser = nullptr;
  }
  for (int page = 1; page <= 8; ++page) {
    delete g_pGalleries[page];
    g_pGalleries[page] = nullptr;
  }
  delete[] static_cast<char*>(entryScratch);
  entryScratch = nullptr;
  if (dropTarget) {
    dropTarget->Release();
    CoLockObjectExternal(dropTarget, FALSE, TRUE);
    dropTarget = nullptr;
  }
  if (g_hDragText) GlobalFree(g_hDragText);
  g_hDragText = nullptr;
  // Balances the OleInitialize in OpenMainWindow, so it follows the drop target's release.
  OleUninitialize();
  PostQuitMessage(0);
  return 1;
}
