// The material step's Advance panels: CAdMaterial hosts a 52 x 52 thumbnail of the material,
// two tabs and three buttons, and shows one of two sub-panels under the tabs:
// CAdMaterialProperty (specular, gloss, colour) and CAdMaterialMap (texture, its mapping,
// repeat, scale, offset and the opacity by value or by map).
#pragma once

#include <string>

#include "panels/drop_list.h"
#include "panels/page_panel.h"

// Declares the material step's host panel and the two sub-panels it owns as plain members. The
// host's interface spans both: its setters take the values of either tab, and its GetValues
// collects the two property values and the seven map values in one call. Inside a panel, children
// are numbered by Row and numeric values by Slot, two separate numberings that must not be mixed.
// Thumbnail and pictures are held as raw GDI handles, with null meaning that there is none.
class CAdMaterialProperty : public CPagePanel {
 public:
  enum Row { kSpecMin, kSpecAdd, kSpec, kSpecNo, kGlosMin, kGloAdd, kGlo, kGloNo, kCCom, kCComBut, kRows };
  // Slots do not follow the rows: kGloss is 1, while row 1 is kSpecAdd.
  enum Slot { kSpecular, kGloss, kSlots };
  // A COLORREF is laid out as 0x00BBGGRR, so this is a dark blue (blue 100, red and green 0), not
  // a dark red.
  static constexpr COLORREF kStartColor = 0x640000;

  CAdMaterialProperty();
  int SetData() override;
  int SetParameter(int id, int value, int max, int min, int step) override;
  int SetColor(COLORREF color);
  int GetValues(int* specular, int* gloss);
  unsigned long BeforeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
  int AfterChildPaint(int index, const char* name, HDC hdc) override;
  COLORREF color() const { return color_; }

 protected:
  int OnCommand(int row) override;

 private:
  void StepSlider(int slot, int delta);
  COLORREF color_ = kStartColor;
};

class CAdMaterialMap : public CPagePanel {
 public:
  // The values count up from 0, so kRows, kept last, is the number of rows, here 30. A row
  // inserted in the middle shifts every later one.
  enum Row {
    kCood, kCood1, kRepeatX, kRepeatX1, kRepeatX2, kRepeatY, kRepeatY1, kRepeatY2, kTexCom, kTexComBut,
    kOP1, kOP1Up, kOP1Down, kOP2Com, kOP2ComBut, kOpacA, kOpacB, kTT, kScaleX, kScaleX1, kScaleX2,
    kScaleY, kScaleY1, kScaleY2, kOffsetX, kOffsetX1, kOffsetX2, kOffsetY, kOffsetY1, kOffsetY2, kRows
  };
  // Opacity is slot 2, between repeat and scale, but the last output of GetValues. Code that pairs
  // slots with those outputs cannot simply count through both.
  enum Slot { kRepeatXSlot, kRepeatYSlot, kOpacitySlot, kScaleXSlot, kScaleYSlot, kOffsetXSlot, kOffsetYSlot, kSlots };
  static constexpr int kCoordinateItems = 5;
  static constexpr int kCoordinateCell = 35;
  static constexpr int kPictureSize = 23;

  CAdMaterialMap();
  ~CAdMaterialMap() override;
  int SetData() override;
  int ChildClick(int index, const char* name) override;
  int SetParameter(int id, int value, int max, int min, int step) override;
  int SetCoordinateAndOpacity(int coordinateIndex, int opacityMode);
  int SetTextureOn(BOOL on);
  // which 1: the texture into "#TexCom", 2: the opacity map into "#OP2Com". 1 when shown.
  int SetPicture(const char* path, int which);
  int CloseDropList();
  // All seven outputs have the same type, so the compiler does not notice two that are swapped.
  int GetValues(int* repeatX, int* repeatY, int* scaleX, int* scaleY, int* offsetX, int* offsetY, int* opacity);
  int Repaint();
  int Click() override;
  unsigned long BeforeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
  int AfterChildPaint(int index, const char* name, HDC hdc) override;

  int coordinateIndex() const { return coordinateIndex_; }
  bool listOpen() const { return coordinates_.IsOpen(); }
  HWND coordinateList() const { return coordinates_.list(); }
  int coordinateCount() const;
  // Only 2 selects the opacity map; every other number, 0 and 3 included, answers for the texture.
  bool HasPicture(int which) const { return pictures_[which == 2 ? 1 : 0].bitmap != nullptr; }

 protected:
  int OnCommand(int row) override;

 private:
  // A plain holder without a destructor: when the panel goes, the handles are not released by
  // themselves, and a copy would share them. A null bitmap means no picture, which is what
  // HasPicture tests.
  struct Picture {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    void* bits = nullptr;
  };
  void LoadCoordinatePictures();
  void CoverForList(bool open);
  void EnableOpacityValue(bool on);
  void EnableOpacityMap(bool on);
  bool IsOn(int row);
  void ClickOpacityByValue();

  CDropList coordinates_;
  Picture pictures_[2];  // texture, opacity map
  int coordinateIndex_ = 0;
};

class CAdMaterial : public CPagePanel {
 public:
  enum Row { kDisplay, kProPage, kMapPage, kPage, kReset, kUpdate1, kUpdate2, kRows };
  static constexpr int kThumbnailSize = 52;

  CAdMaterial();
  ~CAdMaterial() override;
  // The sub-panels' skins are read from the host's folder.
  HWND CreatePanel(HWND parent, int x, int y, const char* folder, const char* skin) override;
  int SetData() override;
  int SetThumbnail(const void* bgra, int width, int height);
  int SetParameter(int id, int value, int max, int min, int step) override;
  // The arguments reach across both tabs: the colour belongs to the property panel, the other two
  // are those of the map panel's SetCoordinateAndOpacity.
  int SetColorAndOpacity(COLORREF color, int coordinateIndex, int opacityMode);
  int SelectPropertyTab();
  int SetTexturePicture(const char* path, int which);
  int SetTextureOn(BOOL on);
  int CloseDropList();
  // The order is the property panel's two values, then the map panel's seven in its own GetValues
  // order, with opacity last.
  int GetValues(int* specular, int* gloss, int* repeatX, int* repeatY, int* scaleX, int* scaleY, int* offsetX,
                int* offsetY, int* opacity);
  int Repaint();
  // Closes and deletes the sub-panels' windows (the main frame does so before the host).
  int DestroySubPanels();
  int AfterChildPaint(int index, const char* name, HDC hdc) override;

  CAdMaterialProperty& property() { return property_; }
  CAdMaterialMap& map() { return map_; }
  int thumbnailWidth() const { return thumbWidth_; }
  // Null until there is a thumbnail. The pointer is the panel's own and must not be kept beyond
  // the current thumbnail.
  const void* thumbnailBits() const { return thumbBits_; }

 protected:
  int OnCommand(int row) override;

 private:
  void FreeThumbnail();

  std::string folder_ = "CntData";
  // Both sub-panels are destroyed after the body of the host's destructor has run, the map panel
  // first.
  CAdMaterialProperty property_;
  CAdMaterialMap map_;
  HDC thumbDc_ = nullptr;
  HBITMAP thumbBitmap_ = nullptr;
  void* thumbBits_ = nullptr;
  int thumbWidth_ = 0;
  int thumbHeight_ = 0;
};
