// The page gallery browsers: a content window of 18 thumbnails (pages 1, 2, 4 to 8) or, for
// the text page, 9, bound to the page's gallery.
#pragma once

#include <string>
#include <vector>

#include "gallery/thumbnail_slot.h"
#include "platform/menus.h"
#include "skinframe/content.h"

class CGallery;

// Command indices of the browser's children; the skin holds them in this order.
enum BrowserChild : int {
  BC_SCROLL = 0,
  BC_UP = 1,
  BC_DOWN = 2,
  BC_EDIT = 3,
  BC_FIRST_SLOT = 4,
  BC_LAST_SLOT = 21,
  BC_CAPTION = 22,
  BC_LIST_BUTTON = 23,
  BC_NAME = 24,
  BC_PAGE_NUMBER = 25,
  BC_TITLE = 26,
  BC_CHILD_COUNT = 27,
};

inline constexpr int kBrowserSlots = 18;
inline constexpr int kThumbnailSize = 50;
inline constexpr int kThumbnailFrameBytes = kThumbnailSize * kThumbnailSize * 4;

// Item menu and category menu commands, and the rename box's command to the browser.
enum BrowserMenuId : int {
  BM_NEW_CATEGORY = 100,
  BM_DELETE_CATEGORY = 101,
  BM_COPY = 102,
  BM_PASTE = 103,
  BM_CUT = 104,
  BM_DELETE_ITEM = 105,
  BM_RENAME_CATEGORY = 106,
  BM_RENAMED = 107,
};

// The four texts of one gallery entry.
struct GalleryItemTexts {
  char desc[256] = {};
  char file[256] = {};
  char icon[256] = {};
  char userData[256] = {};
};

// What Copy or Cut holds for Paste.
struct BrowserClipboard {
  GalleryItemTexts paste;     // Copy's record
  GalleryItemTexts cut;       // Cut's record
  GalleryItemTexts cutEntry;  // the cut entry as the gallery held it
  int cutGroup = 0;           // 0-based category of the cut item
  int cutSelection = 0;       // selection code of the cut item
  std::string sourceFile;     // full paths Copy copied from, used again by Paste
  std::string sourceIcon;
  int held = 0;               // an item waits to be pasted
  int cutFlag = 0;
  int copyMode = 0;           // 1 after an item was deleted
};

class CGalleryBrowser : public CContent {
 public:
  CGalleryBrowser();
  ~CGalleryBrowser() override;

  unsigned long BeforeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
  int Click() override;
  int ChildClick(int index, const char* name) override;
  int ChildDblClick(int index, const char* name) override;
  int ChildMouseDown(int index, const char* name, short button, short x, short y) override;
  int ChildMouseMove(int index, const char* name, unsigned keys, short x, short y) override;
  int ChildMoveIn(int index, const char* name) override;
  int ChildMoveOut(int index, const char* name) override;
  int AfterChildPaint(int index, const char* name, HDC hdc) override;

  HWND Create(HWND parent, int x, int y, const char* folder, const char* skin);
  void Init(int unused);
  void LoadGallery(int page, const char* title, int value, BOOL makeList, BOOL makeMenu);
  int ReloadGroup(int unused);
  int RefreshGroup(int group, int scrollMode);
  int SelectGroup(int index, BOOL press);
  int SelectEntry(int entry);
  int PressThumbnail(int thumbnail);
  int CloseGroupList();
  int SetGroupListScroll(int groupCount);
  int UpdateGroupListScroll();
  int FillGroupList(const char* title);
  int SetGroupMenu(int kind);
  void ResetGroupMenu();
  int SetCopyMode(int mode);
  int ClearCopiedItem();
  int SetPreviewPlaying(BOOL on);
  int SetAnimationTimer(BOOL on);
  int LoadAnimatedThumbnail(const char* imageFile, int thumbnail);
  int Repaint();
  void SetScreen(const int& screen);
  void ResetSelection();
  int UpdateItemButtons(int hasEntries, int which);

  // The 0-based selected group.
  int GetSelectedGroup() const { return m_group; }
  void SetSelectedGroup(int group) { m_group = group; }
  // The category list window and the group count the main frame keeps in step.
  HWND GetGroupList() const { return m_list; }
  int GetGroupCount() const { return m_groupCount; }
  void SetGroupCount(int count) { m_groupCount = count; }
  // The caption and the selection state the main frame empties when no group is left.
  void ClearCaption();

  // What the main frame and tests read.
  int GetSelectionCode() const { return m_selection; }
  int GetScreen() const { return m_screen; }
  int GetLastScreen() const { return m_lastScreen; }
  const char* GetPageText() const { return m_pageText; }
  const char* GetCaption() const { return m_caption; }
  const char* GetSelectedName() const { return m_selected.desc; }
  const GalleryItemTexts& GetSelectedItem() const { return m_selected; }
  const BrowserClipboard& GetClipboard() const { return m_clip; }
  HMENU GetCategoryMenu() const { return m_categoryMenu; }
  HMENU GetItemMenu() const { return m_itemMenu; }
  HWND GetRenameEdit() const { return m_edit; }
  int IsListOpen() const { return m_listOpen; }
  int IsAnimationTimerOn() const { return m_timerOn; }
  // The slot's frame colour as painted now (thumbnail code 4..21), 0xFFFFFFFF for an empty slot.
  COLORREF SlotFrameColor(int code) const;
  // The slot's bitmap size; 0 x 0 when empty.
  SIZE SlotSize(int code) const;
  // The frame the slot shows next (animated thumbnails).
  int SlotFrame(int code) const;
  // The pixel at (x, y) of the slot's bitmap as 0x00RRGGBB.
  DWORD SlotPixel(int code, int x, int y) const;

 private:
  using Slot = gallery::ThumbnailSlot;
  struct AnimatedPreview {
    std::vector<unsigned char> frames;  // 50 x 50 BGRA frames
    int frameCount = 0;
    int code = 0;
    int screen = 0;
    int frame = 0;
    int playing = 0;
  };

  CGallery* Gallery() const;
  HWND Parent() const { return m_parent; }
  void Send(int id, LPARAM value) const;
  bool IsSlot(int index) const { return index >= BC_FIRST_SLOT && index <= BC_LAST_SLOT; }
  int SlotEntry(int code) const { return m_screen * kBrowserSlots + code - 3; }
  bool IsFilled(int code) const { return IsSlot(code) && code - BC_FIRST_SLOT < m_slotsShown; }
  int GroupKind(int group) const;
  int GroupEntries(int group) const;
  bool ReadEntry(int entry, GalleryItemTexts* out) const;

  // Paging and screens.
  int SetPaging(int count, int mode);
  void ShowScreen(int group, int keepFrames);
  void LoadThumbnails(int screen, int count, int keepFrames);
  bool LoadSlot(Slot& slot, const char* icon, int keepFrames);
  void EmptySlot(int code);
  void FillSlotFrame(Slot& slot, const unsigned char* frame);
  void RepaintSlots();
  void RepaintSlot(int code);
  void RepaintChildPicture(int index);
  void UpdatePageText();
  void EnableScreenButtons();
  void MoveScreen(int screen);

  // Menus, selection and the name box.
  void BuildMenus(int groupCount);
  void EnableGroupCommands(int userGroup);
  void ShowName(const char* name);
  void ResetNameBox();
  void PressSlot(int code, short button, short x, short y);
  void OpenItemMenu(int code);
  void OnMenuCommand(int id);
  void CopyItem(bool cut);
  void PasteItem();
  void RenameItem();

  // The category list.
  void MakeGroupList(int groupCount);
  void PlaceGroupList(int groupCount);
  void ToggleGroupList();
  void HideGroupList();
  void EnableSlots(int enable);
  unsigned long OnListKey(WPARAM wParam);
  void OnListSelection();
  void OnListScroll(WPARAM wParam);

  // Animated thumbnails.
  void OnAnimationTick();

  HWND m_parent = nullptr;
  int m_page = 0;
  int m_selection = 4;
  int m_previousSelection = 4;
  int m_group = 0;
  int m_groupCount = 0;
  int m_screen = 0;
  int m_lastScreen = 0;
  int m_slotsShown = 0;
  int m_rightPress = 0;
  int m_dragArmed = 0;
  int m_listOpen = 0;
  int m_selectionState = 0;
  char m_pageText[32] = "1/1";
  char m_title[256] = {};
  char m_caption[256] = {};
  char m_nameBox[256] = {};  // what "#StaticT" shows where there is no rename box
  GalleryItemTexts m_selected;
  BrowserClipboard m_clip;
  HMENU m_categoryMenu = nullptr;
  HMENU m_itemMenu = nullptr;
  COLORREF m_background = 0;
  Slot m_slots[kBrowserSlots];
  AnimatedPreview m_preview;
  int m_timerOn = 0;
  int m_timerEverOn = 0;
  HWND m_edit = nullptr;
  HWND m_list = nullptr;
  HBRUSH m_listBrush = nullptr;
  HBRUSH m_editBrush = nullptr;
  WNDPROC m_editProc = nullptr;
  friend LRESULT CALLBACK RenameEditProc(HWND, UINT, WPARAM, LPARAM);
};

// The rename box: only while renaming is allowed, Enter stores the text and tells the browser.
LRESULT CALLBACK RenameEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
extern int g_renameAllowed;
extern char g_renameText[256];

#include "gallery/text_gallery_browser.h"
