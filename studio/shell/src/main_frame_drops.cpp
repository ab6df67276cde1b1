// Files dropped on the preview, and gallery items dragged onto it.
#include <cstring>
#include <strings.h>

#include "effects/ad_effect.h"
#include "gallery/gallery.h"
#include "gallery/gallery_browser.h"
#include "gallery/user_library.h"
#include "panels/page_objects.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "platform/system.h"
#include "publish/web_project_mode.h"
#include "scene/open_file.h"
#include "scene/page_sync.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/open_file.h"
#include "shell/text_ids.h"

namespace {

// Each page object is tested on its own, since any of them may be absent.
void EnableItemPanels() {
  if (g_pOpProject) g_pOpProject->EnableItemButtons(1, 1);
  if (g_pOpObject) g_pOpObject->EnableItemButtons(1, 1);
  if (g_pAd1) g_pAd1->EnableExport(1);
  if (g_pAdObject) g_pAdObject->EnableModes(1);
}

// Compares three characters without regard to case: JPG matches jpg, but jpeg does not, because
// its third letter differs.
bool IsExtension(const char* extension, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (!strncasecmp(extension, name, 3)) return true;
  return false;
}

}  // namespace

int CMainFrame::ChildDrop(int index, HDROP drop) {
  (void)index;
  char name[128] = "";
  // A name longer than the buffer is refused rather than cut into another file's name.
  bool fits = DragQueryFile(drop, 0, nullptr, 0) < sizeof name;
  if (fits) DragQueryFile(drop, 0, name, sizeof name);
  // Frees the drop's memory, so it has to follow the last query and come before the early returns.
  DragFinish(drop);
  if (!fits) {
    ShowResMessage(GetHWND(), resources::IDS_UNKNOWN_FILE_KIND, resources::IDS_CAPTION_SHELL, MB_OK);
    return 0;
  }
  const char* dot = std::strrchr(name, '.');
  if (!dot) {
    ShowResMessage(GetHWND(), resources::IDS_UNKNOWN_FILE_KIND, resources::IDS_CAPTION_SHELL, MB_OK);
    return 1;
  }
  const char* extension = dot + 1;
  // Read before the opening calls, which may load a scene, so that the first load can still be
  // recognised below.
  bool wasLoaded = sceneLoaded != 0;
  if (IsExtension(extension, {"vpj"})) {
    // Only the low byte of the result tells success; when it is 0 the buttons and the mouse mode
    // stay untouched.
    if (!(OpenFileByKind(OPEN_PROJECT, name, "") & 0xFF)) return 0;
    SyncViewCombos();
  } else if (char project[256]; IsExtension(extension, {"vpa"}) && WebProjectTarget(name, project, sizeof project)) {
    if (!(OpenFileByKind(OPEN_PROJECT, project, "") & 0xFF)) return 0;
    SyncViewCombos();
  } else if (IsExtension(extension, {"vpp"})) {
    if (!(OpenPackedProject(name) & 0xFF)) return 0;
  } else if (IsExtension(extension, {"scx", "3ds"})) {
    if (!(OpenFileByKind(OPEN_MODEL, name, "") & 0xFF)) return 0;
    SyncViewCombos();
  } else if (IsExtension(extension, {"gif", "bmp", "jpg"})) {
    if (!(OpenFileByKind(OPEN_BACKGROUND_IMAGE, name, "") & 0xFF)) return 0;
    if (g_pOpBackground) g_pOpBackground->EnableItemButtons(1, 1);
    if (g_pAdBackground) g_pAdBackground->SelectMode(2);
    InvalidateChild(Child(FC_DISPLAY));
    // A background image returns here and so does not enable the edit buttons or switch to view
    // rotation.
    return 1;
  } else {
    ShowResMessage(GetHWND(), resources::IDS_UNKNOWN_FILE_KIND, resources::IDS_CAPTION_SHELL, MB_OK);
    return 0;
  }
  if (!wasLoaded) {
    EnableEditButtons(1);
    EnableItemPanels();
  }
  if (!IsPressed(FC_SUR)) {
    Press(FC_SUR, 1);
    mouseMode = 1;
    ClickOwn(FC_SUR);
  }
  Press(FC_SUR, 1);
  return 1;
}

// Opens the dragged gallery item on the preview. Moves over another child, or without a pending
// drop, return 1 and change nothing.
int CMainFrame::ChildMoveIn(int index, const char*) {
  if (index != Child(FC_DISPLAY) || !g_dropPending) return 1;
  char file[256] = "";
  if (g_hDragText) {
    if (const char* text = static_cast<const char*>(GlobalLock(g_hDragText))) {
      // Copies at most 255 characters; the array was zeroed, so the last byte still ends the
      // string.
      std::strncpy(file, text, sizeof file - 1);
      GlobalUnlock(g_hDragText);
    }
  }
  if (currentPage == 6) SyncPageFromDesc(6, 1);
  // Page 7 supplies backgrounds, which do not bring in an object to edit, so the edit buttons are
  // left as they were.
  if (!sceneLoaded && currentPage != 7) {
    EnableEditButtons(1);
    Press(FC_DRAG, 1);
  }
  EnableItemPanels();
  // The current page's number doubles as the kind of file to open.
  if (!(OpenFileByKind(currentPage, ".\\", file) & 0xFF)) {
    // Cleared on failure too, otherwise the next move over the preview would try the same item
    // again.
    g_dropPending = 0;
    return 0;
  }
  if (currentPage == 1) SyncViewCombos();
  g_dropPending = 0;
  if (IsBackgroundImageFound() && g_pOpBackground) g_pOpBackground->EnableItemButtons(1, 1);
  // Restoring the light is offered after an item from page 1 and withdrawn after one from page 2
  // or 3.
  switch (currentPage) {
    case 1:
      if (g_pOpLight) g_pOpLight->EnableRestore(1);
      break;
    case 2:
    case 3:
      if (g_pOpLight) g_pOpLight->EnableRestore(0);
      break;
    case 7:
      if (g_pOpBackground) g_pOpBackground->EnableItemButtons(1, 1);
      if (g_pAdBackground) g_pAdBackground->SelectMode(2);
      break;
    default:
      break;
  }
  if (mouseMode == 1 && !IsPressed(FC_SUR)) Press(FC_SUR, 1);
  // With no mouse mode active, view rotation becomes the mode, except after a background from page
  // 7.
  if (mouseMode == 0 && currentPage != 7) {
    Press(FC_SUR, 1);
    mouseMode = 1;
  }
  InvalidateChild(Child(FC_DISPLAY));
  g_dropPending = 0;
  return 1;
}
