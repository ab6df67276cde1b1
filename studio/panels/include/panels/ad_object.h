// CAdObject: the object step's Advance panel. Three modes (move, rotate, scale), three axis
// toggles and nine signed edits with spin arrows; every change goes to the main window as an
// ObjectTransformCommand carrying the transform flags byte and the three values of one mode.
#pragma once

#include "panels/page_panel.h"

// Transform flags byte.
enum TransformFlag : int {
  kFlagMove = 0x01,
  kFlagRotate = 0x02,
  kFlagScale = 0x04,
  kFlagAxisX = 0x10,
  kFlagAxisY = 0x20,
  kFlagAxisZ = 0x40,
  kFlagReset = 0x80,
};

constexpr int kModeBits[4] = {0, kFlagMove, kFlagRotate, kFlagScale};  // by kind 1..3
constexpr int kAxisBits[3] = {kFlagAxisX, kFlagAxisY, kFlagAxisZ};

// wParam and lParam of an ObjectTransformCommand as 32-bit words: high word of wParam 0x100
// plus the flags byte, X in its low word; Y and Z in the high and low words of lParam.
WPARAM TransformWParam(int flags, int x);
LPARAM TransformLParam(int y, int z);

class CAdObject : public CPagePanel {
 public:
  enum Row {
    kTrans, kRot, kScale, kReset, kAxisX, kAxisY, kAxisZ,
    kFirstEditRow,  // then place, up arrow, down arrow for X, Y, Z of move, rotate, scale
    kRows = kFirstEditRow + 27
  };
  // The first edit's command id; the nine follow in order.
  static constexpr int kFirstEditCommand = 105;
  // Setter ids of the nine values, in edit order.
  static constexpr int kFirstValueId = 0x100004DF;
  static constexpr int kObjectModeCommand = 0x100005A4;

  CAdObject();
  int SetData() override;
  int SetParameter(int id, int value, int max, int min, int step) override;
  int Reset();
  int EnableModes(int on);
  int SendTransform(int kind);
  int ApplyMode();
  int ClearMode();
  int CommitModeEdits(int kind);
  int RestoreMode(int kind);
  int EnsureAxis();
  int flags() const { return flags_; }

  // Table rows of an edit (slot 0..8) and the mode a slot belongs to (1..3).
  static int PlaceRow(int slot) { return kFirstEditRow + 3 * slot; }
  static int UpRow(int slot) { return PlaceRow(slot) + 1; }
  static int DownRow(int slot) { return PlaceRow(slot) + 2; }
  static int SlotOf(int kind, int axis) { return 3 * (kind - 1) + axis; }

 protected:
  int OnCommand(int commandIndex) override;
  int OnEditCommand(int slot, int typed) override;
  void ReportEditValue(int slot) override;

 private:
  void ClickMode(int kind);
  void ClickAxis(int axis);
  bool IsOn(int row);
  void SetOn(int row, int on);
  int PressedMode();
  int AxesOn();
  void EnableRow(int slot, int on);
  void EnableAllRows(int on);
  void SwitchAllOff();

  int flags_ = 0;
};
