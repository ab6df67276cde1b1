// The project and gallery ParameterCommands 0x10000400 to 0x10000415.
#include "gallery/gallery_browser.h"
#include "panels/page_objects.h"
#include "shell/command_families.h"
#include "resources/string_ids.h"
#include "scene/open_file.h"
#include "scene/save_output.h"
#include "shell/gallery_commands.h"
#include "shell/main_frame.h"
#include "shell/messages.h"

void AdvancePanelCommand(CMainFrame* frame, int id, LPARAM value);

// The studio's project background switch: 0 keeps the current background when a project opens.
int g_projectBackground = 1;

namespace {

// Nothing changes if no file was opened. Otherwise the mouse mode and panels are reset first, and
// the controls then follow the new scene.
void ImportProject(CMainFrame* frame) {
  if (!OpenChosenFile(1, kProjectFilter, GetResString(resources::IDS_IMPORT_PROJECT))) return;
  // Mode 10 is ended through its own button, and this must come before mouseMode is overwritten
  // below.
  if (frame->mouseMode == 10) {
    frame->Press(FC_CROP, 0);
    frame->ClickOwn(FC_CROP);
  }
  frame->mouseMode = 1;
  if (g_pAdObject) g_pAdObject->Reset();
  frame->Press(FC_SUR, 1);
  frame->SyncViewCombos();
  EnableSceneControls(frame);
  if (g_pOpLight) g_pOpLight->EnableRestore(1);
  InvalidateDisplay();
}

}  // namespace

// GalleryItemCommand has the first say, and an id it handles never reaches the switch. The result
// is 1 in every case, even for a null frame or an unknown id, so it tells the caller nothing about
// success.
int ProjectCommand(CMainFrame* frame, int id, LPARAM value) {
  if (!frame) return 1;
  if (GalleryItemCommand(frame, id, value)) return 1;
  switch (id) {
    case 0x10000400: ThumbnailChosen(frame, value); break;
    case 0x1000040a: NewCategoryCommand(frame); break;
    case 0x1000040b: DeleteCategoryCommand(frame, static_cast<int>(value)); break;
    case 0x1000040c: RenameCategoryCommand(frame); break;
    case 0x1000040d: frame->ClickOwn(FC_NPROJ); break;
    case 0x10000411: ImportProject(frame); break;
    case 0x10000412:
      SaveOutputAs(SAVE_PROJECT, frame->GetHWND(), "", kProjectFilter, GetResString(resources::IDS_TITLE_SAVE_PROJECT));
      InvalidateDisplay();
      break;
    case 0x10000414: g_projectBackground = static_cast<int>(value); break;
    // value packs two 16-bit numbers: 0x00020005 is passed on as 5, then 2.
    case 0x10000415: PasteCommand(frame, LOWORD(value), HIWORD(value)); break;
    default:
      if (id >= 0x10000402 && id <= 0x10000409) AdvancePanelCommand(frame, id, value);
      break;
  }
  return 1;
}
