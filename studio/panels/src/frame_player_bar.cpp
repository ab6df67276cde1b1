// The frame player bar: its own position, timer, slider and render indicator; every user
// action becomes a command to the main window.
#include "panels/frame_player_bar.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "imaging/image.h"
#include "platform/windowing.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

namespace {

// Indexed by Row: SetData stores each name's child index under the same number, and ChildClick
// searches that array to get back to the row.
const char* const kRowNames[CFramePlayerBar::ROWS] = {"#Slider", "Play",   "Pause",   "Stop",   "Prev",
                                                      "Next",    "#TText", "#CText", "#render"};

// Tooltip texts of Play .. #CText.
constexpr int kFirstTip = 5094;
constexpr int kRenderFaces = 7;
constexpr COLORREF kTextBack = 0xA3A7A1;
// The plain slider drawn when the bar's pictures cannot be read.
constexpr uint32_t kPlainTrack = 0xff3a3f49, kPlainGroove = 0xff20232a, kPlainThumb = 0xffc9cdc6;

// At 32 bits a pixel the rows have no padding, so callers may fill and copy width x height x 4
// bytes in one piece. They test *bits to see whether it worked.
HBITMAP MakeDib(HDC dc, int w, int h, void** bits) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

// The w x h pixels at (x, y) of a picture, as BGRA; false when it cannot be read.
bool ReadPixels(const char* path, int x, int y, int w, int h, void* out) {
  imaging::Image* picture = imaging::ReadImage(path);
  if (!picture) return false;
  bool read = imaging::ExportPixels(picture, x, y, w, h, "BGRA", out);
  imaging::DestroyImages(picture);
  return read;
}

void FillPlainTrack(void* bits) {
  auto* p = static_cast<uint32_t*>(bits);
  constexpr int w = CFramePlayerBar::kTrackWidth;
  for (int y = 0; y < CFramePlayerBar::kTrackHeight; ++y)
    for (int x = 0; x < w; ++x) p[y * w + x] = (y >= 6 && y <= 8 && x >= 8 && x < w - 8) ? kPlainGroove : kPlainTrack;
}

void FillPlainThumb(void* bits) {
  std::fill_n(static_cast<uint32_t*>(bits), CFramePlayerBar::kThumbWidth * CFramePlayerBar::kThumbHeight, kPlainThumb);
}

}  // namespace

// A bitmap cannot be deleted while selected into a DC, so the old ones go back first.
// cleanTrackBitmap is never selected.
CFramePlayerBar::~CFramePlayerBar() {
  if (thumbDC) {
    SelectObject(thumbDC, thumbOld);
    DeleteDC(thumbDC);
  }
  if (trackDC) {
    SelectObject(trackDC, trackOld);
    DeleteDC(trackDC);
  }
  for (HBITMAP bitmap : {thumbBitmap, trackBitmap, cleanTrackBitmap})
    if (bitmap) DeleteObject(bitmap);
}

HWND CFramePlayerBar::Create(HWND parent, int x, int y, const char* folder, const char* skin) {
  owner = parent;
  barWindow = CContent::Create(parent, x, y, WS_CHILD, folder, skin, folder, ".bmp", CNT_REGION_NONE);
  SetData();
  return barWindow;
}

HWND CFramePlayerBar::CreatePanel(HWND parent, int x, int y, const char* folder, const char* skin) {
  return Create(parent, x, y, folder, skin);
}

// Makes three bitmaps: the thumb, the track without it, and the track on which the two are put
// together. After set-up the clean copy is only read, so DrawSlider can wipe the old thumb with
// it.
void CFramePlayerBar::MakeImages() {
  HDC windowDC = GetDC(barWindow);
  thumbDC = CreateCompatibleDC(windowDC);
  thumbBitmap = MakeDib(thumbDC, kThumbWidth, kThumbHeight, &thumbBits);
  thumbOld = SelectObject(thumbDC, thumbBitmap);
  trackDC = CreateCompatibleDC(windowDC);
  trackBitmap = MakeDib(trackDC, kTrackWidth, kTrackHeight, &trackBits);
  cleanTrackBitmap = MakeDib(trackDC, kTrackWidth, kTrackHeight, &cleanTrackBits);
  trackOld = SelectObject(trackDC, trackBitmap);
  ReleaseDC(barWindow, windowDC);
  if (!thumbBits || !trackBits || !cleanTrackBits) return;
  // Without the pictures the bar still has a slider: a plain track and thumb.
  if (!ReadPixels(".\\CntData\\Mpp_r.bmp", 3, 83, kThumbWidth, kThumbHeight, thumbBits)) {
    DebugTrace("player bar: Mpp_r.bmp unreadable, plain thumb");
    FillPlainThumb(thumbBits);
  }
  if (!ReadPixels(".\\CntData\\Mpp.bmp", kTrackX, kTrackY, kTrackWidth, kTrackHeight, cleanTrackBits)) {
    DebugTrace("player bar: Mpp.bmp unreadable, plain track");
    FillPlainTrack(cleanTrackBits);
  }
  std::memcpy(trackBits, cleanTrackBits, kTrackWidth * kTrackHeight * 4);
}

int CFramePlayerBar::SetData() {
  SetColumn(255);
  for (int row = 0; row < ROWS; ++row) rows[row] = GetChildByName(kRowNames[row]);
  for (Row row : {TOTAL_TEXT, CURRENT_TEXT, RENDER}) CreateCustomImage(Child(row));
  EnableChild(Child(RENDER), 0);
  EnableChild(Child(SLIDER), 0);
  // A hidden window gets no mouse messages, so presses on the slider reach the bar and its
  // MouseDown.
  if (HWND hit = GetChildResponseHWND(Child(SLIDER))) ShowWindow(hit, SW_HIDE);
  PictureChild(Child(RENDER), 0);
  MakeImages();
  for (int row = PLAY; row <= CURRENT_TEXT; ++row) {
    char text[128] = {};
    LoadResString(kFirstTip + row - PLAY, text, sizeof text);
    SetChildToolTips(Child(static_cast<Row>(row)), text);
  }
  return 1;
}

void CFramePlayerBar::Send(int command, int value) {
  if (owner) SendMessage(owner, WM_COMMAND, static_cast<WPARAM>(static_cast<unsigned>(command)), value);
}

void CFramePlayerBar::ShowText(Row row) {
  PictureChild(Child(row), 0);
  PictureChild(Child(row), 1);
}

void CFramePlayerBar::EnablePlayButton() {
  // Pause, Stop, Prev and Next come through here, so that they do not undo an EnablePlay(FALSE).
  if (playEnabled) EnableChild(Child(PLAY), 1);
}

// The fraction is cut off: position 5 at a ratio of 2.5 gives frame 12.
int CFramePlayerBar::FrameValue() const { return static_cast<int>(static_cast<float>(position) * ratio); }

int CFramePlayerBar::SetFrames(float newPositions, float newRatio) {
  // At least 1, since the slider and the render indicator divide by it.
  positions = std::max(1.0f, newPositions);
  ratio = newRatio;
  position = 1;
  std::strcpy(frameText, "1");
  std::snprintf(totalText, sizeof totalText, "%d", static_cast<int>(positions));
  renderStart = 0;
  renderDone = 0;
  SetChildFace(Child(RENDER), 0);
  ShowText(TOTAL_TEXT);
  ShowText(CURRENT_TEXT);
  return 1;
}

// Returns the interval it replaces. -1 stops the timer; another value restarts it, so a running
// one is killed first.
int CFramePlayerBar::SetInterval(int ms) {
  int previous = interval;
  interval = ms;
  if (timerId || ms == -1) {
    KillTimer(barWindow, kTimerId);
    timerId = 0;
  }
  if (ms != -1) timerId = static_cast<int>(SetTimer(barWindow, kTimerId, static_cast<UINT>(ms), nullptr));
  return previous;
}

// renderStart is where the round begins; a running of 0 marks it as done at once, and the timer
// then leaves the indicator alone.
int CFramePlayerBar::StartRenderIndicator(int running) {
  renderStart = position;
  renderDone = running == 0;
  return 1;
}

int CFramePlayerBar::EnablePlay(BOOL on) {
  int enable = on ? 1 : 0;
  if (enable == playEnabled) return 1;
  EnableChild(Child(PLAY), enable);
  playEnabled = enable;
  SetChildFace(Child(PLAY), enable ? -1 : 1);
  return 1;
}

// Returns the position drawn, which is 1 for anything outside the range: with 10 positions, 11
// becomes 1. Next relies on this to go round. It paints straight onto the window, without waiting
// for a paint message.
int CFramePlayerBar::DrawSlider(int newPosition) {
  if (newPosition > static_cast<int>(positions) || newPosition < 1) {
    position = 1;
    newPosition = 1;
  }
  // Each position is worth kThumbTravel / positions pixels: with 100 positions, 51 lies half the
  // travel from the start. thumbX is kept for MouseDown even if nothing can be drawn.
  int offset = static_cast<int>(kThumbTravel / positions * static_cast<float>(newPosition - 1));
  thumbX = kTrackX + kThumbBase + offset;
  if (!trackBits || !cleanTrackBits || !thumbDC) return newPosition;
  std::memcpy(trackBits, cleanTrackBits, kTrackWidth * kTrackHeight * 4);
  BitBlt(trackDC, kThumbBase + offset, 0, kThumbWidth, kThumbHeight, thumbDC, 0, 0, SRCCOPY);
  HDC dc = GetDC(barWindow);
  BitBlt(dc, kTrackX, kTrackY, kTrackWidth, kTrackHeight, trackDC, 0, 0, SRCCOPY);
  ReleaseDC(barWindow, dc);
  return newPosition;
}

int CFramePlayerBar::ChildClick(int index, const char* name) {
  // An index that is not found gives ROWS, which ends in the default case.
  int row = static_cast<int>(std::find(rows, rows + ROWS, index) - rows);
  switch (row) {
    case PLAY:
      if (playing) return 1;
      playing = 1;
      PictureChild(Child(RENDER), 1);
      Send(PLAYER_PLAY, 0);
      EnableChild(Child(PLAY), 0);
      return 1;
    case PAUSE:
      if (!playing) return 1;
      Send(PLAYER_PAUSE, 0);
      playing = 0;
      EnablePlayButton();
      return 1;
    case STOP:
      playing = 0;
      PictureChild(Child(RENDER), 0);
      PictureChild(Child(CURRENT_TEXT), 0);
      std::strcpy(frameText, "1");
      PictureChild(Child(CURRENT_TEXT), 1);
      position = 1;
      Send(PLAYER_STOP, 0);
      EnablePlayButton();
      return 1;
    case PREV:
    case NEXT: {
      // Stepping ends playing, so the timer no longer moves the position.
      playing = 0;
      int last = static_cast<int>(positions);
      if (row == PREV) {
        // Before the first position comes the last: the slider shows the one that is sent.
        position = position - 1 < 1 ? last : position - 1;
        DrawSlider(position);
      } else {
        position = DrawSlider(position + 1);
      }
      Send(PLAYER_SHOW_FRAME, FrameValue());
      std::snprintf(frameText, sizeof frameText, "%d", position);
      ShowText(CURRENT_TEXT);
      EnablePlayButton();
      return 1;
    }
    default:
      (void)name;
      return 1;
  }
}

unsigned long CFramePlayerBar::BeforeProc(HWND, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_TIMER) {
    if (!playing) return 0;
    // While the thumb is dragged the mouse sets the position, not the timer.
    if (dragging) return 1;
    DrawSlider(position);
    if (++position > static_cast<int>(positions)) position = 1;
    float f = 0;
    if (!renderDone) {
      // How far the round has come, past the end if need be: from 90 of 100 to 5 is 100 - 90 + 5 +
      // 1 = 16. That gives 16 / 100 * 7 + 0.7 = 1.82, so face 1.
      float d = position > renderStart ? static_cast<float>(position - renderStart)
                                       : positions - static_cast<float>(renderStart) + static_cast<float>(position) + 1;
      f = std::min(static_cast<float>(kRenderFaces), d / positions * kRenderFaces + 0.7f);
      SetChildFace(Child(RENDER), static_cast<int>(f));
    }
    // The top face already shows at a distance of 91 in 100 (6.37 + 0.7 = 7.07), so the round is
    // over only when the position is back at its start. A start of 0, as SetFrames leaves it, is
    // no position, so there the last one ends it.
    if (static_cast<int>(f) == kRenderFaces &&
        (position == renderStart || (position == static_cast<int>(positions) && renderStart == 0))) {
      renderDone = 1;
      SetChildFace(Child(RENDER), 0);
    }
    std::snprintf(frameText, sizeof frameText, "%d", position);
    InvalidateChild(Child(CURRENT_TEXT));
    Send(PLAYER_SHOW_FRAME, FrameValue());
    return 0;
  }
  // The frame goes out once, on release; MouseMove only changes the slider and the number.
  if (msg == WM_LBUTTONUP && dragging) {
    dragging = 0;
    ReleaseCapture();
    Send(PLAYER_SHOW_FRAME, FrameValue());
    std::snprintf(frameText, sizeof frameText, "%d", position);
    ShowText(CURRENT_TEXT);
    return 0;
  }
  if (msg == WM_DESTROY && timerId) {
    KillTimer(barWindow, kTimerId);
    timerId = 0;
  }
  return 0;
}

int CFramePlayerBar::MouseDown(short button, short x, short y) {
  if (button != 1) return 1;
  if (x >= thumbX && x < thumbX + kThumbWidth && y >= kTrackY && y < 20) {
    // With the capture, moves and the release arrive even outside the bar.
    SetCapture(barWindow);
    dragging = 1;
  }
  return 1;
}

int CFramePlayerBar::MouseUp(short, short, short) { return 1; }

int CFramePlayerBar::MouseMove(short, short x, short) {
  if (!dragging) return 1;
  // Pixels from the thumb's leftmost place, in steps of one position, rounded: 10.2 steps give 10,
  // 10.6 give 11. The clamp then keeps it between 1 and the last position.
  float v = (static_cast<float>(x) - (kTrackX + kThumbBase)) / (kThumbTravel / positions) + 0.5f;
  v = std::clamp(v, 1.0f, positions);
  position = static_cast<int>(v);
  DrawSlider(position);
  std::snprintf(frameText, sizeof frameText, "%d", position);
  InvalidateChild(Child(CURRENT_TEXT));
  return 1;
}

// The drawing starts at the child's own corner, so its rectangle serves only for the size. The
// text is measured in the font already selected; in a width of 40 a text of 26 starts at 7, and
// one wider than the area at 0.
void CFramePlayerBar::PaintCentred(int index, HDC hdc, const char* text, bool fill) {
  RECT rect = {};
  GetChildRect(index, &rect);
  RECT area = {0, 0, rect.right - rect.left, rect.bottom - rect.top};
  if (fill) {
    HBRUSH brush = CreateSolidBrush(kTextBack);
    FillRect(hdc, &area, brush);
    DeleteObject(brush);
  }
  SIZE size = {};
  int length = static_cast<int>(std::strlen(text));
  GetTextExtentPoint32(hdc, text, length, &size);
  SetTextColor(hdc, 0);
  SetBkMode(hdc, TRANSPARENT);
  TextOut(hdc, std::max(0, static_cast<int>((area.right - size.cx) / 2)), 0, text, length);
}

int CFramePlayerBar::AfterChildPaint(int index, const char*, HDC hdc) {
  // The slider is drawn straight onto the window, where a repaint may wipe it, so it is drawn
  // again with each child.
  DrawSlider(position);
  HGDIOBJ previous = g_hPanelFont ? SelectObject(hdc, g_hPanelFont) : nullptr;
  // Only the running number fills its background, to wipe the number before it; the total is drawn
  // over the picture.
  if (index == Child(CURRENT_TEXT)) PaintCentred(index, hdc, frameText, true);
  else if (index == Child(TOTAL_TEXT)) PaintCentred(index, hdc, totalText, false);
  if (previous) SelectObject(hdc, previous);
  return 1;
}
