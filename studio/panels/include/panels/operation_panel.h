// The Operation panels, one strip of buttons per step: each row of a panel's table is one
// child of its skin with the command its click sends to the main window.
#pragma once

#include "panels/page_panel.h"

// What a click on a row does.
enum class OpAction {
  None,        // a "#" face child: nothing
  Send,        // the row's command with 0
  Notify,      // the row's command with 0, sent with SendNotifyMessage
  Toggle,      // the row's command with the toggle's state after the click
  Advance,     // "PopAdv": flip the Advance state, show it, send the command with it
  Own,         // the panel's own handling (OnRow)
};

struct OpRow {
  const char* name;
  int command;
  OpAction action;
  int tooltip;  // resource text, 0 for none
};

// The rows' child ids, filled by SetData (-1 for a child the skin lacks).
constexpr int kMaxOpRows = 8;

class COpPanelBase : public CPagePanel {
 public:
  HWND CreatePanel(HWND parent, int x, int y, const char* folder, const char* skin) override;
  int ChildIndex(int childId) const;
  int ChildClick(int index, const char* name) override;
  // The child id of row `row`, -1 when missing.
  int RowId(int row) const { return row >= 0 && row < rowCount ? ids[row] : -1; }
  int RowByName(const char* name) const;

  HWND owner = nullptr;

 protected:
  COpPanelBase(const OpRow* rows, int count, int columns, bool closesDropDowns);
  virtual void SetData();
  virtual void OnRow(int row) { (void)row; }
  virtual void OnAdvanceRow(int row) { (void)row; }
  int CommandOf(int row) const { return row >= 0 && row < rowCount ? rows[row].command : 0; }
  void Send(int command, LPARAM value) const;
  // Face -1 and enabled when on, face 1 and disabled when off.
  void Arm(int row, int on);

 private:
  const OpRow* rows;
  int rowCount;
  int columns;
  bool closesDropDowns;
  int ids[kMaxOpRows];
};

// The panels of steps 1 to 8 that open and close their step's Advance panel.
class COpAdvancePanel : public COpPanelBase {
 public:
  int advanceOpen = 0;
  // Mirrors `open` on the flag and the "PopAdv" face (1 open, -1 closed).
  void ShowAdvanceState(int open);

 protected:
  COpAdvancePanel(const OpRow* rows, int count, int page);
  void SetData() override;
  void OnAdvanceRow(int row) override;

 private:
  int page;
};

// The item buttons of a step: which child "Collect", "Select" and "Remove" are (null for none).
struct ItemButtons {
  const char* collect;
  const char* select;
  const char* remove;
};
int EnableItemButtonsOf(COpPanelBase& panel, const ItemButtons& buttons, int enable, int which);
