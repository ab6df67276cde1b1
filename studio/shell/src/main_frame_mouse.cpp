// Press, move and release in the view: camera, object and light drags on the drag copy,
// panning, the crop band and the colour pick; and moving the captionless window.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/pictor2.h"
#include "panels/page_objects.h"
#include "panels/transparent_colors.h"
#include "scene/drag.h"
#include "scene/export_choices.h"
#include "scene/page_sync.h"
#include "scene/playback.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "scene/studio_state.h"
#include "shell/main_frame.h"
#include "shell/messages.h"

namespace {

// One pixel of drag turns the camera 0.015625 * 180 = 2.8125 degrees, so a drag of 128 pixels,
// half the 256-pixel view, makes a full turn.
constexpr float kDragDegrees = 0.015625f * 180;
// A press within this strip at the top of the frame arms the window move in MouseDown.
constexpr int kTitleStripWidth = 700;
constexpr int kTitleStripHeight = 30;

// The right and bottom edges count as outside, so an empty rectangle contains no point.
bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

// Returns the first pressed view button in this fixed order, or -1 when none is down.
// ChildMouseMove switches on the result to choose which camera value a drag changes.
int CMainFrame::ViewPressed() const {
  CMainFrame* self = const_cast<CMainFrame*>(this);
  for (FrameChild button : {FC_SUR, FC_ROLL, FC_MOVE, FC_DOLLY})
    if (self->IsPressed(button)) return button;
  return -1;
}

// Mode 0 shows the arrow and modes below kBusyCursor use their own entry of g_viewCursors. For
// other modes the cursor stays as it is, and previousCursor still receives a handle that
// ChildMouseUp can set again.
void CMainFrame::SetModeCursor() {
  HCURSOR cursor = mouseMode == 0 ? g_viewCursors[kArrowCursor]
                                  : (mouseMode < kBusyCursor ? g_viewCursors[mouseMode] : nullptr);
  previousCursor = cursor ? SetCursor(cursor) : GetCursor();
}

// The picture's rectangle in the view at the current zoom, each side within the view.
bool CMainFrame::PictureRect(RECT* rect, bool customSizeMode) const {
  const SceneDesc& scene = m_oImageDesc.oSceneDesc;
  if (customSizeMode) {
    *rect = {0, 0, kViewSize, kViewSize};
    return true;
  }
  // A side that overflows is cut to the view and starts at 0; a smaller one is centred. A width of
  // 800 at zoom 0.25 gives 200, so left is 28 and right 228.
  int w = std::min(kViewSize, static_cast<int>(scene.iRenderWidth * zoom));
  int h = std::min(kViewSize, static_cast<int>(scene.iRenderHeight * zoom));
  int left = (kViewSize - w) / 2;
  int top = (kViewSize - h) / 2;
  *rect = {left, top, left + w, top + h};
  return true;
}

// Sets up the state that ChildMouseMove and ChildMouseUp work from. It returns 0 for a press it
// has taken and 1 for one it leaves to the child.
int CMainFrame::ChildMouseDown(int index, const char*, short button, short x, short y) {
  // Only the view takes the press over; every other child keeps its own press and click.
  if (button != 1 || index != Child(FC_DISPLAY)) return 1;
  if (mouseMode == 10) {
    cropStart = {x, y};
    if (cropBandShown) {
      // With a band already on screen, a press inside it grabs it for moving. A press outside
      // leaves it standing and starts no drag.
      cropMoving = cropDragging = Inside(cropBand, x, y) ? 1 : 0;
      cropLast = {x, y};
    } else {
      const SceneDesc& scene = m_oImageDesc.oSceneDesc;
      float w = std::min(static_cast<float>(kViewSize), scene.iRenderWidth * zoom);
      float h = std::min(static_cast<float>(kViewSize), scene.iRenderHeight * zoom);
      float left = scene.iRenderWidth * zoom > kViewSize ? 0 : (kViewSize - scene.iRenderWidth * zoom) / 2;
      float top = scene.iRenderHeight * zoom > kViewSize ? 0 : (kViewSize - scene.iRenderHeight * zoom) / 2;
      if (x >= left && x < left + w && y >= top && y < top + h) {
        // The band starts empty at the press point; OnCropMove stretches it from cropStart. A
        // press outside the picture starts none.
        cropBand = {x, y, x, y};
        HDC dc = GetDC(GetChildImageHWND(index));
        DrawFocusRect(dc, &cropBand);
        ReleaseDC(GetChildImageHWND(index), dc);
        cropBandShown = 1;
        cropDragging = 1;
      } else {
        cropDragging = 0;
      }
    }
  } else {
    SetModeCursor();
  }
  // lastPoint advances with each handled move and yields the step since the one before, while
  // pressPoint keeps the start of the drag until the release.
  lastPoint = pressPoint = {x, y};
  currentPoint = {0, 0};
  // DrawLarger measures the pan from these anchors when the view is painted.
  panAnchorX = x;
  panAnchorY = y;
  viewButtonDown = 1;
  // While this is 0, the next move counts as the first of the drag and may call CopyDescForDrag.
  dragMoved = 0;
  if (g_playing) {
    ClickPlayerButton("Pause");
    // Remembers that the press paused the playback, so that the release restarts it only in that
    // case.
    g_pausedPlayback = 1;
  }
  return 0;
}

void CMainFrame::DebugCropBand() {
  DebugTrace("%d %d %d %d", static_cast<int>(savedBand.left), static_cast<int>(savedBand.top),
             static_cast<int>(savedBand.right), static_cast<int>(savedBand.bottom));
  DebugTrace("%d %d %f", static_cast<int>(cropBand.right - cropBand.left),
             static_cast<int>(cropBand.bottom - cropBand.top), savedBandScale);
}

// Moves or stretches the band on screen, then stores it relative to the picture's corner together
// with its scale, which is what RescaleCropBand needs after a zoom change.
void CMainFrame::OnCropMove(int x, int y) {
  if (!cropBandShown || !cropDragging) return;
  HWND picture = GetChildImageHWND(Child(FC_DISPLAY));
  HDC dc = GetDC(picture);
  // DrawFocusRect inverts pixels, so drawing the same rectangle again erases it. This must happen
  // before cropBand changes, or the old outline would stay on screen.
  DrawFocusRect(dc, &cropBand);
  const SceneDesc& scene = m_oImageDesc.oSceneDesc;
  RECT area = {};
  PictureRect(&area, g_customSizeMode != 0);
  if (cropMoving) {
    int dx = x - cropLast.x;
    int dy = y - cropLast.y;
    RECT moved = {cropBand.left + dx, cropBand.top + dy, cropBand.right + dx, cropBand.bottom + dy};
    // A step that would push any side out of the picture is dropped whole, so the band keeps its
    // size. With left at 10 and the area starting at 0, a dx of -12 is refused.
    if (moved.left >= area.left && moved.top >= area.top && moved.right <= area.right && moved.bottom <= area.bottom)
      cropBand = moved;
    // This advances even after a refused step, so refused distance is not added to the next one.
    cropLast = {x, y};
  } else {
    float left = scene.iRenderWidth * zoom > kViewSize ? 0 : (kViewSize - scene.iRenderWidth * zoom) / 2;
    float top = scene.iRenderHeight * zoom > kViewSize ? 0 : (kViewSize - scene.iRenderHeight * zoom) / 2;
    int right = static_cast<int>(std::min(static_cast<float>(kViewSize), left + scene.iRenderWidth * zoom));
    int bottom = static_cast<int>(std::min(static_cast<float>(kViewSize), top + scene.iRenderHeight * zoom));
    int cx = std::clamp(x, static_cast<int>(left), right);
    int cy = std::clamp(y, static_cast<int>(top), bottom);
    // Taking the smaller and larger coordinate lets the band be drawn in any direction. From (100,
    // 100) to (60, 140) it becomes {60, 100, 100, 140}.
    cropBand = {std::min(cropStart.x, cx), std::min(cropStart.y, cy), std::max(cropStart.x, cx),
                std::max(cropStart.y, cy)};
  }
  DrawFocusRect(dc, &cropBand);
  ReleaseDC(picture, dc);
  int w = g_customSizeMode ? g_customWidth : scene.iRenderWidth;
  int h = g_customSizeMode ? g_customHeight : scene.iRenderHeight;
  int offsetX = std::max(0, static_cast<int>((kViewSize - w * zoom) * 0.5f));
  int offsetY = std::max(0, static_cast<int>((kViewSize - h * zoom) * 0.5f));
  // For a picture 128 wide at zoom 1 the offset is 64, so a band starting at 80 in the view is
  // saved as 16.
  savedBand = {cropBand.left - offsetX, cropBand.top - offsetY, cropBand.right - offsetX, cropBand.bottom - offsetY};
  // In custom size mode the scale is the one that fits the longer side to the view: 512 x 256
  // gives 256 / 512 = 0.5.
  savedBandScale = g_customSizeMode ? static_cast<float>(kViewSize) / std::max(w, h) : zoom;
  DebugCropBand();
}

// With a model, renders the drag copy and shows it without an undo entry. With none, it shows the
// scene itself again, which is enough for panning a background.
void CMainFrame::ReShowDrag() {
  if (m_oImageDesc.oSceneDesc.szModelPath[0]) {
    if (axesRefresh) SetCoordinateAxes(&g_dragDesc);
    int bits = PT2Drag(&g_dragDesc, GetChildImageHWND(Child(FC_DISPLAY)));
    // DrawCoordinateAxes reads its points from m_oImageDesc, not from the drag copy, so they have
    // to be copied before ShowImage paints.
    if (axesRefresh)
      std::copy(std::begin(g_dragDesc.oSceneDesc.aiAxisPoints), std::end(g_dragDesc.oSceneDesc.aiAxisPoints),
                m_oImageDesc.oSceneDesc.aiAxisPoints);
    ShowImage(&g_dragDesc, 0, bits);
    if (g_playing) ClickPlayerButton("Play");
    // With the axes shown the flag stays set, and each further drag step recomputes them.
    if (!g_showAxes) axesRefresh = 0;
  } else {
    // ShowImage refuses a scene without a model path unless this flag or backgroundOnly is set, so
    // it is raised just for this call.
    panReShow = 1;
    ShowImage(&m_oImageDesc, 0, 32);
    panReShow = 0;
  }
}

// Applies one mouse step to the drag copy. The first match wins: panning, then a pressed view
// button, then a selected light, then an object drag.
int CMainFrame::ChildMouseMove(int index, const char*, unsigned, short x, short y) {
  if (index != Child(FC_DISPLAY) || !viewButtonDown) return 1;
  currentPoint = {x, y};
  panPointX = x;
  panPointY = y;
  // Done only on the first move, because later moves add their steps to what g_dragDesc already
  // holds; copying again would lose them.
  if (!dragMoved && mouseMode != 0 && mouseMode != 9 && mouseMode != 10) CopyDescForDrag();
  if (mouseMode == 10) {
    OnCropMove(x, y);
    // Leaving here keeps dragMoved at 0, so releasing a crop drag does not render the scene again.
    return 1;
  }
  SceneDesc& drag = g_dragDesc.oSceneDesc;
  int dx = x - lastPoint.x;
  int dy = y - lastPoint.y;
  int pressed = ViewPressed();
  int light = g_pAdLight ? g_pAdLight->GetSelectedLight() : 0;
  int objectBits = g_objectDragMode & 0x7;
  if (mouseMode == 5) {
    // No value changes here: showing the picture again paints the view, and DrawLarger turns the
    // new panPoint into a shift.
    ReShowDrag();
  } else if (pressed >= 0) {
    lastDelta = {dx, dy};
    switch (pressed) {
      case FC_SUR:
        drag.fCamElevation += dy * kDragDegrees;
        drag.fCamAzimuth -= dx * kDragDegrees;
        break;
      case FC_ROLL:
        // The axis with the larger movement decides the roll, and dy wins a tie. With dx = -8 and
        // dy = 3, the roll grows by 8 * 2.8125 = 22.5 degrees.
        drag.fCamRoll -= (std::abs(dx) > std::abs(dy) ? dx : dy) * kDragDegrees;
        break;
      case FC_MOVE:
        drag.fCamPanX += dx;
        drag.fCamPanY += dy;
        break;
      default:
        // 32 pixels downwards add 2 * 32 / 64 = 1 to the distance.
        drag.fCamDistance += 2 * dy * 0.015625f;
        // The nearest distance depends on the field of view: at 40 it is 1, at 20 it is 2. The
        // test also avoids a division by zero.
        if (drag.fFieldOfView > 0) drag.fCamDistance = std::max(drag.fCamDistance, 40.0f / drag.fFieldOfView);
        break;
    }
    ReShowDrag();
  } else if (light) {
    lastDelta = {dx, dy};
    // The panel numbers its lights from 1.
    RotateLightByDrag(light - 1, &g_dragDesc, dx, dy);
    ReShowDrag();
  } else if (mouseMode != 9 && objectBits) {
    lastDelta = {dx, dy};
    // With bit 0 set, the step grows with the camera distance: 10 pixels at distance 5 become 10 *
    // 5 * 0.4 = 20. lastDelta keeps the unscaled step.
    if (objectBits & 0x1) {
      dx = static_cast<int>(dx * drag.fCamDistance * 0.4f);
      dy = static_cast<int>(dy * drag.fCamDistance * 0.4f);
    }
    DragObject(g_objectDragMode, dx, dy);
    // With the axes hidden this asks for one recomputation of their points; ReShowDrag clears the
    // flag again.
    if (!g_showAxes) axesRefresh = 1;
    ReShowDrag();
  }
  lastPoint = {x, y};
  dragMoved = 1;
  return 1;
}

// Ends the drag: handles a colour pick, resumes playback, copies the dragged values back into the
// scene and renders it again if something changed.
int CMainFrame::ChildMouseUp(int index, const char*, short button, short x, short y) {
  if (button != 1 || index != Child(FC_DISPLAY)) return 1;
  cropRelease = {x, y};
  cropMoving = 0;
  if (previousCursor) SetCursor(previousCursor);
  bool rendered = false;
  const OutputDesc& output = m_oImageDesc.oOutputDesc;
  if (output.iTransparencyMode == 2 && g_colorPickAction) {
    if (PickTransparentColor(g_colorPickAction, x, y, zoom) == 1 &&
        (m_oImageDesc.oSceneDesc.iRenderFlags & RENDER_OUTPUT_PREVIEW) && output.iTransparencyMode) {
      RenderAndShow(1);
      // The pick has already rendered the picture, so the render further down is skipped.
      rendered = true;
    }
  }
  viewButtonDown = 0;
  if (g_pausedPlayback) {
    ClickPlayerButton("Play");
    g_pausedPlayback = 0;
  }
  int pressed = ViewPressed();
  bool changed = mouseMode == 5;
  if (!changed && (pressed >= 0 || IsPressed(FC_DRAG))) {
    changed = true;
    if (g_pAdExport) g_pAdExport->ShowEstimate(0);
  } else if (!changed && (g_objectDragMode & 0x7)) {
    changed = true;
  } else if (!changed && g_pAdLight && g_pAdLight->GetSelectedLight()) {
    changed = true;
    SyncLightPage();
  }
  // Until now the drag has changed only g_dragDesc. The camera, the object's placement and the
  // selected light are taken over here, ahead of the render that needs them.
  if (mouseMode != 9 && mouseMode != 10) {
    SceneDesc& scene = m_oImageDesc.oSceneDesc;
    const SceneDesc& drag = g_dragDesc.oSceneDesc;
    scene.fCamDistance = drag.fCamDistance;
    scene.fCamAzimuth = drag.fCamAzimuth;
    scene.fCamElevation = drag.fCamElevation;
    scene.fCamPanX = drag.fCamPanX;
    scene.fCamPanY = drag.fCamPanY;
    scene.fCamRoll = drag.fCamRoll;
    AnmDesc& anm = m_oImageDesc.oAnmDesc;
    std::copy(std::begin(g_dragDesc.oAnmDesc.fPosition), std::end(g_dragDesc.oAnmDesc.fPosition), anm.fPosition);
    std::copy(std::begin(g_dragDesc.oAnmDesc.fRotation), std::end(g_dragDesc.oAnmDesc.fRotation), anm.fRotation);
    std::copy(std::begin(g_dragDesc.oAnmDesc.fScale), std::end(g_dragDesc.oAnmDesc.fScale), anm.fScale);
    int light = g_pAdLight ? g_pAdLight->GetSelectedLight() : 0;
    // Selected lights count from 1 and the angle arrays from 0; 0 means that no light is selected.
    if (light >= 1 && light <= 4) {
      scene.fLightAngle1[light - 1] = drag.fLightAngle1[light - 1];
      scene.fLightAngle2[light - 1] = drag.fLightAngle2[light - 1];
    }
  }
  if (pressed == FC_SUR) SyncViewCombos();
  // A click without movement changes nothing worth a new render.
  if (changed && dragMoved && !rendered) {
    ReleaseDirectXRender();
    RerenderCurrentFrame();
    if (currentPage == 8 && advanceOpen[8]) RenderPageThumbnail(8);
  }
  if (mouseMode != 9) {
    // From here on pressPoint holds press minus release, not a position: (100, 80) released at
    // (130, 60) leaves (-30, 20).
    pressPoint = {pressPoint.x - x, pressPoint.y - y};
    currentPoint = {x, y};
    panPointX = x;
    panPointY = y;
  }
  InvalidateRect(GetChildImageHWND(Child(FC_DISPLAY)), nullptr, TRUE);
  return 0;
}

// Places the band for a new zoom, always starting from savedBand and not from the current
// cropBand, so rounding does not add up over several zoom changes.
void CMainFrame::RescaleCropBand(float* zoomValue, int* width, int* height) {
  if (!cropBandShown) return;
  int left = std::max(0, static_cast<int>((kViewSize - *width * *zoomValue) * 0.5f));
  int top = std::max(0, static_cast<int>((kViewSize - *height * *zoomValue) * 0.5f));
  // A saved scale of 0 counts as 1 to avoid dividing by zero. A band saved at scale 1 from 10 to
  // 50 covers 20 to 100 at zoom 2, plus the picture's offset.
  float scale = (g_customSizeMode ? g_customZoom : *zoomValue) / (savedBandScale ? savedBandScale : 1.0f);
  cropBand = {left + static_cast<int>(savedBand.left * scale), top + static_cast<int>(savedBand.top * scale),
              left + static_cast<int>(savedBand.right * scale), top + static_cast<int>(savedBand.bottom * scale)};
  DebugTrace("iLeft = %d, iTop = %d", left, top);
  DebugTrace("DrawRect = %d, %d, %d, %d", static_cast<int>(cropBand.left), static_cast<int>(cropBand.top),
             static_cast<int>(cropBand.right), static_cast<int>(cropBand.bottom));
}

// Converts the band from view pixels to picture pixels. The result stays all zero when the zoom is
// not positive, the band starts outside the picture or its area is empty.
void CMainFrame::GetCropRect(RECT* out) {
  *out = {0, 0, 0, 0};
  const SceneDesc& scene = m_oImageDesc.oSceneDesc;
  bool custom = g_customSizeMode != 0;
  float z = custom ? g_customZoom : zoom;
  float W = custom ? g_customCanvas : scene.iWidth;
  float H = custom ? g_customCanvas : scene.iHeight;
  float CW = custom ? g_customWidth : scene.iRenderWidth;
  float CH = custom ? g_customHeight : scene.iRenderHeight;
  float X0 = custom ? g_customOffsetX : scene.iOffsetX;
  float Y0 = custom ? g_customOffsetY : scene.iOffsetY;
  if (z <= 0) return;
  float pictureX, pictureY, originX = 0, originY = 0;
  if (W * z > kViewSize || H * z > kViewSize) {
    pictureX = CW * z > kViewSize ? 0 : (kViewSize - CW * z) * 0.5f;
    pictureY = CH * z > kViewSize ? 0 : (kViewSize - CH * z) * 0.5f;
    // Scroll values count pixels of the bitmap, which ShowImage reduces below zoom 1. A scroll of
    // 40 at zoom 0.5 therefore means 80 picture pixels; above zoom 1 it already counts picture
    // pixels.
    originX = z <= 1 ? scrollX / z : scrollX;
    originY = z <= 1 ? scrollY / z : scrollY;
  } else {
    // A canvas 400 wide at zoom 0.5 starts at (256 - 200) / 2 = 28; an offset of 20 moves the
    // picture to 38. A band starting at 58 then maps to 20 / 0.5 = 40.
    pictureX = (kViewSize - W * z) * 0.5f + X0 * z;
    pictureY = (kViewSize - H * z) * 0.5f + Y0 * z;
  }
  float offsetX = cropBand.left - pictureX;
  float offsetY = cropBand.top - pictureY;
  if (offsetX < 0 || offsetX >= CW * z || offsetY < 0 || offsetY >= CH * z) return;
  int left = static_cast<int16_t>(offsetX / z + originX);
  int top = static_cast<int16_t>(offsetY / z + originY);
  int right = static_cast<int16_t>(left + (cropBand.right - cropBand.left) / z);
  int bottom = static_cast<int16_t>(top + (cropBand.bottom - cropBand.top) / z);
  // A press without a drag leaves a band of no size, which ends here.
  if (right <= left || bottom <= top) return;
  *out = {left, top, right, bottom};
}

int CMainFrame::ResetMouseMode() {
  Press(FC_CROP, 0);
  // Clicked after its release, so that the click finds the button up. The view buttons below are
  // only released, without a click.
  ClickOwn(FC_CROP);
  for (FrameChild button : {FC_SUR, FC_ROLL, FC_MOVE, FC_DOLLY}) Press(button, 0);
  return 1;
}

int CMainFrame::ResetViewModes() {
  ResetMouseMode();
  Press(FC_DRAG, 0);
  return 1;
}

// The pan position follows at the next paint outside a pan drag, when DrawLarger copies the scroll
// values into it.
int CMainFrame::ResetScroll() {
  scrollY = scrollX = 0;
  SetChildScrollValue(Child(FC_VSCROLL), 0);
  SetChildScrollValue(Child(FC_HSCROLL), 0);
  return 1;
}

int CMainFrame::MouseDown(short, short x, short y) {
  windowPressPoint = {x, y};
  bool strip = x >= 0 && x < kTitleStripWidth && y >= 0 && y < kTitleStripHeight;
  windowDragArmed = strip;
  if (strip) windowDragging = 1;
  return 1;
}

int CMainFrame::MouseMove(short, short, short) {
  if (windowDragging) {
    // The captionless window has no title bar to drag, so the system's own move command is
    // requested instead.
    SendMessage(GetHWND(), WM_SYSCOMMAND, SC_MOVE, 0);
  } else {
    // A move without a press in the strip gives up the mouse capture.
    ReleaseCapture();
    windowDragArmed = 0;
  }
  return 1;
}

int CMainFrame::MouseUp(short, short, short) {
  windowDragArmed = 0;
  windowDragging = 0;
  return 1;
}
