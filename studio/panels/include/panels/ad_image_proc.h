// The image-processing step's Advance panel: CAdImageProc hosts three sub-panels and shows one
// at a time: colour correction of two colour columns (CImageProcColor, 1), glow
// (CImageProcGlow, 3) and drop shadow (CImageProcShadow, 4). Every value row is an edit, a
// minus and a plus button (one step per click, no auto-repeat) and a scroll bar.
#pragma once

#include <vector>

#include "panels/page_panel.h"

// One value row of a sub-panel, by child table rows.
struct ValueRow {
  int editRow;
  int minusRow;
  int plusRow;
  int scrollRow;
  int editCommand;  // the edit's EditBoxCommand id
  BOOL signedValues;
  int setterId;     // the ParameterId the page sync sets it by
  int command;      // the ParameterCommand it sends
};

class CImageProcPanel : public CPagePanel {
 public:
  int SetParameter(int id, int value, int max, int min, int step) override;
  unsigned long BeforeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

 protected:
  void DescribeRows(ChildEntry* table, int rows, const ValueRow* values, int count);
  int OnCommand(int commandIndex) override;
  // Clicks of the rows that are no value row.
  virtual void OnOtherCommand(int commandIndex) = 0;
  // Sets the slot's range and shows its value in the edit and on its scroll bar.
  void StartRange(int slot, const RangedValue& range, int scrollMin, int scrollMax);
  const ValueRow* values_ = nullptr;
  bool answersStatic_ = true;

 private:
  void StepRow(int slot, int delta, bool fromScroll);
  std::vector<NumberEditSpec> editRows_;
};

class CImageProcColor : public CImageProcPanel {
 public:
  static constexpr int kRows = 34;
  CImageProcColor();
  int SetData() override;

 protected:
  void OnOtherCommand(int commandIndex) override;
};

// Glow and drop shadow: an on toggle, a colour swatch with its button and value rows that
// are usable only while the effect is on.
class CImageProcEffect : public CImageProcPanel {
 public:
  struct Layout {
    int colourRow;
    int colourButtonRow;
    int resetCommand;
    int onCommand;
    int colourCommand;
    int columns;
  };
  static constexpr int kResetRow = 0;
  static constexpr int kOnRow = 1;

  int SetData() override;
  int SetColor(COLORREF colour);
  int SetOn(BOOL on);
  int EnableControls(BOOL enable);
  int AfterChildPaint(int index, const char* name, HDC hdc) override;
  COLORREF colour() const { return colour_; }

 protected:
  CImageProcEffect(const Layout& layout, ChildEntry* table, int rows, const ValueRow* values, int count);
  void OnOtherCommand(int commandIndex) override;
  // After a new colour was shown.
  virtual void AfterColourChosen() {}
  // Set-up ranges of the scroll bars.
  virtual void StartScrollRanges() = 0;

 private:
  bool IsOn();
  Layout layout_;
  int valueCount_;
  COLORREF colour_ = 0x00640000;
};

class CImageProcGlow : public CImageProcEffect {
 public:
  static constexpr int kRows = 12;
  CImageProcGlow();

 protected:
  void StartScrollRanges() override;
};

class CImageProcShadow : public CImageProcEffect {
 public:
  static constexpr int kRows = 20;
  CImageProcShadow();

 protected:
  void StartScrollRanges() override;
  void AfterColourChosen() override;
};

class CAdImageProc : public CPagePanel {
 public:
  CAdImageProc();
  ~CAdImageProc() override;
  HWND CreatePanel(HWND parent, int x, int y, const char* folder, const char* skin) override;
  int SetData() override;
  int ShowSubPanel(int which);
  int SetParameter(int id, int value, int max, int min, int step) override;
  int SetEffectColor(int reserved, COLORREF colour, int which);
  int SetEffectOn(int id, int reserved, BOOL on);

  int current() const { return current_; }
  CImageProcColor* colour() { return colour_; }
  CImageProcGlow* glow() { return glow_; }
  CImageProcShadow* shadow() { return shadow_; }
  // The sub-panel of number 1, 3 or 4; null for others.
  CImageProcPanel* SubPanel(int which);

 private:
  int current_ = 1;
  CImageProcColor* colour_;
  CImageProcGlow* glow_;
  CImageProcShadow* shadow_;
  char folder_[260] = "CntData";
};
