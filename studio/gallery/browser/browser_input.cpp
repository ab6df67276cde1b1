// Presses, moves and clicks on the browser's children.
#include <cstdio>
#include <cstring>

#include "browser_support.h"
#include "gallery/gallery.h"
#include "gallery/item_drag.h"

using namespace gallery;

// Turns mouse actions on the browser's children into selection, drags, menus and scrolling. A
// press on a filled slot selects its entry and may arm a drag, which the next move over a filled
// slot starts. The name shown follows the pointer through ShowName, which also fills the shared
// rename text.
void CGalleryBrowser::ShowName(const char* name) {
  std::snprintf(g_renameText, sizeof g_renameText, "%s", name);
  if (m_edit) {
    SetWindowText(m_edit, name);
  } else {
    std::snprintf(m_nameBox, sizeof m_nameBox, "%s", name);
    RepaintChildPicture(BC_NAME);
  }
}

void CGalleryBrowser::ResetNameBox() {
  g_renameText[0] = '\0';
  m_nameBox[0] = '\0';
  m_selected.desc[0] = '\0';
  PictureChild(BC_NAME, GroupKind(m_group) == kGalleryGroupFixed ? 1 : 0);
  if (m_edit) SetWindowText(m_edit, "");
  RepaintChildPicture(BC_NAME);
}

// An x of -1 marks a press made by code: it selects the entry but returns before a drag is armed
// or a menu opened.
void CGalleryBrowser::PressSlot(int code, short button, short x, short) {
  bool filled = IsFilled(code);
  if (button == 1 || m_itemMenu) {
    m_rightPress = 0;
    if (filled) {
      int previous = m_selection;
      m_previousSelection = previous;
      CloseMainDropDowns();
      // Selections count slot codes across screens, and the entry number is the selection less 3.
      // Code 4 on screen 0 gives selection 4 and entry 1.
      m_selection = m_screen * kBrowserSlots + code;
      GalleryItemTexts entry;
      if (ReadEntry(m_selection - 3, &entry)) m_selected = entry;
      ShowName(m_selected.desc);
      RepaintSlot(code);
      // The entry number goes in the high word and the slot code in the low word: entry 5 in code
      // 8 is sent as 0x50008.
      Send(kThumbnailChosen, static_cast<LPARAM>(((m_selection - 3) << 16) | code));
      RepaintSlot(previous - m_screen * kBrowserSlots);
    }
  }
  if (x == -1) return;
  if (button == 1) {
    if (filled) m_dragArmed = 1;
  } else if (m_itemMenu) {
    OpenItemMenu(code);
  } else if (filled) {
    m_rightPress = 1;
  }
}

int CGalleryBrowser::ChildMouseDown(int index, const char* name, short button, short x, short y) {
  (void)name;
  if (GetHWND()) SetFocus(GetHWND());
  if (IsSlot(index)) PressSlot(index, button, x, y);
  return 1;
}

int CGalleryBrowser::PressThumbnail(int thumbnail) {
  // Thumbnails are counted from 1 here, so thumbnail 1 maps to BC_FIRST_SLOT.
  int code = thumbnail + BC_FIRST_SLOT - 1;
  if (IsSlot(code)) ChildMouseDown(code, "", 1, -1, -1);
  return 1;
}

int CGalleryBrowser::ChildMouseMove(int index, const char*, unsigned, short, short) {
  if (!IsFilled(index)) return 1;
  if (m_edit && GetFocus() == m_edit) SetFocus(GetHWND());
  CloseMainDropDowns();
  GalleryItemTexts hovered;
  if (ReadEntry(SlotEntry(index), &hovered)) ShowName(hovered.desc);
  if (!m_dragArmed) return 1;
  // Disarming before the drag begins means that one press starts at most one drag, however many
  // moves follow.
  m_dragArmed = 0;
  ChildClick(index, "");
  int screen = m_screen;
  GetChildScrollValue(BC_SCROLL, &screen);
  GalleryItemTexts dragged;
  CGallery* gallery = Gallery();
  // m_group counts from 0 but the gallery counts groups from 1, hence the added 1.
  if (gallery && gallery->GetEntry(m_group + 1, screen * kBrowserSlots + index - 3, dragged.desc, dragged.file,
                                   dragged.icon, dragged.userData))
    DragItemPath(dragged.file);
  return 1;
}

int CGalleryBrowser::ChildMoveIn(int index, const char*) {
  if (IsFilled(index)) ShowName(m_selected.desc);
  return 1;
}

int CGalleryBrowser::ChildMoveOut(int index, const char*) {
  if (IsSlot(index)) ShowName(m_selected.desc);
  return 1;
}

int CGalleryBrowser::ChildDblClick(int index, const char*) {
  // m_rightPress is set by a press with another button when there is no item menu, and such a
  // press must not lead to applying the item.
  if (!IsFilled(index) || m_rightPress) return 1;
  m_previousSelection = m_selection;
  if (int apply = ApplyCommand(m_page)) Send(apply, 0);
  return 1;
}

int CGalleryBrowser::ChildClick(int index, const char*) {
  if (index != BC_EDIT && index != BC_CAPTION && index != BC_LIST_BUTTON) CloseMainDropDowns();
  switch (index) {
    case BC_SCROLL: {
      // The current screen is the starting value, so if the scroll bar's value is not filled in,
      // MoveScreen gets the screen already shown.
      int screen = m_screen;
      GetChildScrollValue(BC_SCROLL, &screen);
      MoveScreen(screen);
      break;
    }
    case BC_UP: MoveScreen(m_screen - 1); break;
    case BC_DOWN: MoveScreen(m_screen + 1); break;
    case BC_EDIT: {
      CloseGroupList();
      RECT rect = {};
      GetWindowRect(GetChildResponseHWND(BC_EDIT), &rect);
      if (m_categoryMenu) TrackPopupMenu(m_categoryMenu, TPM_LEFTALIGN, rect.left, rect.top + 17, 0, GetHWND(), nullptr);
      break;
    }
    case BC_CAPTION:
    case BC_LIST_BUTTON: ToggleGroupList(); break;
    default: break;
  }
  return 1;
}

int CGalleryBrowser::Click() {
  if (m_list) ShowWindow(m_list, SW_HIDE);
  m_listOpen = 0;
  if (m_page == kAnimationPage) SetAnimationTimer(1);
  EnableSlots(1);
  CloseMainDropDowns();
  return 1;
}

void CGalleryBrowser::EnableSlots(int enable) {
  for (int code = BC_FIRST_SLOT; code <= BC_LAST_SLOT; ++code) EnableChild(code, enable);
}
