// The GIF option panel's clicks. Transparency and optimise exclude each other: switching one
// on switches the other off through its own click, so both commands reach the main window.
#include <cstring>

#include "panels/ad_export.h"

namespace {

// The kFirst commands are bases for a group of three: the third kind sends 0x10000552, just below
// kOptimCommand, and the third range 0x1000055a.
enum : int {
  kTransImageCommand = 0x1000054f,
  kFirstKindCommand = 0x10000550,
  kOptimCommand = 0x10000553,
  kEstimateCommand = 0x10000554,
  kPreviewCommand = 0x10000555,
  kExportCommand = 0x10000556,
  kFirstRangeCommand = 0x10000558,
  kStartCommand = 0x1000055b,
  kEndCommand = 0x1000055c,
  kPickCommand = 0x1000055d,
  kTransparencyCommand = 0x10000579,
  kLoopCommand = 0x1000057b,
};

}  // namespace

// Not done by clicking kTTog, because ClickTTog would put the kind back to kTrans1 while ClickKind
// is choosing another.
void CExportGif::TurnTransparencyOn() {
  if (IsOn(kTTog)) return;
  SetOn(kTTog, 1);
  SendParameter(kTransparencyCommand, 1);
  SetChildFace(Id(kPreview), -1);
  EnableChild(Id(kPreview), 1);
}

void CExportGif::CommitTypedRange() {
  if (IsOn(kRange3)) CommitRangeBoxes(kStartCommand, kEndCommand);
}

// Clicking optimise off runs ClickOptim, which sets exclusiveOption to 0, so 1 is stored only
// afterwards. Picked colours belong to the second kind and are cleared for the others.
void CExportGif::ClickKind(int row) {
  ShowEstimate(0);
  if (exclusiveOption == 2) ClickRow(kOptim, 0);
  exclusiveOption = 1;
  TurnTransparencyOn();
  ShowThumbnail(row == kTrans3);
  if (row != kTrans2) ClearPalette();
  SendParameter(kFirstKindCommand + (row - kTrans1), 1);
}

void CExportGif::ClickOptim() {
  ShowEstimate(0);
  int on = IsOn(kOptim);
  // The nested ClickTTog finds transparency off and clicks nothing back, so the two cannot call
  // each other without end. It leaves exclusiveOption at 0, and the next line sets it to 2.
  if (on && exclusiveOption == 1) ClickRow(kTTog, 0);
  exclusiveOption = on ? 2 : 0;
  SendParameter(kOptimCommand, on);
}

void CExportGif::ClickTTog() {
  ShowEstimate(0);
  if (IsOn(kTTog)) {
    if (exclusiveOption == 2) ClickRow(kOptim, 0);
    exclusiveOption = 1;
    SetOn(kTrans1, 1);
    // While transparency is on, the colour count is shown as 256 and its face is disabled.
    EnableChild(Id(kColor), 0);
    std::strcpy(colourText_, "256");
    Redraw(kColor);
    SetChildFace(Id(kPreview), -1);
    EnableChild(Id(kPreview), 1);
    SendParameter(kTransparencyCommand, 1);
    return;
  }
  exclusiveOption = 0;
  for (int row : {kTrans1, kTrans2, kTrans3, kPick1, kPick2, kPick3}) SetOn(row, 0);
  ShowThumbnail(0);
  EnableChild(Id(kColor), 1);
  SetOn(kPreview, 0);
  SetChildFace(Id(kPreview), 1);
  EnableChild(Id(kPreview), 0);
  SendParameter(kTransparencyCommand, 0);
}

void CExportGif::ClickPick(int row) {
  ShowEstimate(0);
  if (!IsOn(kTTog)) {
    ClickRow(kTTog, 1);
    SetChildFace(Id(kPreview), -1);
    EnableChild(Id(kPreview), 1);
  }
  // Switching transparency on selects kTrans1, so the second kind is clicked after it;
  // ClickKind(kTrans2) leaves the pick as it is.
  if (!IsOn(kTrans2)) ClickRow(kTrans2, 1);
  SendParameter(kPickCommand, row - kPick1 + 1);
}

int CExportGif::OnCommand(int row) {
  // A click on any other row closes an open list.
  if (row != kColor && row != kColorOpen) CloseDropList();
  switch (row) {
    case kPreview: SendParameter(kPreviewCommand, IsOn(kPreview)); break;
    case kExport:
      // The boxes are read before the command, so the main window has their values first.
      CommitTypedRange();
      SendParameter(kExportCommand, 0);
      break;
    case kEstimate:
      CommitTypedRange();
      ShowEstimate(1);
      SendParameter(kEstimateCommand, 0);
      break;
    case kColor:
    case kColorOpen:
      list_.Open();
      SetFocus(list_.list());
      break;
    case kTrans1:
    case kTrans2:
    case kTrans3: ClickKind(row); break;
    case kTranPick:
      if (!IsOn(kTrans3)) ClickRow(kTrans3, 1);
      SendParameter(kTransImageCommand, 0);
      break;
    case kOptim: ClickOptim(); break;
    case kRange1:
    case kRange2:
      ShowEstimate(0);
      EnableRange(0);
      SendParameter(kFirstRangeCommand + (row - kRange1), 0);
      break;
    case kRange3:
      ShowEstimate(0);
      EnableRange(1);
      // Arrow steps were not sent, so the bounds go out now, before the range choice.
      SendParameter(kStartCommand, ranges_[0].value);
      SendParameter(kEndCommand, ranges_[1].value);
      SendParameter(kFirstRangeCommand + 2, 0);
      break;
    case kPick1:
    case kPick2:
    case kPick3: ClickPick(row); break;
    case kTTog: ClickTTog(); break;
    case kLoop:
      ShowEstimate(0);
      SendParameter(kLoopCommand, IsOn(kLoop));
      break;
    default: break;
  }
  return 1;
}

// An arrow step stays in the panel: the range reaches the main window when it is typed or
// when Export, Estimate or the typed-range radio commits it.
void CExportGif::ReportEditValue(int) { ShowEstimate(0); }
