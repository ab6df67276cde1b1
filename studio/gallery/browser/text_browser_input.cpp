// The text browser's clicks, its category list, its window messages and its painting.
#include <algorithm>
#include <cstring>

#include "browser_support.h"
#include "gallery/gallery.h"
#include "gallery/item_drag.h"
#include "gallery/user_library.h"
#include "shell/shell_globals.h"

using namespace gallery;

namespace {

constexpr int kApplyText = 0x1000041e;

}  // namespace

void CTextGalleryBrowser::ClickSlot(int code) {
  if (!IsFilled(code)) return;
  CloseMainDropDowns();
  m_selection = code + m_screen * kTextBrowserSlots;
  RepaintSlot(code);
  Send(kThumbnailChosen, static_cast<LPARAM>(((m_selection - 2) << 16) | code));
}

int CTextGalleryBrowser::ChildClick(int index, const char*) {
  m_previousSelection = m_selection;
  switch (index) {
    case TC_SCROLL: {
      int screen = m_screen;
      GetChildScrollValue(TC_SCROLL, &screen);
      MoveScreen(screen);
      break;
    }
    case TC_UP: MoveScreen(m_screen - 1); break;
    case TC_DOWN: MoveScreen(m_screen + 1); break;
    case TC_CAPTION:
    case TC_LIST_BUTTON:
      if (m_listOpen) CloseGroupList();
      else OpenGroupList();
      break;
    default:
      if (IsSlot(index)) ClickSlot(index);
      break;
  }
  RepaintSlot(m_previousSelection - m_screen * kTextBrowserSlots);
  return 1;
}

int CTextGalleryBrowser::ChildDblClick(int index, const char*) {
  if (IsFilled(index)) Send(kApplyText, 0);
  return 1;
}

// The buttons and the scroll bar go on to be pressed (their click follows from the press); a
// slot takes only the left button, and a filled one arms a drag.
int CTextGalleryBrowser::ChildMouseDown(int index, const char*, short button, short, short) {
  if (!IsSlot(index)) return 1;
  if (button != 1) return 0;
  if (IsFilled(index)) m_dragArmed = 1;
  return 1;
}

int CTextGalleryBrowser::ChildMouseMove(int index, const char*, unsigned, short, short) {
  if (!IsFilled(index)) return 1;
  CloseMainDropDowns();
  if (!m_dragArmed) return 1;
  m_dragArmed = 0;
  ChildClick(index, "");
  int screen = m_screen;
  GetChildScrollValue(TC_SCROLL, &screen);
  char file[256] = {};
  CGallery* gallery = Gallery();
  if (gallery &&
      gallery->GetEntry(m_group + 1, screen * kTextBrowserSlots + index - 2, nullptr, file, nullptr, nullptr))
    DragItemPath(file);
  return 1;
}

int CTextGalleryBrowser::Click() {
  if (m_listOpen) CloseGroupList();
  return 1;
}

void CTextGalleryBrowser::EnableSlots(int enable) {
  for (int code = TC_FIRST_SLOT; code <= TC_LAST_SLOT; ++code) EnableChild(code, enable);
}

void CTextGalleryBrowser::OpenGroupList() {
  if (!m_list) return;
  SetAnimationTimer(0);
  EnableSlots(0);
  ShowWindow(m_list, SW_SHOW);
  SetFocus(m_list);
  m_listOpen = 1;
}

void CTextGalleryBrowser::HideGroupList() {
  if (m_list) ShowWindow(m_list, SW_HIDE);
  m_listOpen = 0;
}

// The list stops the animation while it is open; closing it in any way starts it again.
int CTextGalleryBrowser::CloseGroupList() {
  if (!m_listOpen) return 1;
  SetAnimationTimer(1);
  EnableSlots(1);
  HideGroupList();
  return 1;
}

// Shows a category from its first screen; one with entries gets its first entry selected.
void CTextGalleryBrowser::ShowGroup(int group) {
  m_group = group;
  if (m_list)
    SendMessage(m_list, LB_GETTEXT, static_cast<WPARAM>(group), reinterpret_cast<LPARAM>(m_caption));
  m_screen = 0;
  int entries = GroupEntries(group);
  SetPaging(entries);
  ShowScreen();
  RepaintSlots();
  RepaintChildPicture(TC_CAPTION);
  if (entries > 0) ChildClick(TC_FIRST_SLOT, "#TP1");
  else m_selection = 0;
}

void CTextGalleryBrowser::ChooseListRow() {
  LRESULT row = m_list ? SendMessage(m_list, LB_GETCURSEL, 0, 0) : -1;
  if (row >= 0 && row < m_groupCount) ShowGroup(static_cast<int>(row));
  CloseGroupList();
}

void CTextGalleryBrowser::ResetSelection() {
  m_selection = 3;
  m_previousSelection = 3;
  if (m_list) SendMessage(m_list, LB_SETCURSEL, 0, 0);
  m_group = 0;
  m_caption[0] = '\0';
  if (m_list && m_groupCount > 0) SendMessage(m_list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(m_caption));
  SetPaging(GroupEntries(0));
  ShowScreen();
  RepaintSlots();
  RepaintChildPicture(TC_CAPTION);
}

unsigned long CTextGalleryBrowser::OnListKey(WPARAM wParam) {
  int key = LOWORD(wParam);
  LRESULT row = SendMessage(m_list, LB_GETCURSEL, 0, 0);
  if (key == VK_RETURN) {
    ChooseListRow();
  } else if (key == VK_ESCAPE) {
    CloseGroupList();
  } else if ((key == VK_UP || key == VK_DOWN) && row >= 0) {
    int count = static_cast<int>(SendMessage(m_list, LB_GETCOUNT, 0, 0));
    int next = std::clamp(static_cast<int>(row) + (key == VK_UP ? -1 : 1), 0, std::max(count - 1, 0));
    SendMessage(m_list, LB_SETCURSEL, static_cast<WPARAM>(next), 0);
  }
  return static_cast<unsigned long>(-2);
}

unsigned long CTextGalleryBrowser::BeforeProc(HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
  bool fromList = m_list && reinterpret_cast<HWND>(lParam) == m_list;
  switch (msg) {
    case WM_VKEYTOITEM:
      if (fromList) return OnListKey(wParam);
      break;
    case WM_COMMAND:
      if (fromList && HIWORD(wParam) == LBN_SELCHANGE) {
        ChooseListRow();
        return 0;
      }
      break;
    case WM_TIMER:
      if (wParam == kTextAnimationTimer) {
        OnAnimationTick();
        return 1;
      }
      break;
    case WM_CTLCOLORLISTBOX: return ColourGroupList(reinterpret_cast<HDC>(wParam), &m_listBrush);
    case WM_DESTROY:
      if (m_list) UninitializeFlatSB(m_list);
      KillTimer(GetHWND(), kTextAnimationTimer);
      m_timerOn = 0;
      break;
    default: break;
  }
  return 0;
}

int CTextGalleryBrowser::AfterChildPaint(int index, const char*, HDC hdc) {
  HGDIOBJ oldFont = g_hUiFont ? SelectObject(hdc, g_hUiFont) : nullptr;
  RECT rect = {};
  GetChildRect(index, &rect);
  switch (index) {
    case TC_CAPTION: DrawCaption(hdc, m_caption, 3, 0, 0x00C8C8C8); break;
    case TC_TITLE: {
      SIZE size = {};
      GetTextExtentPoint32(hdc, m_title, static_cast<int>(std::strlen(m_title)), &size);
      DrawCaption(hdc, m_title, (rect.right - rect.left + 1 - size.cx) / 2, 1, RGB(255, 255, 255));
      break;
    }
    case TC_PAGE_NUMBER: DrawCaption(hdc, m_pageText, 1, 1, RGB(255, 255, 255)); break;
    default: {
      if (!IsSlot(index)) break;
      ThumbnailSlot& slot = SlotOf(index);
      HWND picture = GetChildImageHWND(index);
      if (!slot.bitmap) {
        if (IsWindowVisible(picture)) ShowWindow(picture, SW_HIDE);
        break;
      }
      // Showing a window that is shown already would queue another paint.
      for (HWND window : {GetChildResponseHWND(index), picture})
        if (!IsWindowVisible(window)) ShowWindow(window, SW_SHOW);
      bool selected = index + m_screen * kTextBrowserSlots == m_selection;
      slot.DrawBorder(selected ? RGB(255, 0, 0) : m_background);
      int x = 0;
      int y = 0;
      if (slot.height < kTextThumbnailHeight) y = (kTextThumbnailHeight - slot.height) / 2;
      else if (slot.width < kTextThumbnailWidth) x = (kTextThumbnailWidth - slot.width) / 2;
      BitBlt(hdc, x, y, std::min(slot.width, kTextThumbnailWidth), std::min(slot.height, kTextThumbnailHeight), slot.dc,
             0, 0, SRCCOPY);
      break;
    }
  }
  if (oldFont) SelectObject(hdc, oldFont);
  return 1;
}
