// CAdText: the text step's Advance panel. Twelve bevel profile buttons, bevel size, smoothness
// and depth with spin arrows, and the horizontal and vertical text scale, each a slider with an
// edit and -1/+1 buttons, optionally linked so that both move together.
#pragma once

#include "panels/page_panel.h"
#include "scene/page_setters.h"

class CAdText : public CPagePanel {
 public:
  enum Row {
    kType1 = 0, kTypeLast = 11,
    kHSpin = 12, kHSpinUp, kHSpinDown, kNew,
    kPSpin = 16, kPSpinUp, kPSpinDown,
    kDSpin = 19, kDSpinUp, kDSpinDown, kMask,
    kXScall = 23, kXMin, kXAdd, kXno,
    kYScall = 27, kYMin, kYAdd, kYno,
    kReset = 31, kCoor, kConnect, kLayer1, kLayer2,
    kRows
  };
  enum Slot { kBevel, kSmooth, kDepth, kScaleX, kScaleY, kSlots };

  static constexpr int kResetCommand = 0x1000041F;
  static constexpr int kScaleXCommand = 0x10000420;
  static constexpr int kScaleYCommand = 0x10000421;
  static constexpr int kScaleBothCommand = 0x10000422;
  static constexpr int kTypeCommand = 0x10000426;
  static constexpr int kScaleXSetter = 0x10000469;
  static constexpr int kScaleYSetter = 0x1000046A;

  CAdText();
  int SetData() override;
  int SetParameter(int id, int value, int max, int min, int step) override;
  int SetLayout(int type, int bevelSize, int smoothness, int depth);
  int GetLayout(TextLayout* out);
  int ShowForType(int type);

  int currentType() const { return currentType_; }
  int linked() const { return linked_; }

 protected:
  int OnCommand(int commandIndex) override;
  int OnEditCommand(int slot, int typed) override;

 private:
  int SliderValue(int row);
  // Moves one scale's slider, range value and edit to `value`.
  void FollowScale(int slot, int value);
  // A scale changed to `value` on `slot`: the other follows when linked; sends its command.
  void ScaleChanged(int slot, int value);
  void StepScale(int slot, int delta);
  void ShowRow(int slot, int arrowUp, int arrowDown, int layerRow, bool show);
  void ShowLayer(int row, bool show);

  int linked_ = 0;
  int currentType_ = 0;
  int layoutCopy_[3] = {};
};
