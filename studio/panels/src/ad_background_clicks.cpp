// The background Advance panel's clicks, palette presses, list messages and drawing.
#include "panels/ad_background.h"
#include "panels/color_picker.h"
#include "panels/panel_caption.h"

// Turns clicks and palette presses into mode, colour, placement and repeat changes, and draws the
// result. ChildClick sends arrows to SpinClick and handles the other children by row; the colour
// chooser and a palette press both end in TakeColour, which sends the mode before the colour and
// disables the picture controls. AfterChildPaint draws from colour_, placement_ and paletteDc_,
// the state these handlers and the setters share.
void CAdBackground::TakeColour(COLORREF colour) {
  SendParameter(kModeId, 1);
  SetChildButtonState(Id(kColourMode), 1);
  TileControlsOff();
  colour_ = colour;
  SendParameter(kColourId, static_cast<int>(colour));
  EnableChild(Id(kPictureMode), 0);
  InvalidateChild(Id(kSwatch));
}

void CAdBackground::PickFromPalette(short x, short y) {
  if (!paletteDc_) return;
  // The pressed point serves directly as a bitmap position, because AfterChildPaint copies the
  // palette unscaled from its corner (0, 0).
  const COLORREF pixel = GetPixel(paletteDc_, x, y);
  // The palette's blue background, and a point beyond the bitmap, are no colour.
  if (pixel == kPaletteBackground || pixel == CLR_INVALID) return;
  TakeColour(pixel);
}

int CAdBackground::Click() {
  DefaultPanelClick();
  ShowRepeatEdits();
  // The list keeps its selection in colour mode, so the tiled item alone is not enough: picture
  // mode must be pressed as well.
  SetRepeatControls(Selection() == kTiledItem && IsPressed(kPictureMode));
  return 1;
}

int CAdBackground::ChildClick(int index, const char*) {
  DefaultPanelClick();
  const int command = ChildIndex(index);
  if (command != kPlaceFace && command != kPlaceArrow) CloseDropList();
  int direction = 0;
  const int slot = ArrowSlot(command, &direction);
  if (slot >= 0) {
    SpinClick(slot, direction);
    return 1;
  }
  switch (command) {
    case kColourMode:
      SendParameter(kModeId, 1);
      InvalidateChild(Id(kSwatch));
      TileControlsOff();
      EnableChild(Id(kPictureMode), 0);
      SendParameter(kColourId, static_cast<int>(colour_));
      break;
    case kPictureMode:
      SendParameter(kModeId, 0);
      EnableChild(Id(kPlaceFace), 1);
      EnableChild(Id(kPlaceArrow), 1);
      SetChildFace(Id(kPlaceArrow), -1);
      SetRepeatControls(Selection() == kTiledItem);
      break;
    case kPlaceFace:
    case kPlaceArrow:
      DefaultPanelClick();
      if (list_.list()) {
        list_.Open();
        SetWindowPos(list_.list(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetFocus(list_.list());
      }
      break;
    case kSwatch:
    case kSwatchButton: {
      DefaultPanelClick();
      const COLORREF chosen = PickColor(owner_);
      // As a COLORREF, -1 is 0xFFFFFFFF, which no 0x00BBGGRR colour can equal, so it can stand for
      // no choice and leaves mode and colour as they were.
      if (chosen != static_cast<COLORREF>(-1)) TakeColour(chosen);
      break;
    }
    case kPictureSize:
    case kKeepAspect:
      SendParameter(command == kPictureSize ? kPictureSizeId : kKeepAspectId, IsPressed(command) ? 1 : 0);
      break;
    default:
      break;
  }
  return 1;
}

int CAdBackground::ChildMouseDown(int index, const char* name, short button, short x, short y) {
  if (index >= 0 && index == Id(kPalette)) {
    PickFromPalette(x, y);
    return 1;
  }
  return CPagePanel::ChildMouseDown(index, name, button, x, y);
}

// Moves end here without reaching the base class, so dragging over the palette picks nothing; only
// a press does.
int CAdBackground::ChildMouseMove(int, const char*, unsigned, short, short) { return 1; }

unsigned long CAdBackground::BeforeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  unsigned long result = 0;
  if (list_.Handle(msg, wParam, lParam, &result)) return result;
  return CPagePanel::BeforeProc(hwnd, msg, wParam, lParam);
}

int CAdBackground::AfterChildPaint(int index, const char*, HDC dc) {
  if (index < 0) return 1;
  if (index == Id(kSwatch)) {
    RECT r{};
    GetChildRect(index, &r);
    FillColorSwatch(&dc, &r, &colour_);
  } else if (index == Id(kPlaceFace)) {
    DrawPanelCaption(dc, 2, placement_, kListText);
  } else if (index == Id(kPalette) && paletteDc_) {
    RECT r{};
    GetChildRect(index, &r);
    BitBlt(dc, 0, 0, r.right - r.left, r.bottom - r.top, paletteDc_, 0, 0, SRCCOPY);
  }
  return 1;
}
