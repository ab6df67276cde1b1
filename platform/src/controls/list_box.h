// LISTBOX: a list of texts (or owner-drawn items) with one selection, keys, mouse, scrolling
// and the LBN_ notifications.
#pragma once

#include <vector>

#include "control_base.h"

namespace platform::controls {

class ListBox : public Control {
 public:
  ListBox(HWND hwnd, const CREATESTRUCT* create);
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;

  // A list that drops down from a combo box: set by the combo box that owns it.
  void AttachToCombo(HWND combo);

 private:
  struct Item {
    std::string text;
    ULONG_PTR data = 0;
    bool selected = false;
  };
  bool OwnerDraw() const { return (Style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
  bool HasStrings() const { return !OwnerDraw() || (Style() & LBS_HASSTRINGS); }
  int Count() const { return static_cast<int>(items_.size()); }
  int Visible() const;
  int Insert(int index, LPARAM value);
  int Find(int after, const char* text, bool exact) const;
  void Select(int index, bool notify);
  void EnsureVisible(int index);
  void UpdateScroll();
  void Notify(UINT code) const;
  void Key(UINT vk);
  int ItemAt(POINT p) const;
  RECT ItemRect(int index) const;
  void Paint();
  void DrawItem(HDC dc, int index, const RECT& rect);
  void Measure();
  void Scroll(int code, int thumb);
  LRESULT ListMessage(UINT msg, WPARAM wParam, LPARAM lParam);

  std::vector<Item> items_;
  int cur_ = -1;
  int top_ = 0;
  int itemHeight_ = 0;
  bool focused_ = false;
  bool tracking_ = false;
  HWND combo_ = nullptr;
  // Made with WS_VSCROLL: the list then shows its bar only while items lie out of view.
  bool ownsBar_ = false;
};

// The list object behind a LISTBOX window; NULL for other windows.
ListBox* ListBoxOf(HWND hwnd);

}  // namespace platform::controls
