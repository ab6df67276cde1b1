// Construction, creation and binding of a page's gallery browser.
#include "gallery/gallery_browser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "browser_support.h"
#include "gallery/gallery.h"
#include "gallery/gallery_pages.h"
#include "gallery/user_library.h"
#include "imaging/image.h"
#include "panels/page_objects.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "resources/string_ids.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

using namespace gallery;

namespace {

const char* const kChildNames[BC_CHILD_COUNT] = {
    "|Scr",  "UpBut", "DownBut", "edit",  "#TP1",  "#TP2",  "#TP3",     "#TP4",     "#TP5",
    "#TP6",  "#TP7",  "#TP8",    "#TP9",  "#TP10", "#TP11", "#TP12",    "#TP13",    "#TP14",
    "#TP15", "#TP16", "#TP17",   "#TP18", "#Combox1", "Combox2", "#StaticT", "#PageNum", "#Title",
};

}  // namespace

CGalleryBrowser::CGalleryBrowser() = default;

CGalleryBrowser::~CGalleryBrowser() {
  if (m_listBrush) DeleteObject(m_listBrush);
  if (m_editBrush) DeleteObject(m_editBrush);
  if (m_categoryMenu) DestroyMenu(m_categoryMenu);
  if (m_itemMenu) DestroyMenu(m_itemMenu);
  for (Slot& slot : m_slots) slot.Release();
}

CGallery* CGalleryBrowser::Gallery() const {
  return m_page >= kFirstGalleryPage && m_page <= kLastGalleryPage ? g_pGalleries[m_page] : nullptr;
}

void CGalleryBrowser::Send(int id, LPARAM value) const {
  if (m_parent) SendMessage(m_parent, WM_COMMAND, static_cast<WPARAM>(static_cast<unsigned>(id)), value);
}

int CGalleryBrowser::GroupKind(int group) const {
  char name[256];
  char desc[256];
  int count = 0;
  int kind = 0;
  CGallery* gallery = Gallery();
  if (!gallery || !gallery->GetGroup(group + 1, name, desc, &count, &kind)) return kGalleryGroupFixed;
  return kind;
}

int CGalleryBrowser::GroupEntries(int group) const {
  int count = 0;
  CGallery* gallery = Gallery();
  if (!gallery || !gallery->GetEntryCount(group + 1, &count)) return 0;
  return count;
}

bool CGalleryBrowser::ReadEntry(int entry, GalleryItemTexts* out) const {
  CGallery* gallery = Gallery();
  return gallery && gallery->GetEntry(m_group + 1, entry, out->desc, out->file, out->icon, out->userData);
}

HWND CGalleryBrowser::Create(HWND parent, int x, int y, const char* folder, const char* skin) {
  m_parent = parent;
  return CContent::Create(parent, x, y, WS_CHILD, folder, skin, folder, ".bmp", CNT_REGION_NONE);
}

void CGalleryBrowser::Init(int) {
  for (int index = 0; index < BC_CHILD_COUNT; ++index)
    if (GetChildByName(kChildNames[index]) != index)
      DebugTrace("Gallery skin: child %d is not \"%s\"", index, kChildNames[index]);
  for (int index : {int(BC_TITLE), int(BC_CAPTION), int(BC_PAGE_NUMBER)}) CreateCustomImage(index);
  EnableChild(BC_TITLE, 0);
  HDC screen = GetDC(nullptr);
  for (int code = BC_FIRST_SLOT; code <= BC_LAST_SLOT; ++code) {
    CreateCustomImage(code);
    Slot& slot = m_slots[code - BC_FIRST_SLOT];
    if (!slot.dc) slot.dc = CreateCompatibleDC(screen);
  }
  ReleaseDC(nullptr, screen);
  SetCurrentDirectory(g_appFolder);
  m_background = ThumbnailBackground();
}

void CGalleryBrowser::BuildMenus(int groupCount) {
  m_categoryMenu = CreatePopupMenu();
  AppendMenu(m_categoryMenu, MF_STRING, BM_NEW_CATEGORY, GetResString(resources::IDS_MENU_NEW_CATEGORY));
  if (groupCount > 0) {
    AppendMenu(m_categoryMenu, MF_STRING, BM_DELETE_CATEGORY, GetResString(resources::IDS_MENU_DELETE));
    AppendMenu(m_categoryMenu, MF_STRING, BM_RENAME_CATEGORY, GetResString(resources::IDS_MENU_RENAME));
  }
  m_itemMenu = CreatePopupMenu();
  AppendMenu(m_itemMenu, MF_STRING, BM_COPY, GetResString(resources::IDS_MENU_COPY));
  AppendMenu(m_itemMenu, MF_STRING, BM_PASTE, GetResString(resources::IDS_MENU_PASTE));
  AppendMenu(m_itemMenu, MF_STRING, BM_CUT, GetResString(resources::IDS_MENU_CUT));
  AppendMenu(m_itemMenu, MF_STRING, BM_DELETE_ITEM, GetResString(resources::IDS_MENU_DELETE));
  m_clip.held = 0;
  EnableMenuItem(m_itemMenu, BM_PASTE, MF_BYCOMMAND | MF_GRAYED);
}

void CGalleryBrowser::LoadGallery(int page, const char* title, int, BOOL makeList, BOOL makeMenu) {
  m_page = page;
  m_caption[0] = '\0';
  m_nameBox[0] = '\0';
  m_clip.sourceFile.clear();
  m_clip.sourceIcon.clear();
  std::strcpy(m_pageText, "1/1");
  char tip[128];
  LoadResString(resources::IDS_TIP_CATEGORY_MENU, tip, sizeof tip);
  SetChildToolTips(BC_EDIT, tip);
  if (int id = CategoryTip(page)) {
    LoadResString(id, tip, sizeof tip);
    SetChildToolTips(BC_LIST_BUTTON, tip);
  }
  CGallery* gallery = Gallery();
  if (!gallery) {
    SetChildScrollRange(BC_SCROLL, 0, 0, 1);
    EnableChild(BC_SCROLL, 0);
    return;
  }
  std::snprintf(m_title, sizeof m_title, "%s", title ? title : "");
  gallery->GetGroupCount(&m_groupCount);

  EnableChild(BC_NAME, 0);
  CreateCustomImage(BC_NAME);
  int userGroup = GroupKind(m_group) == kGalleryGroupUser;
  if (page != kEffectPage && page != kAnimationPage && !m_edit) {
    RECT name = {};
    GetChildRect(BC_NAME, &name);
    m_edit = CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_CENTER | ES_AUTOHSCROLL, name.left, name.top - 1,
                            name.right - name.left, name.bottom - name.top + 1, GetHWND(), nullptr, nullptr, nullptr);
    SendMessage(m_edit, WM_SETFONT, reinterpret_cast<WPARAM>(g_hUiFont), 0);
    SendMessage(m_edit, EM_LIMITTEXT, 30, 0);
    SetWindowLongPtr(m_edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_editProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(m_edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RenameEditProc)));
    SetWindowPos(m_edit, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ShowWindow(m_edit, SW_SHOW);
  }
  if (m_edit) {
    g_renameAllowed = userGroup;
    PictureChild(BC_NAME, userGroup ? 0 : 1);
  }

  char name[256] = {};
  char desc[256] = {};
  int entries = 0;
  int kind = 0;
  gallery->GetGroup(1, name, desc, &entries, &kind);
  if (makeList) {
    SetChildButtonState(BC_LIST_BUTTON, 0);
    MakeGroupList(m_groupCount);
    if (entries > 0) std::snprintf(m_caption, sizeof m_caption, "%s", name);
    if (makeMenu) {
      BuildMenus(m_groupCount);
      if (kind == kGalleryGroupFixed) EnableGroupCommands(0);
    } else {
      SetAnimationTimer(1);
      SetChildFace(BC_EDIT, 1);
      EnableChild(BC_EDIT, 0);
    }
    RepaintChildPicture(BC_CAPTION);
    bool any = m_groupCount > 0;
    SetChildFace(BC_LIST_BUTTON, any ? -1 : 1);
    EnableChild(BC_LIST_BUTTON, any ? 1 : 0);
  } else {
    m_caption[0] = '\0';
    for (int child : {int(BC_EDIT), int(BC_CAPTION), int(BC_LIST_BUTTON)}) {
      SetChildFace(child, 1);
      EnableChild(child, 0);
    }
  }
  SetPaging(entries, -2);
  if (g_pOpProject) {
    int select = g_pOpProject->GetChildByName("Select");
    int remove = g_pOpProject->GetChildByName("Remove");
    for (int child : {select, remove}) {
      g_pOpProject->SetChildFace(child, entries > 0 ? -1 : 1);
      g_pOpProject->EnableChild(child, entries > 0 ? 1 : 0);
    }
  }
  if (entries > 0) {
    ShowScreen(m_group, 1);
    RepaintSlots();
    ChildClick(BC_FIRST_SLOT, kChildNames[BC_FIRST_SLOT]);
  }
}

int CGalleryBrowser::UpdateItemButtons(int hasEntries, int which) {
  switch (m_page) {
    case 1: return g_pOpProject ? g_pOpProject->EnableItemButtons(hasEntries, which) : 0;
    case 2: return g_pOpObject ? g_pOpObject->EnableItemButtons(hasEntries, which) : 0;
    case 4: return g_pOpMaterial ? g_pOpMaterial->EnableItemButtons(hasEntries, which) : 0;
    case 7: return g_pOpBackground ? g_pOpBackground->EnableItemButtons(hasEntries, which) : 0;
    case 8: return g_pOpLight ? g_pOpLight->EnableItemButtons(hasEntries, which) : 0;
    default: return 0;
  }
}

int CGalleryBrowser::SetCopyMode(int mode) {
  m_clip.copyMode = mode;
  return 1;
}

int CGalleryBrowser::ClearCopiedItem() {
  m_clip.copyMode = 0;
  m_clip.cutFlag = 0;
  if (m_itemMenu) EnableMenuItem(m_itemMenu, BM_PASTE, MF_BYCOMMAND | MF_GRAYED);
  return 1;
}

int CGalleryBrowser::SetPreviewPlaying(BOOL on) {
  m_preview.playing = on ? 1 : 0;
  return 1;
}

void CGalleryBrowser::SetScreen(const int& screen) { m_screen = screen; }

void CGalleryBrowser::ClearCaption() {
  m_caption[0] = '\0';
  m_selectionState = 0;
  RepaintChildPicture(BC_CAPTION);
}
