// What every Operation panel shares: its set-up, its clicks by table, the Advance toggle and
// the item buttons.
#include "panels/operation_panel.h"

#include <cstring>

#include "panels/page_objects.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

// Panels are driven by two parallel arrays, child names and actions, which the constructor stores
// and SetData binds to the skin's children. OnCommand looks up the action of a clicked row and
// either sends its command to the owner or calls a virtual-style hook such as OnRow or
// OnAdvanceRow. COpAdvancePanel adds an open flag for its page, which can be set from outside
// without sending anything.
COpPanelBase::COpPanelBase(ChildEntry* table, const OpRow* actions, int rows, int columns, const ToolTipEntry* tips,
                           int tipCount)
    : actions_(actions), rows_(rows), columns_(columns), tips_(tips), tipCount_(tipCount) {
  Describe(table, rows);
}

int COpPanelBase::SetData() {
  SetColumn(columns_);
  // Must precede the tooltips, which find their children by the ids bound here.
  BindChildTable();
  SetToolTipTexts(tips_, tipCount_);
  return 1;
}

int COpPanelBase::RowOf(const char* name) const {
  for (int row = 0; row < rows_; ++row)
    if (std::strcmp(RowName(row), name) == 0) return row;
  return -1;
}

int COpPanelBase::OnCommand(int row) {
  // Also catches the -1 that ChildIndex gives for a child outside the table.
  if (row < 0 || row >= rows_) return 1;
  const OpRow& action = actions_[row];
  switch (action.action) {
    case OpAction::Send: SendParameter(action.command, 0); break;
    case OpAction::Notify: OnCommandNotify(action.command); break;
    case OpAction::Toggle: {
      // Reports the state the button already has and does not flip it.
      int on = 0;
      GetChildButtonState(Id(row), &on);
      SendParameter(action.command, on ? 1 : 0);
      break;
    }
    case OpAction::Advance: OnAdvanceRow(row); break;
    case OpAction::Own: OnRow(row); break;
    case OpAction::None: break;
  }
  return 1;
}

// A notify send to a window of this thread is handled at once, as a plain send is; the
// owner (the main window) always lives on the UI thread with the panels.
void COpPanelBase::OnCommandNotify(int command) { SendParameter(command, 0); }

// Face and enabled state change together: -1 is the face of a usable button, 1 that of a disabled
// one.
void COpPanelBase::Arm(int row, int on) {
  SetChildFace(Id(row), on ? -1 : 1);
  EnableChild(Id(row), on ? 1 : 0);
}

COpAdvancePanel::COpAdvancePanel(ChildEntry* table, const OpRow* actions, int rows, const ToolTipEntry* tips,
                                 int tipCount, int page)
    : COpPanelBase(table, actions, rows, 255, tips, tipCount), page_(page) {}

int COpAdvancePanel::SetData() {
  COpPanelBase::SetData();
  ShowAdvanceState(g_pMainFrame ? g_pMainFrame->advanceOpen[page_] : 0);
  return 1;
}

// Updates only the flag and the button face. Sending is left to OnAdvanceRow, so the owner can set
// the state without getting a command back.
void COpAdvancePanel::ShowAdvanceState(int open) {
  advanceOpen = open ? 1 : 0;
  SetChildFace(Id(RowOf("PopAdv")), advanceOpen ? 1 : -1);
}

void COpAdvancePanel::OnAdvanceRow(int row) {
  ShowAdvanceState(!advanceOpen);
  SendParameter(CommandOf(row), advanceOpen);
}

int EnableItemButtonsOf(COpPanelBase& panel, const ItemButtons& buttons, int enable, int which) {
  auto set = [&panel](int row, int on) {
    // A negative row stands for a button this panel does not have.
    if (row < 0) return;
    panel.SetChildFace(panel.Id(row), on ? -1 : 1);
    panel.EnableChild(panel.Id(row), on ? 1 : 0);
  };
  switch (which) {
    case 1: set(buttons.collect, enable); break;
    case 2: set(buttons.select, enable), set(buttons.remove, enable); break;
    case 3: set(buttons.remove, enable); break;
    // Remove is switched off here whatever enable says.
    case 4: set(buttons.select, enable), set(buttons.remove, 0); break;
    default: break;
  }
  return 1;
}

void SetOperationAdvance(int page, int open) {
  // The index is the page number each panel passes to its constructor, so the two must agree; slot
  // 0 is unused.
  COpAdvancePanel* const panels[9] = {nullptr,     g_pOpProject,   g_pOpObject,     g_pOpText, g_pOpMaterial,
                                      g_pOpEffect, g_pOpAnimation, g_pOpBackground, g_pOpLight};
  if (page >= 1 && page <= 8 && panels[page]) panels[page]->ShowAdvanceState(open);
}
