// The colour-correction sub-panel: brightness, contrast, hue and saturation of two colour
// columns, each with its reset button.
#include "panels/ad_image_proc.h"

namespace {

ChildEntry g_colourTable[CImageProcColor::kRows] = {
    {"reset1", 0, -1},   {"reset2", 1, -1},   {"#BriNo1", 2, -1},  {"#BriNo2", 3, -1},  {"BriMin1", 4, -1},
    {"BriMin2", 5, -1},  {"BriAdd1", 6, -1},  {"BriAdd2", 7, -1},  {"|Bri1", 8, -1},    {"|Bri2", 9, -1},
    {"#ConNo1", 10, -1}, {"#ConNo2", 11, -1}, {"ConMin1", 12, -1}, {"ConMin2", 13, -1}, {"ConAdd1", 14, -1},
    {"ConAdd2", 15, -1}, {"|Con1", 16, -1},   {"|Con2", 17, -1},   {"#HueNo1", 18, -1}, {"#HueNo2", 19, -1},
    {"HueMin1", 20, -1}, {"HueMin2", 21, -1}, {"HueAdd1", 22, -1}, {"HueAdd2", 23, -1}, {"|Hue1", 24, -1},
    {"|Hue2", 25, -1},   {"#SatNo1", 26, -1}, {"#SatNo2", 27, -1}, {"SatMin1", 28, -1}, {"SatMin2", 29, -1},
    {"SatAdd1", 30, -1}, {"SatAdd2", 31, -1}, {"|Sat1", 32, -1},   {"|Sat2", 33, -1},
};

// A quantity's first table row (column 1; column 2 is the next row), its edit command, setter
// and command ids of column 1.
struct Quantity {
  int editRow;
  int editCommand;
  int setterId;
  int command;
};
constexpr Quantity kQuantities[4] = {
    {2, 152, 0x1000051f, 0x1000052f},   // brightness
    {10, 154, 0x10000521, 0x10000531},  // contrast
    {18, 158, 0x10000523, 0x10000539},  // hue
    {26, 160, 0x10000525, 0x1000053b},  // saturation
};
constexpr int kSlots = 8;

// Column 1's four rows, then column 2's.
const ValueRow* ColourRows() {
  static ValueRow rows[kSlots];
  for (int c = 0; c < 2; ++c)
    for (int q = 0; q < 4; ++q) {
      const Quantity& k = kQuantities[q];
      int edit = k.editRow + c;
      rows[4 * c + q] = {edit, edit + 2, edit + 4, edit + 6, k.editCommand + c, TRUE, k.setterId + c, k.command + c};
    }
  return rows;
}

constexpr int kResetCommand = 0x1000052d;
const ToolTipEntry kToolTips[] = {{0, 5105}, {1, 5105}};

}  // namespace

CImageProcColor::CImageProcColor() {
  DescribeRows(g_colourTable, kRows, ColourRows(), kSlots);
  answersStatic_ = false;
}

int CImageProcColor::SetData() {
  SetColumn(0);
  BindChildTable();
  CreateNumberEdits();
  for (int slot = 0; slot < kSlots; ++slot) StartRange(slot, RangedValue{1, 100, -100, 0}, -100, 100);
  SetToolTipTexts(kToolTips, 2);
  return 1;
}

void CImageProcColor::OnOtherCommand(int command) {
  if (command == 0 || command == 1) SendParameter(kResetCommand + command, 0);
}
