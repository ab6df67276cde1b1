// CAdExport: the export step's Advance panel. A bare host that lays one option panel per
// output format over its "#Pos" place and shows one at a time: GIF (1), BMP (2), JPG (3),
// project (4) and scene model (5). The option panels send their ParameterCommands to the main
// window; the host forwards the main frame's setters to them by ParameterId.
#pragma once

#include <string>

#include "panels/drop_list.h"
#include "panels/page_panel.h"
#include "scene/page_setters.h"

// An option panel with a size estimate drawn into one picture child.
class CExportOptions : public CPagePanel {
 public:
  int SetEstimateText(const char* text);
  int ShowEstimate(int show);
  const char* estimateText() const { return estimateText_; }
  int estimateShown() const { return estimateShown_; }
  bool IsOn(int row);
  void SetOn(int row, int on);
  int AfterChildPaint(int index, const char* name, HDC dc) override;

 protected:
  explicit CExportOptions(int estimateRow) : estimateRow_(estimateRow) {}
  // Redraws a picture child: hidden, then shown again.
  void Redraw(int row);
  // Sets a toggle or radio and runs this panel's own click for it, as the user's click would.
  void ClickRow(int row, int on);
  static void DrawCaption(HDC dc, int x, int y, const char* text, COLORREF colour);
  // Reads both range boxes (start, then end), clamps each into its range and sends it with its
  // command: what Export and Estimate do first when the typed range is chosen.
  void CommitRangeBoxes(int startCommand, int endCommand);
  // A list's messages; Enter and Esc answer 0, the other keys -2. True when answered.
  static bool HandleList(CDropList& list, UINT msg, WPARAM wParam, LPARAM lParam, unsigned long* result);

  int estimateRow_;
  char estimateText_[256] = "0";
  int estimateShown_ = 0;
};

// The frame range of the BMP and JPG panels: three range radios, two number boxes with arrows,
// Export and Estimate.
struct RangeLayout {
  int exportRow, estimateRow, estimatePicture;
  int firstRangeRow;  // then the second and third
  int startPlace, endPlace;
  int rangeCommand, startCommand, endCommand, exportCommand, estimateCommand;
  int startSetter, endSetter;
};

class CExportRangeOptions : public CExportOptions {
 public:
  int SetParameter(int id, int value, int max, int min, int step) override;

 protected:
  CExportRangeOptions(const RangeLayout& layout, ChildEntry* table, int rows, int firstEditCommand);
  int SetData() override;
  int OnCommand(int commandIndex) override;
  int OnEditCommand(int slot, int typed) override;
  void ReportEditValue(int slot) override;
  void EnableRange(int on);
  // Commits both boxes when the typed range is chosen and sends start then end.
  void CommitTypedRange();
  // Back to the current frame (ResetOptions).
  void ResetRange();

  const RangeLayout& layout_;

 private:
  NumberEditSpec rangeEdits_[2];
};

class CExportBmp : public CExportRangeOptions {
 public:
  enum Row { kExport, kEstimate, kFSize, kRange1, kRange2, kRange3, kStart, kStartUp, kStartDown, kEnd, kEndUp,
             kEndDown, kRows };
  CExportBmp();
  int SetData() override;
  int ResetOptions();
};

class CExportJpg : public CExportRangeOptions {
 public:
  enum Row { kQuality, kQualityOpen, kProgress, kExport, kEstimate, kSize, kRange1, kRange2, kRange3, kStart,
             kStartUp, kStartDown, kEnd, kEndUp, kEndDown, kRows };
  CExportJpg();
  int SetData() override;
  int ResetOptions();
  int CloseDropList();
  int Click() override;
  unsigned long BeforeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
  int AfterChildPaint(int index, const char* name, HDC dc) override;
  const char* qualityText() const { return qualityText_; }
  CDropList& qualityList() { return list_; }

 protected:
  int OnCommand(int commandIndex) override;

 private:
  CDropList list_;
  char itemTexts_[4][64] = {};
  char qualityText_[256] = "";
};

class CExportGif : public CExportOptions {
 public:
  enum Row { kPreview, kExport, kEstimate, kFSize, kColor, kColorOpen, kTrans1, kTrans2, kTrans3, kTran, kTranPick,
             kOptim, kRange1, kRange2, kRange3, kStart, kStartUp, kStartDown, kEnd, kEndUp, kEndDown, kPick1, kPick2,
             kPick3, kTTog, kLoop, kRows };
  // Which of the two exclusive toggles is on: 0 neither, 1 transparency, 2 optimise.
  static int exclusiveOption;

  CExportGif();
  ~CExportGif() override;
  int SetData() override;
  int SetParameter(int id, int value, int max, int min, int step) override;
  int SetTransparencyImage(const char* path);
  int ClearPalette();
  int SetLoop(int on);
  int SetSettings(int colourItem, int transparent, int kind, const char* imagePath, int optimise, int loop);
  int ResetOptions();
  int CloseDropList();
  int Click() override;
  unsigned long BeforeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
  int AfterChildPaint(int index, const char* name, HDC dc) override;
  const char* colourText() const { return colourText_; }
  CDropList& colourList() { return list_; }
  bool HasThumbnail() const { return thumbBits_ != nullptr; }
  const void* thumbnailBits() const { return thumbBits_; }

 protected:
  int OnCommand(int commandIndex) override;
  void ReportEditValue(int slot) override;

 private:
  void TurnTransparencyOn();
  void ClickKind(int row);
  void ClickTTog();
  void ClickOptim();
  void ClickPick(int row);
  void EnableRange(int on);
  void CommitTypedRange();
  void ShowThumbnail(int show);

  CDropList list_;
  char colourText_[256] = "256";
  HDC thumbDc_ = nullptr;
  HBITMAP thumbBitmap_ = nullptr;
  void* thumbBits_ = nullptr;
};

class CExportProject : public CExportOptions {
 public:
  enum Row { kExport, kEstimate, kFSize, kResources, kRows };
  CExportProject();
  int SetData() override;
  int ResetOptions();

 protected:
  int OnCommand(int commandIndex) override;
};

class CExportScene : public CPagePanel {
 public:
  CExportScene();
  int SetData() override;

 protected:
  int OnCommand(int commandIndex) override;
};

class CAdExport;

// What the page sync sets on the export step, forwarded to the host.
struct ExportSetterLink : ExportPageSetters {
  CAdExport* host = nullptr;
  void SetParameter(int id, int value, int max, int min, int step) override;
  void SetTransparencyImage(const char* path) override;
  void SetGifSettings(int colorItem, int transparency, int transparencyKind, const char* imagePath, int optimize,
                      int loop) override;
  void ShowEstimate(int on) override;
};

// Registered as the page sync's export page while it exists.
class CAdExport : public CPagePanel {
 public:
  CAdExport();
  ~CAdExport() override;
  // The option panels' skins lie in the host's own folder ("CntData" in the studio).
  HWND CreatePanel(HWND parent, int x, int y, const char* folder, const char* skin) override;
  int SetData() override;
  int ShowSubPanel(int which);
  int SetParameter(int id, int value, int max, int min, int step) override;
  int SetTransparencyImage(const char* path);
  int SetEstimateText(int id, const char* text);
  int ShowEstimate(int on);
  int ClearGifPalette();
  int SetGifSettings(int colourItem, int transparent, int kind, const char* imagePath, int optimise, int loop);
  int ResetOptions();
  int CloseDropLists();
  int Repaint();
  int current() const { return current_; }
  CExportGif& gif() { return *gif_; }
  CExportBmp& bmp() { return *bmp_; }
  CExportJpg& jpg() { return *jpg_; }
  CExportProject& project() { return *project_; }
  CExportScene& scene() { return *scene_; }
  // Sub-panel 1..5; null for others.
  CPagePanel* SubPanel(int which) const;

 private:
  int current_ = 1;
  std::string folder_;
  ExportSetterLink link_;
  CExportGif* gif_;
  CExportBmp* bmp_;
  CExportJpg* jpg_;
  CExportProject* project_;
  CExportScene* scene_;
};
