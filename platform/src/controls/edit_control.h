// EDIT: single- and multi-line text entry with selection, caret, clipboard keys, limits and
// double-byte aware caret moves.
#pragma once

#include <vector>

#include "control_base.h"

namespace platform::controls {

class EditControl : public Control {
 public:
  EditControl(HWND hwnd, const CREATESTRUCT* create);
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  struct Line {
    size_t start, length;
  };
  bool Multi() const { return (Style() & ES_MULTILINE) != 0; }
  bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
  size_t SelStart() const { return std::min(anchor_, caret_); }
  size_t SelEnd() const { return std::max(anchor_, caret_); }
  size_t Next(size_t pos) const;
  size_t Prev(size_t pos) const;
  std::vector<Line> Lines() const;
  size_t LineOf(size_t pos) const;
  // Replaces the selection; `typed` applies the user's limits and rules. FALSE when refused.
  bool Replace(const std::string& text, bool typed);
  void Changed();
  void MoveCaret(size_t pos, bool extend);
  void OnChar(unsigned char c);
  void OnKey(UINT vk);
  void Copy() const;
  void Paste();
  void SetText(const char* text);
  size_t PosFromPoint(POINT p) const;
  int XOf(size_t lineStart, size_t pos) const;
  // How wide `shown` is drawn from a line's start: a multi-line edit moves a tab to the next
  // stop, every eight average characters, as its text is laid out.
  int Extent(HDC dc, const std::string& shown) const;
  // Draws the characters from..to of the line that starts at lineStart, tabs as gaps.
  void DrawRun(HDC dc, int lineLeft, int y, size_t lineStart, size_t from, size_t to) const;
  std::string Shown(size_t start, size_t length) const;
  int LineHeight() const;
  int LineLeft(const Line& line) const;
  void ScrollToCaret();
  void Paint();
  LRESULT EditMessage(UINT msg, WPARAM wParam, LPARAM lParam);

  std::string text_;
  std::string undo_;
  size_t anchor_ = 0, caret_ = 0;
  size_t limit_;
  bool modified_ = false;
  bool focused_ = false;
  bool selecting_ = false;
  unsigned char pendingLead_ = 0;
  int scrollX_ = 0;
  size_t topLine_ = 0;
};

}  // namespace platform::controls
