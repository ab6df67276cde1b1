// COpText: the text step's Operation panel. It holds the line of text the 3D text is built
// from (an EDIT over "#TextIn"), shows the face in "#font", and opens the font dialog with its
// character map from "font1". The scene reads text, face, style and character set back
// through GetTextSettings.
#pragma once

#include "panels/operation_panel.h"
#include "platform/gdi.h"

#pragma pack(push, 1)
struct TextSettings {
  int style;  // bit 0 bold, bit 1 italic
  char face[256];
  char text[256];
  unsigned char charset;
};
#pragma pack(pop)
static_assert(sizeof(TextSettings) == 517, "style, face, text and character set, packed");
static_assert(offsetof(TextSettings, face) == 4 && offsetof(TextSettings, text) == 260 &&
                  offsetof(TextSettings, charset) == 516,
              "TextSettings field offsets");

class COpText : public COpAdvancePanel {
 public:
  enum Row { kFont, kFont1, kApply, kPopAdv, kTextIn, kRows };
  static constexpr int kApplyCommand = 0x1000041e;
  static constexpr int kBoldCommand = 0x1000041b;
  static constexpr int kItalicCommand = 0x1000041c;
  static constexpr int kTextLimit = 30;
  static constexpr int kTextChars = 127;
  static constexpr int kFontTemplate = 1543;

  COpText();
  ~COpText() override;
  // Returns the text's length in bytes (the caller's text length); the record gets the rest.
  int GetTextSettings(TextSettings* out);
  int SetTextAndFont(const char* text, const char* face, int charset);
  int ResetTextSettings(char* text, char* face, int* charset);
  unsigned long BeforeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
  int AfterChildPaint(int index, const char* name, HDC hdc) override;

  HWND textEdit() const { return textEdit_; }
  const TextSettings& settings() const { return settings_; }
  const char* faceCaption() const { return faceCaption_; }
  int lastTextLength() const { return textLength_; }
  // The "font1" click: the font dialog with the character map; 1 after OK.
  int RunFontDialog();

 protected:
  int SetData() override;
  void OnRow(int row) override;

 private:
  void MakeTextFont();

  HWND textEdit_ = nullptr;
  TextSettings settings_ = {};
  char faceCaption_[64] = {};
  HBRUSH editBrush_ = nullptr;
  int textLength_ = 0;
};

// The edit's subclass: Enter sends WM_COMMAND 0x100 to the panel, then the edit runs as usual.
LRESULT CALLBACK TextInProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
UINT_PTR CALLBACK FontDialogHook(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK CharacterMapProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Brings the map font (and the zoom font) up to date after a choice in control `control`
// (1136 faces, 1137 styles, 0 none) of the dialog.
void CharacterMapFont(HWND dialog, int control);

// The process-wide state of the text panel, its font dialog and character map.
struct TextPanelState {
  static constexpr int kColumns = 15;
  static constexpr int kCells = 225;
  static constexpr int kCell = 20;
  static constexpr int kMapSize = 300;
  static constexpr int kZoom = 40;

  LOGFONT textFont = {};
  HFONT font = nullptr;
  LOGFONT* trueType = nullptr;  // grows by 50 records
  int trueTypeCount = 0;
  int trueTypeCapacity = 0;
  int mapOpen = 0;
  int fontChanged = 0;
  int chosenCell = -1;
  int highlightCell = -1;
  RECT zoom = {};
  RECT preview = {};
  int x = 0, y = 0, width = 0, height = 0;
  int openLeft = 0, openWidth = 0;  // how far the dialog opens out to the left and in width
  LOGFONT mapFont = {};
  LOGFONT zoomFont = {};
  unsigned char cells[kCells] = {};
  HFONT localeFont = nullptr;
  WNDPROC editProc = nullptr;
  HWND map = nullptr;
  HWND panel = nullptr;
  HWND owner = nullptr;
  HINSTANCE instance = nullptr;
};
TextPanelState& TextPanel();
// The one-byte code of cell i.
inline unsigned char CharacterMapCode(int cell) { return static_cast<unsigned char>((0x21 + cell) % 256); }
// The 40 x 40 zoom square of a cell, kept inside the 300 x 300 map.
RECT CharacterMapZoomSquare(int cell);
// The first TrueType font that matches face and character set into *font; false when none.
bool CompleteFromTrueType(LOGFONT* font);
