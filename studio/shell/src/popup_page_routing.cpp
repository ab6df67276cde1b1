// The popups the scene and the effect step open by name, each on its own host.
#include "popup_hosts.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

namespace {

struct Route {
  PopupPage page;
  PopupHostKind host;
  DLGPROC procedure;
};

const Route kRoutes[] = {
    {PopupPage::SketchSet, kHostSketchSet, EffectSaveDialogProc},
    {PopupPage::MaterialApply, kHostMaterialApply, MaterialApplyDialogProc},
};

}  // namespace

int ShowPopupPage(PopupPage page) {
  for (const Route& route : kRoutes) {
    if (route.page != page) continue;
    HWND owner = g_pMainFrame ? g_pMainFrame->GetHWND() : nullptr;
    // Only the page's OK counts: a dialog that could not open (-1) or that was closed
    // without an answer is a cancel.
    return ShowResDialog(kPopupHosts[route.host].templateId, owner, route.procedure) == 1 ? 1 : 0;
  }
  return 0;
}
