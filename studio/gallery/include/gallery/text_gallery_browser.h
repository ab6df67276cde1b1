// The Text page's gallery browser: nine 104 x 50 thumbnails per screen, always animated while
// its category list is closed, bound to the Text gallery.
#pragma once

#include "gallery/thumbnail_slot.h"
#include "skinframe/content.h"

class CGallery;

// Command indices of the text browser's children; the skin "TG.cnt" holds them in this order.
enum TextBrowserChild : int {
  TC_SCROLL = 0,
  TC_UP = 1,
  TC_DOWN = 2,
  TC_FIRST_SLOT = 3,
  TC_LAST_SLOT = 11,
  TC_PAGE_NUMBER = 12,
  TC_TITLE = 13,
  TC_CAPTION = 14,
  TC_LIST_BUTTON = 15,
  TC_CHILD_COUNT = 16,
};

inline constexpr int kTextBrowserSlots = 9;
inline constexpr int kTextThumbnailWidth = 104;
inline constexpr int kTextThumbnailHeight = 50;
// The window timer that animates the thumbnails, and its period.
inline constexpr UINT_PTR kTextAnimationTimer = 2;
inline constexpr UINT kTextAnimationPeriod = 300;

class CTextGalleryBrowser : public CContent {
 public:
  CTextGalleryBrowser();
  ~CTextGalleryBrowser() override;

  unsigned long BeforeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
  int Click() override;
  int ChildClick(int index, const char* name) override;
  int ChildDblClick(int index, const char* name) override;
  int ChildMouseDown(int index, const char* name, short button, short x, short y) override;
  int ChildMouseMove(int index, const char* name, unsigned keys, short x, short y) override;
  int AfterChildPaint(int index, const char* name, HDC hdc) override;

  HWND Create(HWND parent, int x, int y, const char* folder, const char* skin);
  void Init();
  void LoadGallery(const char* title);
  int CloseGroupList();
  int SetAnimationTimer(BOOL on);
  int Repaint();
  void SetScreen(const int& screen);
  void ResetSelection();

  // The 0-based screen of 9 thumbnails shown.
  int GetScreen() const { return m_screen; }
  // What the main frame and tests read.
  int GetGroup() const { return m_group; }
  int GetLastScreen() const { return m_lastScreen; }
  int GetSlotsShown() const { return m_slotsShown; }
  int GetSelectionCode() const { return m_selection; }
  const char* GetPageText() const { return m_pageText; }
  const char* GetCaption() const { return m_caption; }
  HWND GetGroupList() const { return m_list; }
  int IsListOpen() const { return m_listOpen; }
  int IsAnimationTimerOn() const { return m_timerOn; }
  // The slot's bitmap (code 3..11): its size, the frame it shows next and a pixel as 0x00RRGGBB.
  SIZE SlotSize(int code) const;
  int SlotFrameCount(int code) const;
  int SlotFrame(int code) const;
  DWORD SlotPixel(int code, int x, int y) const;

 private:
  CGallery* Gallery() const;
  void Send(int id, LPARAM value) const;
  static bool IsSlot(int index) { return index >= TC_FIRST_SLOT && index <= TC_LAST_SLOT; }
  bool IsFilled(int code) const { return IsSlot(code) && code - TC_FIRST_SLOT < m_slotsShown; }
  int GroupEntries(int group) const;
  gallery::ThumbnailSlot& SlotOf(int code) { return m_slots[code - TC_FIRST_SLOT]; }

  // Paging and screens.
  void SetPaging(int count);
  void ShowScreen();
  void LoadThumbnails(int screen, int count);
  bool LoadSlot(gallery::ThumbnailSlot& slot, const char* icon);
  void EmptySlot(int code);
  void MoveScreen(int screen);
  void UpdatePageText();
  void RepaintChildPicture(int index);
  void RepaintSlot(int code);
  void RepaintSlots();

  // Selection and the category list.
  void ClickSlot(int code);
  void ShowGroup(int group);
  void OpenGroupList();
  void HideGroupList();
  void EnableSlots(int enable);
  unsigned long OnListKey(WPARAM wParam);
  void ChooseListRow();
  void OnAnimationTick();

  HWND m_parent = nullptr;
  int m_group = 0;
  int m_groupCount = 0;
  int m_screen = 0;
  int m_lastScreen = 0;
  int m_slotsShown = 0;
  int m_selection = 3;
  int m_previousSelection = 3;
  int m_dragArmed = 0;
  int m_listOpen = 0;
  int m_timerOn = 0;
  char m_pageText[32] = "1/1";
  char m_title[256] = {};
  char m_caption[256] = {};
  COLORREF m_background = 0;
  gallery::ThumbnailSlot m_slots[kTextBrowserSlots];
  HWND m_list = nullptr;
  HBRUSH m_listBrush = nullptr;
};
