// The pop-up lists of the main window: their creation, closing every drop-down of the studio,
// and following a loaded scene with their captions and selections.
#include "shell/popup_lists.h"

#include <cmath>
#include <cstdio>

#include "effects/ad_effect.h"
#include "gallery/gallery_browser.h"
#include "panels/flat_scroll.h"
#include "panels/page_objects.h"
#include "platform/controls.h"
#include "scene/page_sync.h"
#include "scene/scene_globals.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

namespace {

WNDPROC g_listProc;  // the list box class's own procedure, called after PopupListProc

constexpr int kItemHeight = 16;
constexpr int kAntiAliasHeight = 51;
// Four rows of kItemHeight take 64 of these 68 pixels, and three rows take 48 of the 51 above, so
// longer lists have to scroll.
constexpr int kListHeight = 68;


// The items by list: a resource text (number) or a literal.
struct Item {
  int text;
  const char* literal;
};
// SyncViewCombos selects row 2 - level, so the order of these rows is tied to the scene's
// anti-alias level.
const Item kAntiAliasItems[] = {{5078, nullptr}, {5077, nullptr}, {5076, nullptr}};
const Item kSpinItems[] = {{0, "20"}, {0, "40"}, {0, "60"}, {0, "80"}};
const Item kSizeItems[] = {{0, "16 X 16"}, {0, "32 X 32"}, {0, "64 X 64"}, {0, "128X128"}, {0, "256X256"}, {0, "512X512"}};
const Item kZoomItems[] = {{5363, nullptr}, {0, "100%"}, {0, " 75%"}, {0, " 50%"}, {0, " 25%"}};
const Item kViewItems[] = {{5079, nullptr}, {5080, nullptr}, {5081, nullptr}, {5082, nullptr},
                           {5083, nullptr}, {5084, nullptr}, {5085, nullptr}};

const char* ItemText(const Item& item) { return item.literal ? item.literal : GetResString(item.text); }

template <size_t N>
void Fill(HWND list, const Item (&items)[N]) {
  for (const Item& item : items) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ItemText(item)));
}

// Builds an empty, hidden list that spans from the left of the caption child to 2 pixels past the
// right of the button child. With above set, the list's bottom edge rests on the caption's top;
// otherwise the list hangs from the caption's bottom. Returns null if the window can't be created,
// and the callers go on without that list.
HWND MakeList(CMainFrame* frame, FrameChild captionRow, FrameChild buttonRow, bool above, int height, bool flat) {
  RECT caption = {};
  RECT button = {};
  frame->GetChildRect(frame->Child(captionRow), &caption);
  frame->GetChildRect(frame->Child(buttonRow), &button);
  int top = above ? caption.top - height : caption.bottom;
  DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT;
  HWND list = CreateWindowEx(flat ? WS_EX_WINDOWEDGE : 0, "LISTBOX", "", style, caption.left, top,
                             button.right - caption.left + 2, height, frame->GetHWND(), nullptr, g_hinstance, nullptr);
  if (!list) return nullptr;
  ShowWindow(list, SW_HIDE);
  SendMessage(list, WM_SETFONT, reinterpret_cast<WPARAM>(g_hUiFont), 0);
  SendMessage(list, LB_SETITEMHEIGHT, 0, kItemHeight);
  return list;
}

// LB_GETTEXT takes no buffer size, so caption must have room for the longest item of the list. A
// null caption changes the selection alone, and a null list makes the call do nothing.
void Select(HWND list, int item, char* caption) {
  if (!list) return;
  SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(item), 0);
  if (caption) SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(caption));
}

}  // namespace

void SubclassPopupList(HWND list) {
  WNDPROC own = reinterpret_cast<WNDPROC>(SetWindowLongPtr(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PopupListProc)));
  // One saved procedure serves every subclassed list, as they share a window class. The test
  // matters when a list is subclassed twice: saving PopupListProc as its own successor would make
  // it call itself without end.
  if (own != &PopupListProc) g_listProc = own;
}

// Keeps the flat scroll bar in step with the list by copying the top row's index to the bar at
// each background erase. Scroll messages are also sent to the parent, with the list's handle in
// lParam so that the parent can tell which list moved. Both messages then still reach the list
// box's own procedure.
LRESULT CALLBACK PopupListProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_ERASEBKGND) {
    FlatSB_SetScrollPos(window, SB_VERT, static_cast<int>(SendMessage(window, LB_GETTOPINDEX, 0, 0)), TRUE);
  } else if (msg == WM_VSCROLL) {
    SendMessage(GetParent(window), WM_VSCROLL, wParam, reinterpret_cast<LPARAM>(window));
  }
  // A panel's list may be given this procedure before any list of the frame was subclassed.
  if (!g_listProc) {
    WNDCLASS listClass = {};
    if (GetClassInfo(nullptr, "LISTBOX", &listClass)) g_listProc = listClass.lpfnWndProc;
  }
  return g_listProc ? CallWindowProc(g_listProc, window, msg, wParam, lParam) : DefWindowProc(window, msg, wParam, lParam);
}

// Creates the five lists and gives each its starting selection. A list that fails to be created
// leaves a null member, which Select, HideLists and SelectZoomItem tolerate, and the result is 1
// even then.
int CMainFrame::BuildPopupLists() {
  antiAliasList = MakeList(this, FC_ANTI1, FC_ANTI2, true, kAntiAliasHeight, false);
  if (antiAliasList) Fill(antiAliasList, kAntiAliasItems);
  Select(antiAliasList, 0, nullptr);
  LoadResString(5076, antiAliasCaption, sizeof antiAliasCaption);

  spinList = MakeList(this, FC_SPIN, FC_SPINBUT, false, kListHeight, false);
  if (spinList) Fill(spinList, kSpinItems);
  // Row 2 is "60", and Select copies that text into spinCaption.
  Select(spinList, 2, spinCaption);

  struct Flat {
    HWND* list;
    FrameChild caption, button;
    int max, pos, item;
    char* text;
  };
  // max is the number of rows beyond the four that fit: 6 - 4 = 2 sizes, 5 - 4 = 1 zooms and 7 - 4
  // = 3 views. It must change with the item arrays. Item 4 starts the sizes at "256X256" and item
  // 1 the zooms at "100%"; a pos of -1 leaves the bar's position alone.
  const Flat flats[] = {{&sizeList, FC_SIZECOM, FC_SIZEBUT, 2, 1, 4, sizeCaption},
                        {&zoomList, FC_ZOOMCOM, FC_ZOOMBUT, 1, 0, 1, zoomCaption},
                        {&viewList, FC_VIEWCOM, FC_VIEWBUT, 3, -1, 0, nullptr}};
  for (const Flat& flat : flats) {
    HWND list = MakeList(this, flat.caption, flat.button, false, kListHeight, true);
    *flat.list = list;
    if (!list) continue;
    // The member was assigned just before, so comparing handles tells which items belong to this
    // list.
    if (list == sizeList) Fill(list, kSizeItems);
    else if (list == zoomList) Fill(list, kZoomItems);
    else Fill(list, kViewItems);
    SubclassPopupList(list);
    InitFlatScrollBar(flat.list, flat.max);
    if (flat.pos >= 0) FlatSB_SetScrollPos(list, SB_VERT, flat.pos, TRUE);
    Select(list, flat.item, flat.text);
  }
  // The view list passed no caption buffer to Select, so its caption is loaded here; 5362 is also
  // what SyncViewCombos shows when no preset matches.
  LoadResString(5362, viewCaption, sizeof viewCaption);
  return 1;
}

namespace {

// Without all, a list is hidden only if its open flag is set; with all, the flag is ignored. The
// flags are cleared either way, so none stays set for a hidden list.
void HideLists(CMainFrame* frame, bool all) {
  struct Open {
    HWND CMainFrame::*list;
    int CMainFrame::*open;
  };
  static const Open kLists[] = {{&CMainFrame::sizeList, &CMainFrame::sizeListOpen},
                                {&CMainFrame::zoomList, &CMainFrame::zoomListOpen},
                                {&CMainFrame::viewList, &CMainFrame::viewListOpen},
                                {&CMainFrame::spinList, &CMainFrame::spinListOpen},
                                {&CMainFrame::antiAliasList, &CMainFrame::antiAliasListOpen}};
  for (const Open& l : kLists) {
    if ((all || frame->*l.open) && frame->*l.list) ShowWindow(frame->*l.list, SW_HIDE);
    frame->*l.open = 0;
  }
}

// Page 3 has its group list in textBrowser, the other pages up to 8 in browsers[page], and a page
// outside 1 to 8 has none to close. The advance panels' lists are closed whatever the page.
void CloseGalleryAndPanelLists(CMainFrame* frame) {
  int page = frame->currentPage;
  if (page == 3) {
    if (frame->textBrowser) frame->textBrowser->CloseGroupList();
  } else if (page != 9 && page != 10 && page >= 1 && page <= 8 && frame->browsers[page]) {
    frame->browsers[page]->CloseGroupList();
  }
  CloseAdvanceDropLists();
}

}  // namespace

void CloseAdvanceDropLists() {
  if (g_pAdMaterial) g_pAdMaterial->CloseDropList();
  if (g_pAdEffect) g_pAdEffect->CloseDropLists();
  if (g_pAdAnimation) g_pAdAnimation->CloseDropList();
  if (g_pAdBackground) g_pAdBackground->CloseDropList();
  if (g_pAdLight) g_pAdLight->CloseDropList();
  if (g_pAdExport) g_pAdExport->CloseDropLists();
}

int CMainFrame::CloseDropDowns() {
  if (playerBarShown && g_pPlayerBar) g_pPlayerBar->ShowContent(SW_SHOW);
  HideLists(this, false);
  CloseGalleryAndPanelLists(this);
  return 1;
}

// Differs from CloseDropDowns in two ways: it ends a window drag that was armed or running, and it
// hides the lists even if their open flags are not set.
int CMainFrame::Click() {
  windowDragArmed = 0;
  windowDragging = 0;
  if (playerBarShown && g_pPlayerBar) g_pPlayerBar->ShowContent(SW_SHOW);
  HideLists(this, true);
  CloseGalleryAndPanelLists(this);
  return 1;
}

// Copies the scene's settings into captions and list selections, then repaints those children; the
// scene itself is only read. ImportProject calls it once the new scene is open.
int CMainFrame::SyncViewCombos() {
  const SceneDesc& scene = m_oImageDesc.oSceneDesc;
  if (!g_fullRender) {
    LoadResString(5352, antiAliasCaption, sizeof antiAliasCaption);
  } else {
    static const int kCaption[3] = {5352, 5354, 5355};
    int level = scene.iAntiAlias;
    if (level >= 0 && level <= 2) {
      LoadResString(kCaption[level], antiAliasCaption, sizeof antiAliasCaption);
      // The list runs opposite to the levels: level 0 selects row 2 and level 2 selects row 0. A
      // level outside 0 to 2 leaves caption and selection as they were.
      Select(antiAliasList, 2 - level, nullptr);
    }
  }
  RepaintChild(FC_ANTI1);
  ShowImageSizeText();

  struct Preset {
    float pitch, yaw;
    int text, item;
  };
  // Each item is a row of the view list; row 0 is kept for a camera that fits no preset. The
  // angles are compared exactly, so a pitch of 89.9 with a yaw of 270 is not the 90 preset and
  // ends at row 0.
  static const Preset kPresets[] = {{0, 270, 5356, 1}, {0, 90, 5357, 2}, {0, 180, 5358, 3},
                                    {0, 0, 5359, 4},   {90, 270, 5360, 5}, {-90, 270, 5361, 6}};
  const float pitch = scene.fCamElevation;
  const float yaw = scene.fCamAzimuth;
  int text = 5362;
  int item = 0;
  for (const Preset& preset : kPresets)
    if (pitch == preset.pitch && yaw == preset.yaw) {
      text = preset.text;
      item = preset.item;
      break;
    }
  LoadResString(text, viewCaption, sizeof viewCaption);
  Select(viewList, item, nullptr);
  RepaintChild(FC_VIEWCOM);

  int fov = static_cast<int>(scene.fFieldOfView);
  // The caption shows 100 minus the field of view. A value of 40.7 is cut to 40, gives the caption
  // "60" and selects row 60 / 20 - 1 = 2. Other values keep the previous caption and selection.
  if (fov == 20 || fov == 40 || fov == 60 || fov == 80) {
    std::snprintf(spinCaption, sizeof spinCaption, "%d", 100 - fov);
    Select(spinList, (100 - fov) / 20 - 1, nullptr);
  }
  RepaintChild(FC_SPIN);
  RepaintChild(FC_ZOOMCOM);
  return 1;
}

// The old row is read before the new one is set, so a caller can go back to it. The result is
// LB_ERR if there is no list or nothing was selected.
int CMainFrame::SelectZoomItem(int item) {
  int previous = zoomList ? static_cast<int>(SendMessage(zoomList, LB_GETCURSEL, 0, 0)) : LB_ERR;
  Select(zoomList, item, zoomCaption);
  RepaintChild(FC_ZOOMCOM);
  return previous;
}
