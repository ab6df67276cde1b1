// CAdAnimation: the animation step's Advance panel. Start value, frame count and frame rate in
// numeric edits with spin arrows, the repeat type in a drop list, and the resulting duration in
// seconds; every committed value goes to the main window as a ParameterCommand.
#pragma once

#include "panels/drop_list.h"
#include "panels/page_panel.h"

// What GetValues hands the main frame, in this order.
struct AnimationValues {
  int start;
  int typeItem;
  int frames;
  int rate;
};
static_assert(sizeof(AnimationValues) == 16, "four ints: start, type item, frame count, frame rate");

class CAdAnimation : public CPagePanel {
 public:
  enum Row {
    kStartPlace, kStartUp, kStartDown, kFramesPlace, kFramesUp, kFramesDown, kTypeFace, kTypeArrow,
    kRatePlace, kRateUp, kRateDown, kDuration, kRows
  };
  // Edit slots.
  enum Slot { kStart, kFrames, kRate };
  static constexpr int kStartCommand = 114;
  static constexpr int kRateCommand = 115;
  static constexpr int kFramesCommand = 116;
  static constexpr int kStartId = 0x100004ee;
  static constexpr int kRateId = 0x100004ef;
  static constexpr int kFramesId = 0x100004f0;
  static constexpr int kTypeId = 0x100004f1;
  static constexpr int kCommitId = 0x100004f2;

  CAdAnimation();
  int SetData() override;
  unsigned long BeforeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
  int Click() override;
  int ChildClick(int index, const char* name) override;
  int AfterChildPaint(int index, const char* name, HDC dc) override;

  int CloseDropList();
  int SetValues(int start, int frames, int rate, int typeItem, int framesMax);
  int GetValues(AnimationValues* out) const;
  int CommitValues();
  int EnableStartFrame(BOOL enable);

  const char* durationText() const { return duration_; }
  const char* typeText() const { return type_; }
  const CDropList& typeList() const { return list_; }

 protected:
  int OnEditCommand(int slot, int typed) override;

 private:
  void RebuildDuration();
  void ShowCoveredControls(bool show);
  void ChooseType(int item);

  CDropList list_;
  char typeTexts_[3][64] = {};
  char duration_[32] = "0";
  char type_[64] = {};
};
