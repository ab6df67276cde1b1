// The project and scene option panels.
#include "panels/ad_export.h"

namespace {

ChildEntry g_projectTable[CExportProject::kRows] = {
    {"Export", 0, -1}, {"Estimate", 1, -1}, {"#FSize", 2, -1}, {"%resouce", 3, -1}};
ChildEntry g_sceneTable[] = {{"Export", 0, -1}};

constexpr int kProjectEstimate = 0x1000057c;
constexpr int kProjectExport = 0x1000057d;
constexpr int kWithResources = 0x1000057e;
constexpr int kSceneExport = 0x1000057f;

}  // namespace

CExportProject::CExportProject() : CExportOptions(kFSize) { Describe(g_projectTable, kRows); }

int CExportProject::SetData() {
  BindChildTable();
  CreateCustomImage(Id(kFSize));
  // Cleared before SetEstimateText, whose redraw would otherwise draw the "0".
  estimateShown_ = 0;
  SetEstimateText("0");
  const ToolTipEntry tips[] = {{kExport, 5150}};
  SetToolTipTexts(tips, 1);
  return 1;
}

int CExportProject::OnCommand(int row) {
  if (row == kExport) {
    SendParameter(kProjectExport, 0);
  } else if (row == kEstimate) {
    // Shown first, so a figure set while the command is handled is drawn at once.
    ShowEstimate(1);
    SendParameter(kProjectEstimate, 0);
  } else if (row == kResources) {
    // The estimate on show was made for the other setting, so it is hidden.
    ShowEstimate(0);
    SendParameter(kWithResources, IsOn(kResources));
  }
  return 1;
}

int CExportProject::ResetOptions() {
  // Clicked, not set, so the main window learns of it; when already off, nothing is sent.
  if (IsOn(kResources)) ClickRow(kResources, 0);
  ShowEstimate(0);
  return 1;
}

// The table has one row, so Export is row 0 in the tooltip and in OnCommand.
CExportScene::CExportScene() { Describe(g_sceneTable, 1); }

int CExportScene::SetData() {
  BindChildTable();
  const ToolTipEntry tips[] = {{0, 5151}};
  SetToolTipTexts(tips, 1);
  return 1;
}

int CExportScene::OnCommand(int row) {
  if (row == 0) SendParameter(kSceneExport, 0);
  return 1;
}
