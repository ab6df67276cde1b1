// The image-processing and export steps' Operation panels: a ring of tabs choosing the
// step's sub-panel, and the step's name drawn into "#PageName".
#include <cstring>

#include "panels/operation_panels.h"
#include "panels/page_objects.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

namespace {


// Both panels share COpNamedPanel, which binds the children, loads the step's name, presses the
// first tab and paints the name. A tab click arrives at OnRow by its table row; OnRow records the
// choice and sends it to the owner. The recorded values start at 1 to agree with the first tab
// being shown pressed.
enum ImageRow { kColourTab, kGlowTab, kShadowTab, kImageName };
ChildEntry g_imageTable[] = {{"@1BCHS", 0, -1}, {"@1glow", 1, -1}, {"@1shadow", 2, -1}, {"#PageName", 3, -1}};
constexpr int kImageTabCommand = 0x10000536;
const OpRow kImageRows[] = {{kImageTabCommand, OpAction::Own}, {kImageTabCommand, OpAction::Own},
                            {kImageTabCommand, OpAction::Own}, {0, OpAction::None}};
const ToolTipEntry kImageTips[] = {{kColourTab, 5143}, {kGlowTab, 5145}, {kShadowTab, 5146}};
// The sub-panel each tab shows (2 is not used).
const int kImageTabs[3] = {1, 3, 4};

ChildEntry g_exportTable[] = {{"@1GIF", 0, -1}, {"@1BMP", 1, -1}, {"@1JPG", 2, -1},
                              {"@1prj", 3, -1}, {"@1scx", 4, -1}, {"#PageName", 5, -1}};
constexpr int kFormatCommand = 0x1000054e;
constexpr int kWholeRange = 0x10000558;
constexpr int kCurrentFrame = 0x10000559;
const OpRow kExportRows[] = {{kFormatCommand, OpAction::Own}, {kFormatCommand, OpAction::Own},
                             {kFormatCommand, OpAction::Own}, {kFormatCommand, OpAction::Own},
                             {kFormatCommand, OpAction::Own}, {0, OpAction::None}};
const ToolTipEntry kExportTips[] = {{0, 5147}, {1, 5148}, {2, 5149}, {3, 5150}, {4, 5151}};

// After the format: the frame-range command that follows (0 none) with its value, and
// whether the export options go back to their start.
struct Format {
  int range;
  int rangeValue;
  bool resetOptions;
};
// Indexed by row. Row 0 sends format 1, then kWholeRange with 0, and resets the options; row 4
// sends format 5 and nothing else.
const Format kFormats[5] = {
    {kWholeRange, 0, true}, {kCurrentFrame, 1, true}, {kCurrentFrame, 1, true}, {0, 0, true}, {0, 0, false},
};

}  // namespace

COpNamedPanel::COpNamedPanel(ChildEntry* table, const OpRow* actions, int rows, const ToolTipEntry* tips,
                             int tipCount, int nameText)
    : COpPanelBase(table, actions, rows, 0, tips, tipCount), nameText_(nameText) {}

int COpNamedPanel::SetData() {
  // Must come first, because Id() gives usable child ids only after the table is bound.
  COpPanelBase::SetData();
  CreateCustomImage(Id(RowOf("#PageName")));
  LoadResString(nameText_, pageName, sizeof pageName);
  SetChildButtonState(Id(0), 1);
  return 1;
}

int COpNamedPanel::AfterChildPaint(int index, const char*, HDC dc) {
  // RowOf and Id both give -1 for a missing child, so a negative index has to be rejected before
  // the comparison.
  if (index < 0 || index != Id(RowOf("#PageName"))) return 1;
  HGDIOBJ previous = SelectObject(dc, g_hUiFont);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kCaptionColour);
  TextOut(dc, 3, 0, pageName, static_cast<int>(std::strlen(pageName)));
  SelectObject(dc, previous);
  return 1;
}

COpImageProc::COpImageProc() : COpNamedPanel(g_imageTable, kImageRows, 4, kImageTips, 3, 5368) {}

int COpImageProc::SetData() {
  COpNamedPanel::SetData();
  currentTab = 1;
  return 1;
}

// Translates the child id into its row and runs the table action. A child outside the table
// becomes -1, which OnCommand ignores.
int COpImageProc::ChildClick(int index, const char*) {
  if (index >= 0) OnCommand(ChildIndex(index));
  return 1;
}

void COpImageProc::OnRow(int row) {
  // The row can only be 0 to 2 here, since the name row's action is None. Row 1 selects sub-panel
  // 3.
  currentTab = kImageTabs[row];
  SendParameter(CommandOf(row), currentTab);
}

// Replays the click of the tab whose sub-panel is current, so the owner gets the command again:
// currentTab 4 clicks row 2.
int COpImageProc::ReselectTab() {
  for (int row = kColourTab; row <= kShadowTab; ++row)
    if (kImageTabs[row] == currentTab) ChildClick(Id(row), "");
  return currentTab;
}

COpExport::COpExport() : COpNamedPanel(g_exportTable, kExportRows, 6, kExportTips, 5, 5367) {}

int COpExport::SetData() {
  COpNamedPanel::SetData();
  selectedFormat = 1;
  return 1;
}

void COpExport::OnRow(int row) {
  // Formats count from 1 and rows from 0.
  selectedFormat = row + 1;
  SendParameter(kFormatCommand, selectedFormat);
  const Format& format = kFormats[row];
  if (format.range) SendParameter(format.range, format.rangeValue);
  // The format and range commands go out before the options are reset.
  if (format.resetOptions && g_pAdExport) g_pAdExport->ResetOptions();
}
