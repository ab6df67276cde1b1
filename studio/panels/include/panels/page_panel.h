// CPagePanel: the base of every step panel. A panel is a content window over one skin; a static
// child table maps its children to command indices, and its numeric edits with their spin
// arrows, tooltips and control colours are set up and handled here once for every panel.
#pragma once

#include <vector>

#include "panels/number_edit.h"
#include "panels/panel_colours.h"
#include "panels/ranged_value.h"
#include "skinframe/content.h"

// One row of a panel's child table; command index = the row's position.
struct ChildEntry {
  const char* name;
  int commandIndex;
  int childId;  // filled by SetData; -1 when the skin has no such child
};

// One numeric edit of a panel: the "#" row it lies over, its arrows (-1: none) and the id of
// the EditBoxCommand it sends.
struct NumberEditSpec {
  int placeRow;
  int upRow;
  int downRow;
  int commandId;
  BOOL signedValues;
  int maxChars;
  int parameterId;  // the ParameterCommand that reports it; 0: the panel's own handler
  int sliderRow;    // paired slider, -1 none
};

struct ToolTipEntry {
  int row;
  int textId;
};

// Arrow click variants of some panels.
enum SpinClickRule : unsigned {
  kSpinPlain = 0,
  kSpinReadsText = 1,     // the edit's current text becomes the value before the step
  kSpinStopsAtBound = 2,  // nothing at all when the value already sits at the bound
};

// Spin auto-repeat: window timer 1 of the panel at this interval.
constexpr UINT kSpinTimerId = 1;
constexpr UINT kSpinInterval = 100;

class CPagePanel : public CContent {
 public:
  CPagePanel();
  ~CPagePanel() override;

  virtual HWND CreatePanel(HWND parent, int x, int y, const char* folder, const char* skin);
  // The one-time set-up after the window exists.
  virtual int SetData();
  int ChildIndex(int childId) const;
  // Stores a ranged value by ParameterId (edit and slider follow); ids not owned are ignored.
  virtual int SetParameter(int id, int value, int max, int min, int step);

  unsigned long BeforeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
  int Click() override;
  int ChildClick(int index, const char* name) override;
  int ChildMouseDown(int index, const char* name, short button, short x, short y) override;
  int ChildMouseUp(int index, const char* name, short button, short x, short y) override;

  HWND owner() const { return owner_; }
  // The child id of table row `row`; -1 outside the table.
  int Id(int row) const;
  const char* RowName(int row) const;
  HWND Edit(int slot) const { return edits_[static_cast<size_t>(slot)]; }
  const RangedValue& Range(int slot) const { return ranges_[static_cast<size_t>(slot)]; }
  int spinCode() const { return spinCode_; }
  int tickCount() const { return tickCount_; }
  int repeating() const { return repeating_; }

 protected:
  // Each class describes itself once, in its constructor.
  void Describe(ChildEntry* table, int rows, const NumberEditSpec* edits = nullptr, int editCount = 0);
  // Set-up steps.
  void BindChildTable(const char* warning = nullptr);
  void CreateNumberEdits();
  void SetToolTipTexts(const ToolTipEntry* tips, int count, int bufferSize = 128);
  // Lays `sub` over the placeholder row; the sub-panel reports to this panel's parent.
  HWND HostSubPanel(CPagePanel* sub, int placeRow, const char* folder, const char* skin);

  // The panel's own clicks (after the drop-downs closed and arrows were handled).
  virtual int OnCommand(int commandIndex);
  // A committed edit value; returns the value the box shows.
  virtual int OnEditCommand(int slot, int typed);
  // Reports an edit's value after an arrow step: its ParameterCommand, else an EditBoxCommand
  // with the value to the panel itself.
  virtual void ReportEditValue(int slot);
  void SendParameter(int parameterId, int value) const;
  // Reads the box (5 characters), clamps into the range, stores and shows it; the value.
  int CommitEdit(int slot);
  void MoveSlider(int slot);
  int EditSlotOfCommand(int commandId) const;

  // Spin arrows: which edit and direction a row steps; -1 when it is no arrow.
  int ArrowSlot(int commandIndex, int* direction) const;
  void SpinClick(int slot, int direction);
  void SpinPress(int slot, int direction);
  void SpinTick();
  void SpinRelease();

  unsigned spinRule_ = kSpinPlain;
  // Timer ticks a held arrow waits before its first step.
  int spinSkipTicks_ = 2;
  ListColours listColours_ = ListColours::None;
  HWND owner_ = nullptr;
  HWND panelWindow_ = nullptr;
  HINSTANCE instance_ = nullptr;
  HBRUSH brush_ = nullptr;
  bool subPanel_ = false;
  std::vector<HWND> edits_;
  std::vector<RangedValue> ranges_;

 private:
  unsigned long ControlColour(UINT msg, HDC dc);

  ChildEntry* table_ = nullptr;
  int rows_ = 0;
  const NumberEditSpec* editSpecs_ = nullptr;
  int spinCode_ = 0;
  int tickCount_ = 0;
  int repeating_ = 0;
};

// The Click of most panels: closes every pop-up list and picker of the main window. Returns 1.
int DefaultPanelClick();
