// The GIF option panel: set-up, setters, the colour-count list, the transparency image
// thumbnail and what it draws. Its clicks are in export_gif_clicks.cpp.
#include <cstring>
#include <vector>

#include "imaging/image.h"
#include "panels/ad_export.h"
#include "panels/item_picture.h"
#include "shell/shell_globals.h"

namespace {

ChildEntry g_gifTable[CExportGif::kRows] = {
    {"%Preview", 0, -1},  {"Export", 1, -1},    {"Estimate", 2, -1},  {"#FSize", 3, -1},    {"#color", 4, -1},
    {"color1", 5, -1},    {"@1trans1", 6, -1},  {"@1trans2", 7, -1},  {"@1trans3", 8, -1},  {"#tran", 9, -1},
    {"tran1", 10, -1},    {"%optim", 11, -1},   {"@2range1", 12, -1}, {"@2range2", 13, -1}, {"@2range3", 14, -1},
    {"#range3a", 15, -1}, {"range3a1", 16, -1}, {"range3a2", 17, -1}, {"#range3b", 18, -1}, {"range3b1", 19, -1},
    {"range3b2", 20, -1}, {"@3Pick1", 21, -1},  {"@3Pick2", 22, -1},  {"@3Pick3", 23, -1},  {"%TTog", 24, -1},
    {"%loop", 25, -1},
};

const NumberEditSpec kGifEdits[2] = {
    {CExportGif::kStart, CExportGif::kStartUp, CExportGif::kStartDown, 150, FALSE, 4, 0x1000055b, -1},
    {CExportGif::kEnd, CExportGif::kEndUp, CExportGif::kEndDown, 151, FALSE, 4, 0x1000055c, -1},
};

// The row number goes to the main window, not the count: choosing " 64" sends 3. SetSettings takes
// the same numbers.
const char* const kColourItems[9] = {"256", "196", "128", " 64", " 32", " 16", "  8", "  4", "  2"};
constexpr int kColourCommand = 0x10000557;
constexpr int kListHeight = 129;
constexpr int kThumbSize = 23;

}  // namespace

// Which option holds the exclusion, for all instances alike: 0 none, 1 transparency, 2 optimise.
// The click handlers read it to know whether the other one must be clicked off.
int CExportGif::exclusiveOption = 0;

CExportGif::CExportGif() : CExportOptions(kFSize) {
  Describe(g_gifTable, kRows, kGifEdits, 2);
  listColours_ = ListColours::Grey;
}

CExportGif::~CExportGif() { FreeItemPicture(&thumbDc_, &thumbBitmap_, &thumbBits_); }

int CExportGif::SetData() {
  SetColumn(0);
  BindChildTable();
  for (int row : {kColor, kTran, kFSize}) CreateCustomImage(Id(row));
  RECT face{}, arrow{};
  GetChildRect(Id(kColor), &face);
  GetChildRect(Id(kColorOpen), &arrow);
  // One pixel wider than face and arrow on either side: with face.left 10 and arrow.right 110 the
  // list starts at 9 and is 102 wide.
  list_.Create(panelWindow_, instance_, {face.left - 1, face.bottom, arrow.right - face.left + 2, kListHeight}, false);
  SendMessage(list_.list(), WM_SETFONT, reinterpret_cast<WPARAM>(g_hUiFont), 0);
  for (const char* text : kColourItems) list_.AddTextItem(text);
  list_.Finish(9);
  list_.onChoose = [this](int item) {
    std::strncpy(colourText_, kColourItems[item], sizeof colourText_ - 1);
    SendParameter(kColourCommand, item);
  };
  // The start box is hidden while the list is open. On closing, the face is redrawn with the text
  // that onChoose has stored by then.
  list_.onOpenChanged = [this](bool open) {
    ShowWindow(edits_[0], open ? SW_HIDE : SW_SHOW);
    if (!open) Redraw(kColor);
  };
  std::strcpy(colourText_, kColourItems[0]);
  // Selecting row 0 in Finish told nobody, so the starting choice is sent here.
  SendParameter(kColourCommand, 0);
  CreateNumberEdits();
  SetEstimateText("0");
  for (RangedValue& rv : ranges_) SetRangedValue(&rv, 1, 100, 0, 0);
  EnableRange(0);
  EnableChild(Id(kTran), 0);
  PictureChild(Id(kTran), 0);
  // Set without a click, so no range command is sent during set-up.
  SetOn(kRange1, 1);
  const ToolTipEntry tips[] = {{kPreview, 5152}, {kExport, 5153}};
  SetToolTipTexts(tips, 2);
  SetChildFace(Id(kPreview), 1);
  // Preview stays disabled until transparency is switched on.
  EnableChild(Id(kPreview), 0);
  return 1;
}

// Unknown ids are ignored but still answer 1. The values are stored and shown without a command
// going back. SetRangedValue takes them in another order: step, max, min, value.
int CExportGif::SetParameter(int id, int value, int max, int min, int step) {
  int slot = id == 0x10000467 ? 0 : id == 0x10000468 ? 1 : -1;
  if (slot < 0) return 1;
  SetRangedValue(&ranges_[static_cast<size_t>(slot)], step, max, min, value);
  ShowEditValue(edits_[static_cast<size_t>(slot)], ranges_[static_cast<size_t>(slot)].value);
  return 1;
}

void CExportGif::EnableRange(int on) {
  for (int row : {kStartUp, kStartDown, kEndUp, kEndDown}) EnableChild(Id(row), on);
  for (HWND edit : edits_) EnableWindow(edit, on);
}

void CExportGif::ShowThumbnail(int show) {
  EnableChild(Id(kTran), show);
  PictureChild(Id(kTran), show);
}

// Returns 1 only when a new thumbnail is in place. The new picture is complete before the old one
// is freed, so a file that cannot be read or converted leaves the old thumbnail standing. An empty
// path disables the thumbnail but keeps its picture.
int CExportGif::SetTransparencyImage(const char* path) {
  if (!path || !*path) {
    ShowThumbnail(0);
    return 0;
  }
  imaging::Image* image = imaging::ReadImage(path);
  if (!image) return 0;
  imaging::Image* zoomed = imaging::ZoomImage(image, kThumbSize, kThumbSize);
  std::vector<unsigned char> pixels(kThumbSize * kThumbSize * 4);
  bool copied = zoomed && imaging::ExportPixels(zoomed, 0, 0, kThumbSize, kThumbSize, "BGRA", pixels.data());
  imaging::DestroyImage(zoomed);
  imaging::DestroyImage(image);
  if (!copied) return 0;
  HDC screen = GetDC(panelWindow_);
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  void* bits = nullptr;
  BOOL made = MakeItemPicture(screen, kThumbSize, kThumbSize, pixels.data(), &dc, &bitmap, &bits);
  ReleaseDC(panelWindow_, screen);
  if (!made) return 0;
  FreeItemPicture(&thumbDc_, &thumbBitmap_, &thumbBits_);
  thumbDc_ = dc, thumbBitmap_ = bitmap, thumbBits_ = bits;
  EnableChild(Id(kTran), 1);
  Redraw(kTran);
  return 1;
}

int CExportGif::ClearPalette() {
  for (int row : {kPick1, kPick2, kPick3}) SetOn(row, 0);
  return 1;
}

// Goes through the click, so the main window gets the loop command; SetSettings only sets the
// toggle.
int CExportGif::SetLoop(int on) {
  ClickRow(kLoop, on);
  return 1;
}

// Rows are set rather than clicked, so no command goes out. The kind picks the transparency radio:
// 0 the first, 1 the second with the first pick, 2 the third with imagePath. A colourItem outside
// 0 to 8 leaves the colour as it is.
int CExportGif::SetSettings(int colourItem, int transparent, int kind, const char* imagePath, int optimise, int loop) {
  if (colourItem >= 0 && colourItem < 9) {
    std::strcpy(colourText_, kColourItems[colourItem]);
    SendMessage(list_.list(), LB_SETCURSEL, static_cast<WPARAM>(colourItem), 0);
    Redraw(kColor);
  }
  if (transparent) {
    SetOn(kTTog, 1);
    if (kind == 0 || kind == 2) ClearPalette();
    if (kind == 0) SetOn(kTrans1, 1);
    if (kind == 1) {
      SetOn(kTrans2, 1);
      SetOn(kPick1, 1);
    }
    if (kind == 2) {
      SetOn(kTrans3, 1);
      if (imagePath && *imagePath) SetTransparencyImage(imagePath);
    }
  }
  SetOn(kOptim, optimise);
  SetOn(kLoop, loop);
  return 1;
}

// Preview, optimise and transparency are switched off only if on, each with its own command, so
// nothing is sent for an option that was off already. The first range is clicked rather than set
// because its handler also disables the boxes.
int CExportGif::ResetOptions() {
  SetEstimateText("0");
  if (IsOn(kPreview)) {
    SendParameter(0x10000555, 0);
    SetOn(kPreview, 0);
  }
  if (IsOn(kOptim)) {
    SetOn(kOptim, 0);
    SendParameter(0x10000553, 0);
  }
  if (IsOn(kTTog)) {
    SendParameter(0x10000579, 0);
    SetOn(kTTog, 0);
  }
  for (int row : {kPick1, kPick2, kPick3, kTrans1, kTrans2, kTrans3, kRange2, kRange3}) SetOn(row, 0);
  ShowThumbnail(0);
  if (!IsOn(kRange1)) ClickRow(kRange1, 1);
  ShowEstimate(0);
  return 1;
}

int CExportGif::CloseDropList() {
  if (list_.IsOpen()) list_.Close();
  return 1;
}

int CExportGif::Click() {
  CloseDropList();
  return DefaultPanelClick();
}

unsigned long CExportGif::BeforeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A mouse choice hides the estimate; a choice by Enter leaves it.
  if (msg == WM_COMMAND && reinterpret_cast<HWND>(lParam) == list_.list() && HIWORD(wParam) == LBN_SELCHANGE)
    ShowEstimate(0);
  unsigned long result = 0;
  // A message the list took must not reach the base as well.
  if (HandleList(list_, msg, wParam, lParam, &result)) return result;
  return CExportOptions::BeforeProc(hwnd, msg, wParam, lParam);
}

int CExportGif::AfterChildPaint(int index, const char* name, HDC dc) {
  if (index == Id(kColor)) DrawCaption(dc, 2, 1, colourText_, kListText);
  // thumbDc_ is null until a picture has been loaded.
  if (index == Id(kTran) && thumbDc_)
    StretchBlt(dc, 0, 0, kThumbSize, kThumbSize, thumbDc_, 0, 0, kThumbSize, kThumbSize, SRCCOPY);
  return CExportOptions::AfterChildPaint(index, name, dc);
}
