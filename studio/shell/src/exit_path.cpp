// The Exit child and the system menu's Close: confirm, offer to keep the changed work, shut down.
#include "shell/exit_path.h"

#include "platform/dialogs.h"
#include "scene/project_file.h"
#include "shell/main_frame.h"
#include "shell/messages.h"

namespace {

constexpr int kAskExit = 5154;
constexpr int kAskSaveChanges = 5155;
constexpr int kCaptionShell = 5158;
constexpr int kCaptionQuit = 5260;

}  // namespace

int ConfirmExit(CMainFrame* frame) {
  if (!frame) return 0;
  HWND window = frame->GetHWND();
  if (ShowResMessage(window, kAskExit, kCaptionQuit, MB_OKCANCEL) != IDOK) return 0;
  if (!frame->sceneLoaded || !IsProjectModified()) return frame->Shutdown();
  switch (ShowResMessage(window, kAskSaveChanges, kCaptionShell, MB_YESNOCANCEL)) {
    case IDYES:
      frame->ClickOwn(FC_TAB_PROJECT);
      frame->Press(FC_TAB_PROJECT, 1);
      // The save is called directly: its result decides whether the studio may close, and a
      // cancelled or failed save keeps the work open.
      return frame->SaveToGallery() ? frame->Shutdown() : 0;
    case IDNO: return frame->Shutdown();
    default: return 0;
  }
}
