// Shows a gallery browser bound to the Object gallery of a program folder, as the studio shows
// it, until asked to quit.
//   gallery_browser_view <program folder> <ready file> <quit file>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "gallery/gallery.h"
#include "gallery/gallery_browser.h"
#include "gallery/user_library.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/windowing.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

int main(int argc, char** argv) {
  // Each step that can fail has its own exit code: 2 for the arguments, 3 for the gallery, 4 for
  // the browser. The test expects 0.
  if (argc != 4) return 2;
  SetCurrentDirectory(argv[1]);
  std::snprintf(g_appFolder, sizeof g_appFolder, "%s", argv[1]);
  g_resLibrary.Load((std::string(argv[1]) + "/Q7LStudioRes.so").c_str());
  g_hUiFont = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Liberation Sans");
  // The browser is told only the index 2, so the gallery must be in the table before LoadGallery
  // runs.
  g_pGalleries[2] = new CGallery;
  if (!g_pGalleries[2]->Read((std::string(argv[1]) + "\\System\\Object.cfg").c_str())) return 3;
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "BrowserViewHost";
  RegisterClass(&wc);
  HWND host = CreateWindowEx(0, "BrowserViewHost", "Gallery", WS_POPUP | WS_VISIBLE, 20, 20, 420, 232, nullptr,
                             nullptr, nullptr, nullptr);
  auto* browser = new CGalleryBrowser;
  if (!browser->Create(host, 0, 0, "CntData", "Gallery.cnt")) return 4;
  browser->Init(0);
  browser->LoadGallery(2, "Models", 0, 1, 1);
  browser->ShowContent(SW_SHOW);
  // Selects the second slot, where the screen test looks for the red frame.
  browser->PressThumbnail(2);
  browser->Repaint();
  bool announced = false;
  // Each turn waits at most 10 ms, so 6000 turns end the program after about a minute even if the
  // quit file never appears.
  for (int turn = 0; turn < 6000 && access(argv[3], F_OK) != 0; ++turn) {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    if (!announced) {
      // Written after the first round of messages, so the test does not start capturing before the
      // window has had a chance to paint.
      if (FILE* ready = std::fopen(argv[2], "w")) std::fclose(ready);
      announced = true;
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  // The browser goes before its host window and before the gallery it shows.
  browser->Close();
  delete browser;
  DestroyWindow(host);
  delete g_pGalleries[2];
  DeleteObject(g_hUiFont);
  return 0;
}
