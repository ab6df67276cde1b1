// CDropList: a panel's drop list, the one pattern the material, light and effect panels share.
// A hidden LISTBOX below the face child that shows the current item; the panel's button opens
// it; a choice, Esc or a click anywhere else closes it. Picture lists are owner-drawn from two
// pictures per item (normal and selected) and carry a flat scroll bar.
#pragma once

#include <functional>

#include "platform/controls.h"
#include "platform/windowing.h"

class CDropList {
 public:
  static constexpr int kMaxItems = 16;
  struct Place {
    int x, y, width, height;
  };

  CDropList() = default;
  CDropList(const CDropList&) = delete;
  CDropList& operator=(const CDropList&) = delete;
  // Deletes the item pictures.
  ~CDropList();

  // Creates the hidden list on the panel; `pictures` makes it owner-drawn with items of
  // `itemHeight`, subclassed by `listProc` when given (the main frame's pop-up list procedure).
  HWND Create(HWND panel, HINSTANCE instance, const Place& place, bool pictures, int itemHeight = 0,
              WNDPROC listProc = nullptr);
  // An item of w x h pictures (BGRA rows); its data is the normal picture. -1 when full.
  int AddPictureItem(const void* normal, const void* selected, int w, int h);
  int AddTextItem(const char* text);
  // After the items: the flat bar of a picture list covers the rows that do not fit in
  // `visibleRows`; the first item is selected.
  void Finish(int visibleRows);
  // Grows a text list, keeping its top-left, until every item shows whole: a row for each
  // item and the widest text inside the rows. Call after WM_SETFONT and the items.
  void FitTextItems();

  void Open();
  void Close();
  bool IsOpen() const { return open_; }
  HWND list() const { return list_; }
  int Selection() const;

  // The panel's BeforeProc hands its messages here first: WM_DRAWITEM, WM_VKEYTOITEM and
  // WM_VSCROLL of this list, its LBN_SELCHANGE, and WM_DESTROY. True when the message is
  // answered; *result is then what BeforeProc returns.
  bool Handle(UINT msg, WPARAM wParam, LPARAM lParam, unsigned long* result);

  // The panel stores the choice, sends its ParameterCommand and repaints its face child; the
  // list closes afterwards.
  std::function<void(int item)> onChoose;
  // The panel hides (true) or shows again (false) the controls the open list covers.
  std::function<void(bool open)> onOpenChanged;

  // Item pictures, by item (BuildLineWidthList fills the first eight).
  HDC normalDcs[kMaxItems] = {};
  HBITMAP normalBitmaps[kMaxItems] = {};
  void* normalBits[kMaxItems] = {};
  HDC selectedDcs[kMaxItems] = {};
  HBITMAP selectedBitmaps[kMaxItems] = {};
  void* selectedBits[kMaxItems] = {};

 private:
  unsigned long Draw(const DRAWITEMSTRUCT* item) const;
  unsigned long Key(int vk);
  unsigned long Scroll(WPARAM wParam);
  void Choose();

  HWND panel_ = nullptr;
  HWND list_ = nullptr;
  bool pictures_ = false;
  bool open_ = false;
};
