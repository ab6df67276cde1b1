// The BMP option panel: a frame range, Export and the size estimate.
#include "panels/ad_export.h"

namespace {

ChildEntry g_bmpTable[CExportBmp::kRows] = {
    {"Export", 0, -1},   {"Estimate", 1, -1}, {"#FSize", 2, -1},   {"@1range1", 3, -1},
    {"@1range2", 4, -1}, {"@1range3", 5, -1}, {"#range3a", 6, -1}, {"range3a1", 7, -1},
    {"range3a2", 8, -1}, {"#range3b", 9, -1}, {"range3b1", 10, -1}, {"range3b2", 11, -1},
};

const RangeLayout kBmpLayout = {
    CExportBmp::kExport, CExportBmp::kEstimate, CExportBmp::kFSize, CExportBmp::kRange1, CExportBmp::kStart,
    CExportBmp::kEnd,    0x10000561,           0x10000562,         0x10000563,          0x10000560,
    0x1000055e,          0x1000046b,           0x1000046c,
};

}  // namespace

// 165 is the start box's edit command; the base gives the end box 166.
CExportBmp::CExportBmp() : CExportRangeOptions(kBmpLayout, g_bmpTable, kRows, 165) {}

// The base part comes last, as it works on children of the bound table.
int CExportBmp::SetData() {
  SetColumn(0);
  BindChildTable();
  CreateCustomImage(Id(kFSize));
  return CExportRangeOptions::SetData();
}

// SetEstimateText switches the picture on as it redraws, and ResetRange may click a radio, so
// ShowEstimate(0) comes last to leave the estimate hidden.
int CExportBmp::ResetOptions() {
  SetEstimateText("0");
  ResetRange();
  ShowEstimate(0);
  return 1;
}
