// The category list under "#Combox1" and the browser's window messages.
#include <algorithm>
#include <cstdio>

#include "browser_support.h"
#include "gallery/gallery.h"
#include "panels/page_objects.h"
#include "platform/controls.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

using namespace gallery;

namespace {

// Runs the drop-down category list and handles the browser's window messages. BeforeProc sends
// mouse choices to OnListSelection, keys to OnListKey and scrolling to OnListScroll. A list row is
// the same number as m_group, counted from 0, while the gallery's own calls take m_group + 1.
// Opening the list disables the slots and stops the timer on the Animation page, so the paths that
// close it have to undo both.
constexpr int kListRows = kGroupListRows;
constexpr int kRowHeight = kGroupListRowHeight;

// Switches the Animation panel's preview toggle off as a click would.
void PreviewToggleOff() {
  if (!g_pOpAnimation) return;
  int toggle = g_pOpAnimation->GetChildByName("%PviewT");
  // A negative index means that the panel has no child of this name.
  if (toggle < 0) return;
  g_pOpAnimation->SetChildButtonState(toggle, 0);
  g_pOpAnimation->ChildClick(toggle, "%PviewT");
}

}  // namespace

// The list hangs 3 pixels below the caption and reaches 2 pixels past the button's right edge. It
// is one row high per group, up to kListRows.
void CGalleryBrowser::PlaceGroupList(int groupCount) {
  if (!m_list) return;
  RECT caption = {};
  RECT button = {};
  GetChildRect(BC_CAPTION, &caption);
  GetChildRect(BC_LIST_BUTTON, &button);
  MoveWindow(m_list, caption.left, caption.bottom + 3, button.right - caption.left + 2,
             kRowHeight * std::min(groupCount, kListRows), TRUE);
}

// The control is created once and reused, so later calls only place it again, refill it and go
// back to the first row.
void CGalleryBrowser::MakeGroupList(int groupCount) {
  if (!m_list) {
    m_list = CreateGroupList(GetHWND());
  }
  PlaceGroupList(groupCount);
  ShowWindow(m_list, SW_HIDE);
  SendMessage(m_list, LB_RESETCONTENT, 0, 0);
  // The range is the number of rows that do not fit, so a scroll position is also the index of the
  // top row. With kListRows + 3 groups it runs from 0 to 3.
  FlatSB_SetScrollRange(m_list, SB_VERT, 0, std::max(groupCount - kListRows, 0), FALSE);
  FlatSB_ShowScrollBar(m_list, SB_VERT, groupCount > kListRows);
  FillGroupNames(m_list, Gallery(), groupCount);
  SendMessage(m_list, LB_SETCURSEL, 0, 0);
  m_listOpen = 0;
}

// Needs a list that already exists. It reads the group count afresh and selects the last row, and
// a null title gives an empty caption.
int CGalleryBrowser::FillGroupList(const char* title) {
  CGallery* gallery = Gallery();
  if (!gallery || !m_list) return 1;
  gallery->GetGroupCount(&m_groupCount);
  PlaceGroupList(m_groupCount);
  SendMessage(m_list, LB_RESETCONTENT, 0, 0);
  FillGroupNames(m_list, gallery, m_groupCount);
  std::snprintf(m_caption, sizeof m_caption, "%s", title ? title : "");
  RepaintChildPicture(BC_CAPTION);
  SendMessage(m_list, LB_SETCURSEL, static_cast<WPARAM>(m_groupCount - 1), 0);
  return 1;
}

int CGalleryBrowser::SetGroupListScroll(int groupCount) {
  if (!m_list) return 1;
  if (groupCount <= kListRows) {
    FlatSB_ShowScrollBar(m_list, SB_VERT, FALSE);
    return 1;
  }
  FlatSB_SetScrollRange(m_list, SB_VERT, 0, groupCount - kListRows, FALSE);
  FlatSB_SetScrollPos(m_list, SB_VERT, 0, TRUE);
  FlatSB_ShowScrollBar(m_list, SB_VERT, TRUE);
  LRESULT top = SendMessage(m_list, LB_GETTOPINDEX, 0, 0);
  if (groupCount - kListRows < top + kListRows) SendMessage(m_list, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
  return 1;
}

int CGalleryBrowser::UpdateGroupListScroll() { return SetGroupListScroll(m_groupCount); }

// Only hides the window and clears the flag. Callers turn the slots and the animation timer back
// on themselves.
void CGalleryBrowser::HideGroupList() {
  if (m_list) ShowWindow(m_list, SW_HIDE);
  m_listOpen = 0;
}

int CGalleryBrowser::CloseGroupList() {
  // Nothing happens when the list is already closed, so a stopped timer is not started by a
  // needless call.
  if (m_listOpen) {
    HideGroupList();
    EnableSlots(1);
    if (m_page == kAnimationPage) SetAnimationTimer(1);
  }
  return 1;
}

void CGalleryBrowser::ToggleGroupList() {
  if (!m_list) return;
  if (!m_listOpen) {
    EnableSlots(0);
    if (m_page == kAnimationPage) SetAnimationTimer(0);
    ShowWindow(m_list, SW_SHOW);
    // The list needs the focus to get key presses, which it passes to its parent as WM_VKEYTOITEM
    // for OnListKey.
    SetFocus(m_list);
    m_listOpen = 1;
  } else {
    HideGroupList();
    EnableSlots(1);
    if (m_page == kAnimationPage) SetAnimationTimer(1);
  }
}

// The index only picks the row in the list. The entries and name come from m_group, so m_group
// must be set before this is called.
int CGalleryBrowser::SelectGroup(int index, BOOL press) {
  CGallery* gallery = Gallery();
  if (!gallery) return 0;
  if (m_list) SendMessage(m_list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  EnableSlots(1);
  char name[256] = {};
  char desc[256];
  int entries = 0;
  int kind = 0;
  gallery->GetGroup(m_group + 1, name, desc, &entries, &kind);
  SetPaging(entries, -2);
  ShowScreen(m_group, 1);
  RepaintSlots();
  if (index > 0) {
    m_listOpen = 0;
    RepaintChildPicture(BC_CAPTION);
  }
  EnableGroupCommands(kind == kGalleryGroupUser);
  std::snprintf(m_caption, sizeof m_caption, "%s", name);
  m_selectionState = 1;
  if (entries > 0 && press) {
    // Finds the slot of the last entry on the last screen. A remainder of 2 gives the second slot,
    // and a remainder of 0 means a full screen and so the last slot.
    int last = entries % kBrowserSlots;
    ChildClick((last == 0 ? kBrowserSlots : last) + BC_FIRST_SLOT - 1, "");
  }
  if (m_page == kAnimationPage) SetAnimationTimer(1);
  return 1;
}

void CGalleryBrowser::ResetSelection() {
  if (m_list) SendMessage(m_list, LB_SETCURSEL, 0, 0);
  // Selection 4 stands for entry 1, as the entry number is the selection less 3.
  m_selection = 4;
  if (m_list) SendMessage(m_list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(m_caption));
}

// Shows the list's chosen row as the current category.
void CGalleryBrowser::OnListSelection() {
  g_renameText[0] = '\0';
  m_nameBox[0] = '\0';
  m_selected.desc[0] = '\0';
  if (m_edit) SetWindowText(m_edit, "");
  HideGroupList();
  LRESULT row = SendMessage(m_list, LB_GETCURSEL, 0, 0);
  // With no row selected the message returns -1. The name has been cleared and the list hidden by
  // then, but m_group keeps its old value.
  if (row < 0) return;
  m_group = static_cast<int>(row);
  SendMessage(m_list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(m_caption));
  int entries = GroupEntries(m_group);
  int kind = GroupKind(m_group);
  EnableGroupCommands(kind == kGalleryGroupUser);
  // An empty category has no entry to point at. PasteItem raises this 0 to 4 when it needs a
  // position.
  if (entries == 0) m_selection = 0;
  UpdateItemButtons(entries > 0, kind == kGalleryGroupUser ? 2 : 4);
  SetPaging(entries, -1);
  EnableSlots(1);
  ShowScreen(m_group, 1);
  Repaint();
  if (entries > 0) {
    if (g_pMainFrame) g_pMainFrame->NoteGalleryEntries(m_page);
    m_selection = 4;
    // The x of -1 makes PressSlot select the first entry without arming a drag.
    ChildMouseDown(BC_FIRST_SLOT, "#TP1", 1, -1, -1);
  }
  if (m_page == kAnimationPage) {
    SetAnimationTimer(1);
    // With the preview stopped, OnAnimationTick goes back to the slots' own frames.
    m_preview.playing = 0;
    PreviewToggleOff();
  }
  RepaintChildPicture(BC_CAPTION);
}

// Arrow keys only move the highlight, because LB_SETCURSEL sends no LBN_SELCHANGE. The category
// changes on Enter, and Escape closes the list with m_group as it was.
unsigned long CGalleryBrowser::OnListKey(WPARAM wParam) {
  int key = LOWORD(wParam);
  LRESULT row = SendMessage(m_list, LB_GETCURSEL, 0, 0);
  if (key == VK_RETURN && row >= 0) {
    SendMessage(m_list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(m_caption));
    m_group = static_cast<int>(row);
    int entries = GroupEntries(m_group);
    int kind = GroupKind(m_group);
    // The menus follow the shown category's kind, as after a choice by mouse.
    EnableGroupCommands(kind == kGalleryGroupUser);
    UpdateItemButtons(entries > 0, kind == kGalleryGroupUser ? 2 : 4);
    SetPaging(entries, -1);
    EnableSlots(1);
    ShowScreen(m_group, 1);
    Repaint();
    if (m_page == kAnimationPage) {
      SetAnimationTimer(1);
      PreviewToggleOff();
    }
    if (entries > 0) {
      m_selection = 4;
      ChildClick(BC_FIRST_SLOT, "#TP1");
    }
  }
  if (key == VK_RETURN || key == VK_ESCAPE) {
    HideGroupList();
    EnableSlots(1);
  } else if ((key == VK_UP || key == VK_DOWN) && row >= 0) {
    int count = static_cast<int>(SendMessage(m_list, LB_GETCOUNT, 0, 0));
    // The highlight stops at both ends: with 5 rows, Down on row 4 stays on 4. The inner max keeps
    // the upper bound from falling below 0 for an empty list, which std::clamp does not allow.
    int next = std::clamp(static_cast<int>(row) + (key == VK_UP ? -1 : 1), 0, std::max(count - 1, 0));
    SendMessage(m_list, LB_SETCURSEL, static_cast<WPARAM>(next), 0);
    int top = static_cast<int>(SendMessage(m_list, LB_GETTOPINDEX, 0, 0));
    // Scrolls just far enough to show the new row. If it is the first one below the visible part,
    // top grows by 1.
    if (next >= top + kListRows) top = next - kListRows + 1;
    if (next < top) top = next;
    SendMessage(m_list, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
    FlatSB_SetScrollPos(m_list, SB_VERT, top, TRUE);
  }
  // For WM_VKEYTOITEM, -2 tells the list box that the key has been dealt with, so it takes no
  // action of its own. A key not covered above therefore does nothing.
  return static_cast<unsigned long>(-2);
}

void CGalleryBrowser::OnListScroll(WPARAM wParam) {
  int top = static_cast<int>(SendMessage(m_list, LB_GETTOPINDEX, 0, 0));
  switch (LOWORD(wParam)) {
    case SB_LINEUP: top -= 1; break;
    case SB_LINEDOWN: top += 1; break;
    case SB_PAGEUP: top -= 9; break;
    case SB_PAGEDOWN: top += 9; break;
    case SB_THUMBPOSITION:
    // The high word is the thumb's position, usable as a row because the scroll range counts top
    // rows.
    case SB_THUMBTRACK: top = HIWORD(wParam); break;
    default: return;
  }
  // Keeps the last page full, and gives 0 when all rows fit.
  top = std::clamp(top, 0, std::max(m_groupCount - kListRows, 0));
  SendMessage(m_list, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
  FlatSB_SetScrollPos(m_list, SB_VERT, top, TRUE);
}

unsigned long CGalleryBrowser::BeforeProc(HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_VKEYTOITEM:
      if (m_list && reinterpret_cast<HWND>(lParam) == m_list) return OnListKey(wParam);
      break;
    case WM_COMMAND:
      if (m_list && reinterpret_cast<HWND>(lParam) == m_list && HIWORD(wParam) == LBN_SELCHANGE) {
        OnListSelection();
        return 0;
      }
      // A zero lParam and high word mark a menu choice. RenameEditProc sends BM_RENAMED in the
      // same form, so finished renames come this way too.
      if (lParam == 0 && HIWORD(wParam) == 0 && LOWORD(wParam) >= BM_NEW_CATEGORY && LOWORD(wParam) <= BM_RENAMED) {
        OnMenuCommand(LOWORD(wParam));
        return 1;
      }
      break;
    case WM_VSCROLL:
      if (m_list && reinterpret_cast<HWND>(lParam) == m_list) OnListScroll(wParam);
      break;
    case WM_TIMER:
      if (wParam == 1) {
        OnAnimationTick();
        return 1;
      }
      break;
    case WM_CTLCOLOREDIT: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, RGB(255, 255, 255));
      // The text background has to match the brush, or the characters would stand on blocks of
      // another colour.
      SetBkColor(dc, RGB(0, 0, 0));
      if (!m_editBrush) m_editBrush = CreateSolidBrush(RGB(0, 0, 0));
      return reinterpret_cast<unsigned long>(m_editBrush);
    }
    case WM_CTLCOLORLISTBOX: return ColourGroupList(reinterpret_cast<HDC>(wParam), &m_listBrush);
    case WM_DESTROY:
      // Undoes the InitializeFlatSB of CreateGroupList. A parent gets WM_DESTROY before its
      // children are destroyed, so the list is still a valid window here.
      if (m_list) UninitializeFlatSB(m_list);
      // m_timerEverOn stays set once the timer has been started, unlike m_timerOn, which follows
      // each switch.
      if (m_timerEverOn) KillTimer(GetHWND(), 1);
      break;
    default: break;
  }
  return 0;
}
