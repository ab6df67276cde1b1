// The player bar's buttons and slider, the custom image size, the object mouse modes and the
// crop band toggle.
#include <cstdio>

#include "panels/page_objects.h"
#include "scene/export_choices.h"
#include "scene/playback.h"
#include "scene/save_output.h"
#include "scene/scene_globals.h"
#include "shell/command_families.h"
#include "shell/main_frame.h"

namespace {

constexpr int kPlay = 0x10000599;
constexpr int kStop = 0x1000059a;
constexpr int kPause = 0x1000059b;
constexpr int kShowFrame = 0x1000059e;
constexpr int kCustomSize = 0x1000059f;
constexpr int kObjectMode = 0x100005a4;
constexpr int kCropMode = 0x10000413;
constexpr int kCachedSize = 256;

// The low word is the width and the high word the height: 0x00F00140 gives 320 and 240, captioned
// "320X240". As 320 exceeds 256, play is then enabled only if the first zoom row is selected.
void CustomSize(CMainFrame* frame, int value) {
  const int width = value & 0xffff, height = (value >> 16) & 0xffff;
  std::snprintf(frame->sizeCaption, sizeof frame->sizeCaption, "%dX%d", width, height);
  if (g_pPlayerBar) {
    // Frames larger than the cache play only while the preview fits them.
    bool fits = width <= kCachedSize && height <= kCachedSize;
    bool fitting = frame->zoomList && SendMessage(frame->zoomList, LB_GETCURSEL, 0, 0) == 0;
    g_pPlayerBar->EnablePlay(fits || fitting);
  }
  frame->RepaintChild(FC_SIZECOM);
}

// The mode is assigned last, after the reset and the release of FC_DRAG. A value of 1 gives mode
// 6.
void ObjectMode(CMainFrame* frame, int value) {
  frame->ResetMouseMode();
  frame->Press(FC_DRAG, 0);
  frame->mouseMode = value + 5;
}

void CropMode(CMainFrame* frame, int value) {
  if (value) {
    frame->mouseMode = 10;
    for (FrameChild row : {FC_SUR, FC_ROLL, FC_MOVE, FC_DOLLY}) frame->Press(row, 0);
    if (g_pAdObject) g_pAdObject->ClearMode();
    if (g_pAdLight) g_pAdLight->ClearLightSelection();
    if (g_pAdExport) g_pAdExport->ResetOptions();
    return;
  }
  // With no band on the picture, turning crop off changes nothing, not even the mouse mode.
  if (!frame->cropBandShown) return;
  HWND picture = frame->GetChildImageHWND(frame->Child(FC_DISPLAY));
  if (HDC dc = GetDC(picture)) {
    // DrawFocusRect works by XOR, so drawing the same rectangle again erases it. It must therefore
    // run before cropBand is cleared.
    DrawFocusRect(dc, &frame->cropBand);
    ReleaseDC(picture, dc);
  }
  frame->cropBand = RECT{0, 0, 0, 0};
  frame->cropBandShown = 0;
  InvalidateRect(picture, nullptr, TRUE);
  frame->ClickOwn(FC_SUR);
  frame->Press(FC_SUR, 1);
}

}  // namespace

// Returns 1 for any id, known or not. The check at the end covers the ids from kStop to
// kShowFrame, so starting playback leaves the export range alone, while stopping, pausing or
// showing a frame resets it if the current frame was chosen.
int PlayerSizeModeCommand(CMainFrame* frame, int id, LPARAM lParam) {
  const int value = static_cast<int>(lParam);
  switch (id) {
    case kPlay: StartPlayback(); break;
    case kStop: StopPlayback(); break;
    case kPause: SetCurrentFrame(g_playerFrame); break;
    case kShowFrame:
      // The command counts frames from 1 and the player from 0, so value 1 shows frame 0.
      g_playerFrame = value - 1;
      ShowFrame(value - 1, 1);
      break;
    case kCustomSize: CustomSize(frame, value); break;
    case kObjectMode: ObjectMode(frame, value); break;
    case kCropMode: CropMode(frame, value); break;
    default: break;
  }
  // A frame the player moved to is no longer the exported one.
  if (id >= kStop && id <= kShowFrame && g_exportFrameChoice == FRAMES_CURRENT) m_oImageDesc.oOutputDesc.iFrameRange = 0;
  return 1;
}
