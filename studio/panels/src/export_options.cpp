// What every export option panel shares: the size estimate and its picture, toggles and
// radios set from code, and the captions they draw.
#include <cstdlib>
#include <cstring>

#include "panels/ad_export.h"
#include "shell/shell_globals.h"

// A null text counts as empty, and the terminator is added because strncpy leaves it out when the
// text fills the buffer. The redraw switches the picture on even if the estimate is hidden;
// AfterChildPaint then leaves the text out.
int CExportOptions::SetEstimateText(const char* text) {
  std::strncpy(estimateText_, text ? text : "", sizeof estimateText_ - 1);
  estimateText_[sizeof estimateText_ - 1] = '\0';
  Redraw(estimateRow_);
  return 1;
}

int CExportOptions::ShowEstimate(int show) {
  // Stored before the picture changes, as AfterChildPaint reads it.
  estimateShown_ = show;
  PictureChild(Id(estimateRow_), show);
  return 1;
}

bool CExportOptions::IsOn(int row) {
  int on = 0;
  GetChildButtonState(Id(row), &on);
  return on != 0;
}

void CExportOptions::SetOn(int row, int on) { SetChildButtonState(Id(row), on); }

void CExportOptions::Redraw(int row) {
  PictureChild(Id(row), 0);
  PictureChild(Id(row), 1);
}

// The state is set first, because the click handlers read it back with IsOn.
void CExportOptions::ClickRow(int row, int on) {
  SetOn(row, on);
  ChildClick(Id(row), RowName(row));
}

void CExportOptions::DrawCaption(HDC dc, int x, int y, const char* text, COLORREF colour) {
  HGDIOBJ previous = SelectObject(dc, g_hUiFont);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  TextOut(dc, x, y, text, static_cast<int>(std::strlen(text)));
  // The DC is the caller's, so its font is put back.
  SelectObject(dc, previous);
}

int CExportOptions::AfterChildPaint(int index, const char*, HDC dc) {
  if (index == Id(estimateRow_) && estimateShown_) DrawCaption(dc, 3, 0, estimateText_, kCaptionColour);
  return 1;
}

void CExportOptions::CommitRangeBoxes(int startCommand, int endCommand) {
  // Export and Estimate read up to six characters of a box.
  constexpr int kCommitChars = 6;
  const int commands[2] = {startCommand, endCommand};
  for (size_t slot = 0; slot < 2 && slot < edits_.size(); ++slot) {
    char text[kCommitChars + 1] = {};
    // The copy is cut to six characters: 1234567 is read as 123456. Text without a leading number
    // gives 0, which then goes through the clamp.
    GetWindowText(edits_[slot], text, sizeof text);
    int value = std::atoi(text);
    ClampEditValue(&value, &ranges_[slot], edits_[slot]);
    SendParameter(commands[slot], ranges_[slot].value);
  }
}

bool CExportOptions::HandleList(CDropList& list, UINT msg, WPARAM wParam, LPARAM lParam, unsigned long* result) {
  if (!list.Handle(msg, wParam, lParam, result)) return false;
  const int key = LOWORD(wParam);
  // The low word of wParam is a key only in WM_VKEYTOITEM. Enter and Escape answer 0 instead of
  // Key's -2.
  if (msg == WM_VKEYTOITEM && (key == VK_RETURN || key == VK_ESCAPE)) *result = 0;
  return true;
}
