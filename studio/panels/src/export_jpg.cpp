// The JPG option panel: the quality list, progressive, a frame range, Export and the estimate.
#include "panels/ad_export.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

#include <cstring>

namespace {

ChildEntry g_jpgTable[CExportJpg::kRows] = {
    {"#quality", 0, -1}, {"quality1", 1, -1},  {"%progress", 2, -1}, {"Export", 3, -1},
    {"Estimate", 4, -1}, {"#size", 5, -1},     {"@1trans1", 6, -1},  {"@1trans2", 7, -1},
    {"@1trans3", 8, -1}, {"#range3a", 9, -1},  {"range3a1", 10, -1}, {"range3a2", 11, -1},
    {"#range3b", 12, -1}, {"range3b1", 13, -1}, {"range3b2", 14, -1},
};

const RangeLayout kJpgLayout = {
    CExportJpg::kExport, CExportJpg::kEstimate, CExportJpg::kSize, CExportJpg::kRange1, CExportJpg::kStart,
    CExportJpg::kEnd,    0x10000564,           0x10000568,         0x10000569,          0x10000567,
    0x10000565,          0x1000046d,           0x1000046e,
};

constexpr int kQualityCommand = 0x10000578;
constexpr int kProgressiveCommand = 0x1000057a;
constexpr int kFirstQualityText = 5261;
// The item set-up and ResetOptions select (text 5262).
constexpr int kDefaultQuality = 1;
constexpr int kItems = 4;

}  // namespace

CExportJpg::CExportJpg() : CExportRangeOptions(kJpgLayout, g_jpgTable, kRows, 165) {
  listColours_ = ListColours::Grey;
}

int CExportJpg::SetData() {
  SetColumn(0);
  BindChildTable();
  CreateCustomImage(Id(kSize));
  CreateCustomImage(Id(kQuality));
  // The texts must be in before the list is filled; the default caption and onChoose copy from the
  // same array.
  for (int item = 0; item < kItems; ++item)
    LoadResString(kFirstQualityText + item, itemTexts_[item], sizeof itemTexts_[item]);
  RECT face{}, arrow{};
  GetChildRect(Id(kQuality), &face);
  GetChildRect(Id(kQualityOpen), &arrow);
  // As wide as the face and its button, then as large as the items need.
  list_.Create(panelWindow_, instance_,
               {face.left, face.bottom, arrow.right - face.left + 2, static_cast<int>(face.bottom - face.top)}, false);
  // The font is set before FitTextItems, which measures with it.
  SendMessage(list_.list(), WM_SETFONT, reinterpret_cast<WPARAM>(g_hUiFont), 0);
  for (const char* text : itemTexts_) list_.AddTextItem(text);
  list_.Finish(kItems);
  // Needs all the items: the list was made only as tall as the face and now takes the height of
  // its four rows.
  list_.FitTextItems();
  // The item number is also an index into itemTexts_, as the unsorted list keeps the order of
  // adding. The number, not the text, is sent.
  list_.onChoose = [this](int item) {
    std::strncpy(qualityText_, itemTexts_[item], sizeof qualityText_ - 1);
    SendParameter(kQualityCommand, item);
  };
  list_.onOpenChanged = [this](bool open) {
    if (!open) Redraw(kQuality);
  };
  // Set-up and ResetOptions agree: item 1 is selected, shown and told to the main window.
  SendMessage(list_.list(), LB_SETCURSEL, kDefaultQuality, 0);
  std::strncpy(qualityText_, itemTexts_[kDefaultQuality], sizeof qualityText_ - 1);
  SendParameter(kQualityCommand, kDefaultQuality);
  // The base fills in the boxes, the range and the Export tooltip once the child table is bound.
  return CExportRangeOptions::SetData();
}

int CExportJpg::CloseDropList() {
  if (list_.IsOpen()) list_.Close();
  return 1;
}

int CExportJpg::Click() {
  CloseDropList();
  return DefaultPanelClick();
}

int CExportJpg::OnCommand(int row) {
  // These two rows return before CloseDropList, so a click on the face or its arrow leaves the
  // list open; SetFocus directs the keys to it.
  if (row == kQuality || row == kQualityOpen) {
    list_.Open();
    SetFocus(list_.list());
    return 1;
  }
  CloseDropList();
  if (row == kProgress) {
    // The estimate on show was made for the other setting.
    ShowEstimate(0);
    SendParameter(kProgressiveCommand, IsOn(kProgress));
    return 1;
  }
  // Export, Estimate and the range radios are handled by the base.
  return CExportRangeOptions::OnCommand(row);
}

unsigned long CExportJpg::BeforeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  unsigned long result = 0;
  if (HandleList(list_, msg, wParam, lParam, &result)) return result;
  return CExportRangeOptions::BeforeProc(hwnd, msg, wParam, lParam);
}

int CExportJpg::AfterChildPaint(int index, const char* name, HDC dc) {
  // Draws the stored text, not the list's selection, so qualityText_ must be set before a Redraw.
  if (index == Id(kQuality)) DrawCaption(dc, 2, 0, qualityText_, kListText);
  return CExportRangeOptions::AfterChildPaint(index, name, dc);
}

// The caption and the command are renewed even if the default is still selected; only LB_SETCURSEL
// is spared. Progressive is clicked off so that its command goes out. ShowEstimate(0) ends it
// because SetEstimateText has switched the picture on.
int CExportJpg::ResetOptions() {
  SetEstimateText("0");
  std::strncpy(qualityText_, itemTexts_[kDefaultQuality], sizeof qualityText_ - 1);
  Redraw(kQuality);
  if (list_.Selection() != kDefaultQuality) SendMessage(list_.list(), LB_SETCURSEL, kDefaultQuality, 0);
  SendParameter(kQualityCommand, kDefaultQuality);
  ResetRange();
  if (IsOn(kProgress)) ClickRow(kProgress, 0);
  ShowEstimate(0);
  return 1;
}
