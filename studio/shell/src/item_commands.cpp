// Each item page's three commands: keep the current work in the gallery, remove the selected
// user item, apply the selected item.
#include <cstring>

#include "gallery/gallery.h"
#include "gallery/gallery_browser.h"
#include "gallery/user_library.h"
#include "panels/page_objects.h"
#include "publish/web_project_mode.h"
#include "resources/string_ids.h"
#include "scene/open_file.h"
#include "scene/page_sync.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "scene/scene_transfer.h"
#include "shell/gallery_commands.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/open_file.h"
#include "shell/popup_pages.h"

namespace {

constexpr int kPageDialog = 108;

struct RemoveRow {
  int id;
  int page;
  int question;
  int caption;
  bool readFirst;  // objects and materials ask only for an item they could read
};

// One row for each page whose items can be removed; pages 3, 5 and 6 have none. A new page also
// needs its case in RemoveItem, where the buttons of an emptied group are switched off.
const RemoveRow kRemoveRows[] = {
    {0x1000040f, 1, resources::IDS_ASK_REMOVE_PROJECT, resources::IDS_CAPTION_REMOVE_PROJECT, false},
    {0x10000419, 2, resources::IDS_ASK_REMOVE_MODEL, resources::IDS_CAPTION_REMOVE_MODEL, true},
    {0x10000431, 4, resources::IDS_ASK_REMOVE_MATERIAL, resources::IDS_CAPTION_REMOVE_MATERIAL, true},
    {0x100004f5, 7, resources::IDS_ASK_REMOVE_BACKGROUND, resources::IDS_CAPTION_REMOVE_BACKGROUND, false},
    {0x10000504, 8, resources::IDS_ASK_REMOVE_LIGHT, resources::IDS_CAPTION_REMOVE_LIGHT, false},
};

// Pairs of command id and page; KeepItem switches on the id again for the page's own follow-up.
const int kKeepIds[][2] = {{0x1000040e, 1}, {0x10000418, 2}, {0x10000434, 4}, {0x100004f4, 7}, {0x10000505, 8}};

CGalleryBrowser* Browser(CMainFrame* frame, int page) { return page >= 1 && page <= 8 ? frame->browsers[page] : nullptr; }

// The browser's selection counts from 0 and the gallery's groups from 1, hence the added 1. A
// missing browser or gallery counts as an empty group.
int SelectedGroupEntries(CMainFrame* frame, int page) {
  CGalleryBrowser* browser = Browser(frame, page);
  int count = 0;
  if (browser && g_pGalleries[page]) g_pGalleries[page]->GetEntryCount(browser->GetSelectedGroup() + 1, &count);
  return count;
}

// Reads the page's selected item into the frame's entry buffer.
bool ReadSelectedItem(CMainFrame* frame, int page, GalleryItemTexts* item) {
  CGalleryBrowser* browser = Browser(frame, page);
  CGallery* gallery = page >= 1 && page <= 8 ? g_pGalleries[page] : nullptr;
  if (!browser || !gallery) return false;
  // The entry number is that of the current page, while the group is that of the requested page,
  // so the two belong together when the command's page is the one on show.
  int entry = frame->selectedEntry[frame->currentPage];
  if (!gallery->GetEntry(browser->GetSelectedGroup() + 1, entry, item->desc, item->file, item->icon, item->userData))
    return false;
  // The buffer holds four fields of 256 bytes in a row, at offsets 0, 256, 512 and 768, so it must
  // have at least 1024 bytes. Without a buffer the caller's item is still filled.
  if (auto* scratch = static_cast<char*>(frame->entryScratch)) {
    std::memcpy(scratch, item->desc, 256);
    std::memcpy(scratch + 256, item->file, 256);
    std::memcpy(scratch + 512, item->icon, 256);
    std::memcpy(scratch + 768, item->userData, 256);
  }
  return true;
}

// The Operation panel's Remove and Select children greyed (project and background pages).
void GreyRemoveSelect(CContent* panel) {
  if (!panel) return;
  for (const char* name : {"Remove", "Select"}) {
    int child = panel->GetChildByName(name);
    panel->SetChildFace(child, 1);
    panel->EnableChild(child, 0);
  }
}

void RemoveItem(CMainFrame* frame, const RemoveRow& row) {
  int page = row.page;
  // Counted before the deletion: an empty group ends the command before any question is asked, and
  // page 8 uses the number below to see whether its last item went.
  int before = SelectedGroupEntries(frame, page);
  if (before == 0) return;
  GalleryItemTexts item;
  // The item is read before it is deleted, because the deletion needs its file and icon names.
  bool read = ReadSelectedItem(frame, page, &item);
  if (row.readFirst && !read) return;
  if (ShowResMessage(frame->GetHWND(), row.question, row.caption, MB_OKCANCEL) != IDOK) return;
  CGalleryBrowser* browser = Browser(frame, page);
  DeleteLibraryItem(page, browser->GetSelectedGroup() + 1, frame->selectedEntry[frame->currentPage], item.file,
                    item.icon, 1, 1);
  // The light page decides by the old count, so its last item switches the buttons off here and it
  // needs no case in the switch below.
  if (page == 8 && before <= 1 && g_pOpLight) g_pOpLight->EnableItemButtons(0, 2);
  browser->SetCopyMode(1);
  // While the group still has items, Remove and Select stay usable; the switch below runs for an
  // emptied group.
  if (SelectedGroupEntries(frame, page) > 0) return;
  switch (page) {
    case 1: GreyRemoveSelect(g_pOpProject); break;
    case 2: if (g_pOpObject) g_pOpObject->EnableItemButtons(0, 2); break;
    case 4: if (g_pOpMaterial) g_pOpMaterial->EnableItemButtons(0, 2); break;
    case 7: GreyRemoveSelect(g_pOpBackground); break;
    default: break;
  }
}

void KeepItem(CMainFrame* frame, int id, int page) {
  // Page 2 accepts just an object that is a model, and says so before the dialog opens.
  if (page == 2 && !IsObjectModel()) {
    ShowResMessage(frame->GetHWND(), resources::IDS_NOT_A_MODEL, resources::IDS_CAPTION_SHELL, MB_OK);
    return;
  }
  // Only the page's own OK stores an item; a dialog closed any other way ends with another value.
  if (ShowResDialog(kPageDialog, frame->GetHWND(), SaveToGalleryDialogProc) != 1) return;
  CGalleryBrowser* browser = Browser(frame, page);
  CGallery* gallery = g_pGalleries[page];
  if (!browser || !gallery) return;
  int groups = 0;
  gallery->GetGroupCount(&groups);
  // Without a group the project page stops here, so neither its buttons nor the web project are
  // touched; the other pages go on.
  if (page == 1 && groups == 0) return;
  browser->SelectGroup(browser->GetSelectedGroup(), 1);
  // Counted after the dialog has stored the item, so 1 means the group was empty before. Materials
  // and lights enable their buttons at that moment alone, objects and backgrounds whenever there
  // are entries.
  int entries = SelectedGroupEntries(frame, page);
  switch (id) {
    case 0x1000040e:
      if (g_pOpProject) g_pOpProject->EnableItemButtons(1, 2);
      // The web project is written just while the project page is the current one.
      if (frame->currentPage == 1) WriteWebProject(nullptr);
      return;
    case 0x10000418:
      if (entries > 0 && g_pOpObject) g_pOpObject->EnableItemButtons(1, 2);
      return;
    case 0x10000434:
      InvalidateDisplay();
      if (entries == 1 && g_pOpMaterial) g_pOpMaterial->EnableItemButtons(1, 2);
      return;
    case 0x100004f4:
      InvalidateDisplay();
      if (entries > 0 && g_pOpBackground) g_pOpBackground->EnableItemButtons(1, 2);
      // Up to 18 entries fit on one screen of thumbnails, so the scroll control has nothing to do
      // until the 19th.
      if (entries < 19) {
        browser->PictureChild(BC_SCROLL, 0);
        browser->EnableChild(BC_SCROLL, 0);
      }
      return;
    case 0x10000505:
      InvalidateDisplay();
      if (entries == 1 && g_pOpLight) g_pOpLight->EnableItemButtons(1, 2);
      return;
    default: return;
  }
}

// The project item opened (0x410): the frame follows the new scene.
void ProjectOpened(CMainFrame* frame) {
  frame->SyncViewCombos();
  frame->mouseMode = 1;
  if (g_pAdObject) g_pAdObject->Reset();
  EnableSceneControls(frame);
  if (g_pOpLight) g_pOpLight->EnableRestore(1);
  // The background buttons follow the opened scene: they are enabled if it names an image and
  // disabled if its path is empty.
  if (g_pOpBackground) g_pOpBackground->EnableItemButtons(m_oImageDesc.oSceneDesc.szImagePath[0] != '\0', 1);
  const SceneDesc& scene = m_oImageDesc.oSceneDesc;
  // Each scroll bar is tied to its own dimension and works only if the rendered picture is larger
  // than the view; a size equal to kViewSize leaves it disabled.
  for (auto [bar, size] : {std::pair{FC_HSCROLL, scene.iRenderWidth}, std::pair{FC_VSCROLL, scene.iRenderHeight}}) {
    frame->PictureChild(frame->Child(bar), size > kViewSize ? 1 : 0);
    frame->EnableChild(frame->Child(bar), size > kViewSize ? 1 : 0);
  }
  frame->Press(FC_SUR, 1);
  InvalidateDisplay();
}

void ApplyProjectItem(CMainFrame* frame) {
  GalleryItemTexts item;
  CGalleryBrowser* browser = frame->browsers[1];
  CGallery* gallery = g_pGalleries[1];
  int entry = frame->selectedEntry[frame->currentPage];
  if (!browser || !gallery ||
      !gallery->GetEntry(browser->GetSelectedGroup() + 1, entry, item.desc, item.file, item.icon, item.userData)) {
    ShowResMessage(frame->GetHWND(), resources::IDS_PROJECT_ITEM_UNREADABLE, resources::IDS_CAPTION_SHELL, MB_OK);
    return;
  }
  // Success is judged by the low byte of the result alone: 0x101 counts as opened, 0x100 does not.
  // The frame follows the new scene only after a success.
  if (OpenFileByKind(OPEN_PROJECT, ".\\", item.file) & 0xFF) ProjectOpened(frame);
}

// The background item applied (0x4f6): an unreadable entry shows nothing; the item buttons
// are enabled whatever the open gave.
void ApplyBackgroundItem(CMainFrame* frame) {
  if (g_pAdBackground) g_pAdBackground->CommitRepeat();
  GalleryItemTexts item;
  if (ReadSelectedItem(frame, PAGE_BACKGROUND, &item) && (OpenFileByKind(OPEN_BACKGROUND_IMAGE, ".\\", item.file) & 0xFF))
    SyncPageFromDesc(PAGE_BACKGROUND, 0);
  if (g_pOpBackground) g_pOpBackground->EnableItemButtons(1, 1);
  InvalidateDisplay();
}

// The light item applied (0x506): an unreadable entry opens the default lights.
void ApplyLightItem(CMainFrame* frame) {
  GalleryItemTexts item;
  const bool read = ReadSelectedItem(frame, PAGE_LIGHT, &item);
  const int opened = read ? OpenFileByKind(OPEN_LIGHT, ".\\", item.file) : OpenFileByKind(OPEN_LIGHT, nullptr, nullptr);
  // The page thumbnail is rendered for an item that was read and opened while the page's advanced
  // part is open; the default lights do not lead to it.
  if (read && (opened & 0xFF) && frame->advanceOpen[PAGE_LIGHT]) RenderPageThumbnail(PAGE_LIGHT);
  InvalidateDisplay();
}

}  // namespace

void EnableSceneControls(CMainFrame* frame) {
  // With a scene already loaded the controls are left as they are. The flag is read here but not
  // set, so until it is set elsewhere each call enables them again.
  if (frame->sceneLoaded) return;
  frame->EnableEditButtons(1);
  if (g_pOpProject) g_pOpProject->EnableItemButtons(1, 1);
  if (g_pOpObject) g_pOpObject->EnableItemButtons(1, 1);
  if (g_pAd1) g_pAd1->EnableExport(1);
  if (g_pAdObject) g_pAdObject->EnableModes(1);
}

// Looks the id up among the removals, then the keeps, then the three apply commands. The result 1
// means that the id belongs here, not that the work succeeded: a cancelled removal also gives 1.
// With 0 the caller knows that nothing was done.
int GalleryItemCommand(CMainFrame* frame, int id, LPARAM) {
  for (const RemoveRow& row : kRemoveRows) {
    if (row.id != id) continue;
    RemoveItem(frame, row);
    return 1;
  }
  for (const auto& [keep, page] : kKeepIds) {
    if (keep != id) continue;
    KeepItem(frame, id, page);
    return 1;
  }
  switch (id) {
    case 0x10000410: ApplyProjectItem(frame); return 1;
    case 0x100004f6: ApplyBackgroundItem(frame); return 1;
    case 0x10000506: ApplyLightItem(frame); return 1;
    default: return 0;
  }
}
