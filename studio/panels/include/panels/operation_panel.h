// The Operation panels, one strip of buttons per step: each row of a panel's child table is a
// child of its skin, and beside the table stands what a click on the row sends.
#pragma once

#include "panels/page_panel.h"

enum class OpAction {
  None,     // a "#" face child: nothing
  Send,     // the row's command with 0
  Notify,   // the row's command with 0, sent as a notification
  Toggle,   // the row's command with the toggle's state after the click
  Advance,  // "PopAdv": flip the Advance state, show it, send the command with it
  Own,      // the panel's own handling (OnRow)
};

struct OpRow {
  int command;
  OpAction action;
};

class COpPanelBase : public CPagePanel {
 public:
  // Operation panels keep the content window's own bare-face click.
  int Click() override { return CContent::Click(); }
  // The row of a child name, -1 when no row has it.
  int RowOf(const char* name) const;

 protected:
  COpPanelBase(ChildEntry* table, const OpRow* actions, int rows, int columns, const ToolTipEntry* tips,
               int tipCount);
  int SetData() override;
  int OnCommand(int row) override;
  virtual void OnRow(int row) { (void)row; }
  virtual void OnAdvanceRow(int row) { (void)row; }
  int CommandOf(int row) const { return row >= 0 && row < rows_ ? actions_[row].command : 0; }
  void OnCommandNotify(int command);
  // Face -1 and enabled when on, face 1 and disabled when off.
  void Arm(int row, int on);

 private:
  const OpRow* actions_;
  int rows_;
  int columns_;
  const ToolTipEntry* tips_;
  int tipCount_;
};

// The panels of steps 1 to 8, which open and close their step's Advance panel.
class COpAdvancePanel : public COpPanelBase {
 public:
  int advanceOpen = 0;
  // Mirrors `open` on the flag and the "PopAdv" face (1 open, -1 closed).
  void ShowAdvanceState(int open);

 protected:
  COpAdvancePanel(ChildEntry* table, const OpRow* actions, int rows, const ToolTipEntry* tips, int tipCount,
                  int page);
  int SetData() override;
  void OnAdvanceRow(int row) override;

 private:
  int page_;
};

// Which rows a step's item buttons are (-1 for none).
struct ItemButtons {
  int collect;
  int select;
  int remove;
};
// which 1: collect; 2: select and remove; 3: remove; 4: select, and remove greyed; else nothing.
int EnableItemButtonsOf(COpPanelBase& panel, const ItemButtons& buttons, int enable, int which);
