// CAdLight: the light step's Advance panel. Four lights (select, on, colour, casts a shadow),
// the two angles of the selected light with auto-repeating arrows, the shadow's blur and
// opacity sliders, its colour mode list and colour, and the 42 x 42 light thumbnail. Every
// change goes to the main window as a ParameterCommand.
#pragma once

#include "panels/drop_list.h"
#include "panels/page_panel.h"

class CAdLight : public CPagePanel {
 public:
  enum Row {
    kLight1 = 0,      // "@1light1".."@1light4"
    kOn1 = 4,         // "%on1".."%on4"
    kColor1 = 8,      // "#color1".."#color4"
    kCast1 = 12,      // "%cast1".."%cast4"
    kAngle1Up = 16, kAngle1Down, kAngle1Edit,
    kAngle2Up, kAngle2Down, kAngle2Edit,
    kBlurEdit, kBlurSlider, kBlurAdd, kBlurMin,
    kOpacEdit, kOpacSlider, kOpacAdd, kOpacMin,
    kModeFace, kModeButton,
    kReset, kDisplay, kGet,
    kShadowColor, kShadowColorButton,
    kRows
  };
  enum Slot { kSlotAngle1, kSlotAngle2, kSlotBlur, kSlotOpacity, kSlots };

  // Setter ids of the four values and the commands the panel sends.
  static constexpr int kSetAngle1 = 0x10000500;
  static constexpr int kSelectLight = 0x10000511;
  static constexpr int kLightOnBase = 0x10000506;    // + light 1..4
  static constexpr int kCastBase = 0x1000050A;       // + light 1..4
  static constexpr int kLightColorBase = 0x1000051A;  // + light 1..4
  static constexpr int kShadowColorCommand = 0x1000050F;
  static constexpr int kShadowModeCommand = 0x1000051A;
  static constexpr int kResetCommand = 0x10000515;
  static constexpr int kGetCommand = 0x10000518;
  static constexpr int kThumbSide = 42;

  CAdLight();
  ~CAdLight() override;

  int SetData() override;
  int SetParameter(int id, int value, int max, int min, int step) override;
  int SetThumbnail(const void* bgra, int width, int height);
  int SetExtraColor(COLORREF colour);
  int SetLight(BOOL castShadow, int listItem, BOOL on, int light, COLORREF colour);
  int CloseDropList();
  int ClearLightSelection();
  int GetSelectedLight();
  int ReselectLight(int on);
  int GetValues(int* blur, int* opacity, int* angle1, int* angle2);
  int EnableShadowControls();

  unsigned long BeforeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
  int Click() override;
  int AfterChildPaint(int index, const char* name, HDC hdc) override;

  int currentLight() const { return currentLight_; }
  COLORREF lightColor(int light) const { return colours_[light]; }
  COLORREF shadowColor() const { return colours_[4]; }
  bool listOpen() const { return modeList_.IsOpen(); }
  HWND modeList() const { return modeList_.list(); }
  const char* modeText() const { return modeText_; }
  bool hasThumbnail() const { return thumbBits_ != nullptr; }

 protected:
  int OnCommand(int commandIndex) override;

 private:
  bool IsOn(int row);
  void ShowSwatch(int row, bool on);
  void PickInto(int colourSlot, int swatchRow, int command);
  void StepSlider(int slot, int sliderRow, int delta);
  void SliderToEdit(int slot, int sliderRow);
  void ShowModeItem(int item);
  void FreeThumbnail();
  void CreateModeList();
  static int EditCommandOf(int slot);

  int currentLight_ = 1;
  CDropList modeList_;
  char modeText_[256] = {};
  COLORREF colours_[5] = {0x0000FF, 0x64FF00, 0xFF0000, 0xFF00FF, 0x00FFFF};
  HDC thumbDC_ = nullptr;
  HBITMAP thumbBitmap_ = nullptr;
  void* thumbBits_ = nullptr;
  int thumbWidth_ = 0;
  int thumbHeight_ = 0;
};
