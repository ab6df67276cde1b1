// The effect style panels: one class for every style with parameters, each member described by
// one StylePanelLayout (its children in table order, what each child sends, its edit boxes,
// colour swatches, line-width list and toggle). The realistic style has its own panels.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "panels/drop_list.h"
#include "panels/page_panel.h"

// A ranged value: spin buttons, slider and edit box over a "#" place.
struct StyleEditLayout {
  const char* place;
  const char* down;
  const char* up;
  const char* slider;
  int editId;
  int chars;
  int command;  // the ParameterCommand every change sends
  int setter;   // the id the page sync stores it by
};

// A colour swatch with its button.
struct StyleSwatchLayout {
  const char* face;
  const char* button;
  int command;
  int setter;  // SetStyleColor id; 0: the member's first setter id
};

struct StylePanelLayout {
  int index;  // StylePanelIndex
  const char* className;
  const char* skin;
  std::vector<const char*> children;  // the child table, in order
  int resetCommand;
  std::vector<StyleEditLayout> edits;
  std::vector<StyleSwatchLayout> swatches;
  // The line-width list: its picture and button, its command, the children an open list covers.
  const char* listPicture = nullptr;
  const char* listButton = nullptr;
  int listCommand = 0;
  std::vector<const char*> covered;
  int colourSetter = 0;  // SetStyleColor id of the row (and of the first swatch)
  const char* toggle = nullptr;
  int toggleCommand = 0;
  int toggleSetter = 0;
  int columns = 0;              // 255: the state cells in one row
  bool sendsUnchanged = false;  // typed values sent even when unchanged
  // The sketch toon panel's texture preview and its button.
  const char* texture = nullptr;
  const char* textureButton = nullptr;
  int textureCommand = 0;
  int previewSide = 36, previewShown = 35;
  bool bumpPicture = false;  // the bump thumbnail: an empty path hides it, a bad file keeps it
  const char* toggleEnables = nullptr;  // the child the toggle enables with its state
  // The realistic style's tabs: their main window is one level further up; the first edit box
  // takes the focus when the tab shows.
  bool tab = false;
  const char* tipChild = "reset";
  int tipText = 5105;
  int tipBuffer = 128;
};

// The layout of StylePanelIndex `index`, or null (the realistic, clay and wire panels have none).
const StylePanelLayout* FindStylePanelLayout(int index);
// Every layout, in StylePanelIndex order.
const std::vector<StylePanelLayout>& StylePanelLayouts();

constexpr int kLinePictureWidth = 105, kLinePictureHeight = 15;
constexpr int kLineListHeight = 122;

class CStylePanel : public CPagePanel {
 public:
  explicit CStylePanel(const StylePanelLayout& layout);
  ~CStylePanel() override;

  HWND CreatePanel(HWND parent, int x, int y, const char* folder, const char* skin) override;
  int SetData() override;
  int SetParameter(int id, int value, int max, int min, int step) override;
  // Colour of swatch `id` (its setter id), and the line-width row when the panel has a list.
  int SetPicture(int id, int colour, int row);
  int SetToggle(BOOL state);
  // Commits what was typed into every edit box.
  int GetValues();
  int CloseDropList();
  // The sketch toon preview, or the bump thumbnail (1 when shown, 0 when nothing changed).
  int SetPreviewPicture(const char* path);

  unsigned long BeforeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
  int Click() override;
  int AfterChildPaint(int index, const char* name, HDC dc) override;

  const StylePanelLayout& layout() const { return layout_; }
  bool HasList() const { return layout_.listCommand != 0; }
  bool ListOpen() const { return list_.IsOpen(); }
  HWND ListWindow() const { return list_.list(); }
  int LineRow() const { return row_; }
  COLORREF Colour(int swatch) const { return colours_[static_cast<size_t>(swatch)]; }
  bool HasPreview() const { return previewDc_ != nullptr; }
  int Row(const char* child) const;

 protected:
  int OnCommand(int commandIndex) override;
  int OnEditCommand(int slot, int typed) override;
  void ReportEditValue(int slot) override;

 private:
  void CreateList();
  void CoverChildren(bool open);
  void PickSwatch(int swatch);
  void SendEdit(int slot);

  const StylePanelLayout& layout_;
  std::vector<ChildEntry> childRows_;
  std::vector<NumberEditSpec> editRows_;
  std::vector<COLORREF> colours_;
  CDropList list_;
  int row_ = 0;
  HDC previewDc_ = nullptr;
  HBITMAP previewBitmap_ = nullptr;
  void* previewBits_ = nullptr;
};

// The clay and wire styles: a skin and nothing to set.
class CEffectPlain : public CContent {
 public:
  HWND CreatePanel(HWND parent, int x, int y, const char* folder, const char* skin);
  int Click() override;

 private:
  HWND owner_ = nullptr;
};

// Sends a ParameterCommand with a control value (PARAM_CONTROL_FLAG and the low 16 bits).
constexpr LPARAM ControlValue(int value) { return (value & 0xFFFF) | 0x1000000; }
constexpr LPARAM ColourValue(COLORREF colour) { return static_cast<LPARAM>((colour & 0xFFFFFF) | 0x1000000); }
