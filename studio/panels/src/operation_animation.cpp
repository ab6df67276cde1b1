// The animation step's Operation panel: the thumbnail preview toggle and the make, apply and
// clear buttons.
#include "panels/operation_panels.h"

namespace {

// Each button is tied by its row to a command, and only make and clear need code of their own,
// because they also change whether make can be pressed.
enum Row { kPreview, kMake, kApply, kClear, kAdvance };

ChildEntry g_table[] = {{"%PviewT", 0, -1}, {"NAni", 1, -1}, {"AAni", 2, -1}, {"CAni", 3, -1}, {"PopAdv", 4, -1}};
const OpRow kRows[] = {{0x100004ea, OpAction::Toggle}, {0x100004eb, OpAction::Own}, {0x100004ec, OpAction::Notify},
                       {0x100004ed, OpAction::Own}, {0x10000407, OpAction::Advance}};
const ToolTipEntry kTips[] = {{kApply, 5117}, {kMake, 5118}, {kClear, 5119}, {kPreview, 5120}};

}  // namespace

COpAnimation::COpAnimation() : COpAdvancePanel(g_table, kRows, 5, kTips, 4, 6) {}

// Make is disabled before its command goes out, so it cannot be pressed again while the owner
// works. Clear enables it only after the owner has handled the command.
void COpAnimation::OnRow(int row) {
  if (row == kMake) Arm(kMake, 0);
  OnCommandNotify(CommandOf(row));
  if (row == kClear) Arm(kMake, 1);
}

int COpAnimation::EnableAnimButtons(int nAni, int cAni) {
  Arm(kMake, nAni);
  Arm(kClear, cAni);
  return 1;
}

int COpAnimation::SetPreview(int on) {
  SetChildButtonState(Id(kPreview), on ? 1 : 0);
  ChildClick(Id(kPreview), "");
  return 1;
}
