// The frame player bar below the preview: Play, Pause, Stop, Prev and Next, a slider the
// bar draws itself, the current position and the number of positions, and the render
// indicator of the first pass. It reports to the main window with ParameterCommands.
#pragma once

#include "panels/page_objects.h"
#include "platform/gdi.h"

// Commands the bar sends its owner.
enum : int {
  PLAYER_PLAY = 0x10000599,
  PLAYER_STOP = 0x1000059a,
  PLAYER_PAUSE = 0x1000059b,
  PLAYER_SHOW_FRAME = 0x1000059e,
};

class CFramePlayerBar : public CPagePanel {
 public:
  // Children, in the skin's order.
  enum Row { SLIDER, PLAY, PAUSE, STOP, PREV, NEXT, TOTAL_TEXT, CURRENT_TEXT, RENDER, ROWS };

  static constexpr int kTimerId = 3;
  static constexpr int kTrackX = 78, kTrackY = 9, kTrackWidth = 253, kTrackHeight = 15;
  static constexpr int kThumbWidth = 16, kThumbHeight = 11;
  static constexpr int kThumbBase = 15;      // thumb's left edge in the track at position 1
  static constexpr float kThumbTravel = 222.0f;

  ~CFramePlayerBar() override;
  HWND Create(HWND parent, int x, int y, const char* folder, const char* skin);
  HWND CreatePanel(HWND parent, int x, int y, const char* folder, const char* skin) override;
  int SetData();
  int SetFrames(float newPositions, float newRatio);
  int SetInterval(int ms);
  int StartRenderIndicator(int running);
  int EnablePlay(BOOL on);
  int DrawSlider(int newPosition);

  unsigned long BeforeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
  int MouseDown(short button, short x, short y) override;
  int MouseUp(short button, short x, short y) override;
  int MouseMove(short keys, short x, short y) override;
  int ChildClick(int index, const char* name) override;
  int AfterChildPaint(int index, const char* name, HDC hdc) override;

  int Child(Row row) const { return rows[row]; }

  int playEnabled = 1;
  int renderStart = 0;
  int renderDone = 0;
  int dragging = 0;
  int thumbX = 15;
  int interval = 100;
  int playing = 0;
  int timerId = 0;
  char frameText[64] = "1";
  char totalText[64] = "1";
  HWND barWindow = nullptr;
  HDC thumbDC = nullptr;
  HBITMAP thumbBitmap = nullptr;
  void* thumbBits = nullptr;
  HDC trackDC = nullptr;
  HBITMAP trackBitmap = nullptr;
  HBITMAP cleanTrackBitmap = nullptr;
  void* trackBits = nullptr;
  void* cleanTrackBits = nullptr;
  float positions = 1.0f;
  float ratio = 1.0f;
  int position = 1;
  HWND owner = nullptr;

 private:
  void Send(int command, int value);
  void ShowText(Row row);
  void EnablePlayButton();
  int FrameValue() const;
  void MakeImages();
  void PaintCentred(int index, HDC hdc, const char* text, bool fill);
  int rows[ROWS] = {};
  HGDIOBJ thumbOld = nullptr;
  HGDIOBJ trackOld = nullptr;
};
