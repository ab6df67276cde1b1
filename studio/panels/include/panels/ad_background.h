// CAdBackground: the background step's Advance panel. A plain colour (from the colour chooser or
// the palette picture) or a background picture, stretched, centred or tiled with repeat counts
// across and down, and two toggles that tie the image size to the picture.
#pragma once

#include "panels/drop_list.h"
#include "panels/page_panel.h"

class CAdBackground : public CPagePanel {
 public:
  enum Row {
    kColourMode, kPictureMode, kPlaceFace, kPlaceArrow, kSwatch, kSwatchButton, kPalette, kPictureSize,
    kKeepAspect, kRepeatXPlace, kXUp, kXDown, kRepeatYPlace, kYUp, kYDown, kRows
  };
  enum Slot { kRepeatX, kRepeatY };
  static constexpr int kRepeatXCommand = 102;
  static constexpr int kRepeatYCommand = 103;
  static constexpr int kTiledItem = 2;
  // Commands sent.
  static constexpr int kPlacementId = 0x100004f7;
  static constexpr int kColourId = 0x100004f8;
  static constexpr int kPictureSizeId = 0x100004f9;
  static constexpr int kKeepAspectId = 0x100004fa;
  static constexpr int kTilesXId = 0x100004fb;
  static constexpr int kTilesYId = 0x100004fc;
  static constexpr int kModeId = 0x100004ff;
  // Setter ids.
  static constexpr int kSetRepeatX = 0x100004e8;
  static constexpr int kSetRepeatY = 0x100004e9;
  static constexpr int kColourModeSetter = 0x100004fd;
  static constexpr int kPictureModeSetter = 0x100004fe;
  // The palette's background, which a pick ignores.
  static constexpr COLORREF kPaletteBackground = 0x00FF0000;

  CAdBackground();
  ~CAdBackground() override;
  int SetData() override;
  unsigned long BeforeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
  int Click() override;
  int ChildClick(int index, const char* name) override;
  int ChildMouseDown(int index, const char* name, short button, short x, short y) override;
  int ChildMouseMove(int index, const char* name, unsigned keys, short x, short y) override;
  int AfterChildPaint(int index, const char* name, HDC dc) override;
  int SetParameter(int id, int value, int max, int min, int step) override;

  int CloseDropList();
  int SetColor(COLORREF colour);
  int SetSizeToggle(int which, BOOL on);
  int SetBackground(int mode, COLORREF colour, int item, int repeatX, int repeatY);
  int SelectMode(int mode);
  int CommitRepeat();

  COLORREF colour() const { return colour_; }
  const char* placementText() const { return placement_; }
  const CDropList& placementList() const { return list_; }
  bool hasPalette() const { return paletteDc_ != nullptr; }

 protected:
  int OnEditCommand(int slot, int typed) override;
  void ReportEditValue(int slot) override;

 private:
  void LoadPalette();
  void PickFromPalette(short x, short y);
  // A colour chosen on the panel: colour mode, the colour stored and sent.
  void TakeColour(COLORREF colour);
  void TileControlsOff();
  void SetRepeatControls(bool on);
  void ShowRepeatEdits();
  void ShowPlacement(int item);
  void StoreRepeats(int repeatX, int repeatY);
  bool IsPressed(int row);
  int Selection() const;
  // Commits the edit's text when it differs from the stored value; the value committed, else
  // `unchanged`.
  int CommitText(int slot, int unchanged);
  void SendRepeat(int slot);

  CDropList list_;
  bool quietClose_ = false;
  char placementTexts_[3][64] = {};
  char placement_[256] = {};
  COLORREF colour_ = 0;
  HDC paletteDc_ = nullptr;
  HBITMAP paletteBitmap_ = nullptr;
  HGDIOBJ paletteOld_ = nullptr;
};
