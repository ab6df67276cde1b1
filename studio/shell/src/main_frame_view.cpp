// The preview "#Display": the rendered buffer as a DIB, reduced below zoom 1, centred when it
// fits the 256 x 256 view and scrolled or panned when it does not; the captions and axes.
#include <algorithm>
#include <cstring>

#include "panels/page_objects.h"
#include "platform/controls.h"
#include "scene/image_routines.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "scene/studio_state.h"
#include "scene/undo_history.h"
#include "shell/main_frame.h"

#include "shell/shell_globals.h"

namespace {

constexpr int kHalfView = kViewSize / 2;

// A missing list gives LB_ERR, which differs from entry 0; UpdatePanState relies on that
// difference.
int ListSelection(HWND list) {
  return list ? static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0)) : LB_ERR;
}

// Caption children and the buffer each draws.
struct Caption {
  FrameChild child;
  // A pointer to member keeps the table static: it names the buffer, and the frame being painted
  // supplies the object.
  char (CMainFrame::*text)[256];
};

}  // namespace

// Turns a rendered buffer into the bitmap that PaintDisplay draws, and paints it at once. It
// returns 0 when there is nothing valid to show; a null desc drops the bitmap, so the next paint
// shows only the background.
int CMainFrame::ShowImage(ImageDesc* desc, int pushUndo, int bitsPerPixel) {
  if (!desc) {
    if (displayDib) DeleteObject(displayDib);
    displayDib = nullptr;
    displayBits = nullptr;
    return 1;
  }
  const SceneDesc& scene = desc->oSceneDesc;
  if (!scene.szModelPath[0] && !panReShow && !backgroundOnly) return 0;
  EnableChild(Child(FC_DISPLAY), 1);
  int bytesPerPixel = bitsPerPixel / 8;
  int width = scene.iWidth;
  int height = scene.iHeight;
  // The output buffers hold 800 x 800 pixels; a size beyond them is refused, never read past.
  if (width <= 0 || height <= 0 || bytesPerPixel <= 0 ||
      static_cast<long long>(width) * height * bytesPerPixel > static_cast<long long>(ImageDesc::kOutBufferBytes))
    return 0;
  // Below zoom 1 the bitmap is already reduced, 800 at 0.25 becoming 200. From 1 upwards it keeps
  // full size and is enlarged while painting.
  int dibWidth = zoom < 1 ? static_cast<int>(width * zoom) : width;
  int dibHeight = zoom < 1 ? static_cast<int>(height * zoom) : height;
  // A very small zoom can round a side down to 0, for which no bitmap can be made.
  if (dibWidth <= 0 || dibHeight <= 0) return 0;

  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = dibWidth;
  // The negative height makes the bitmap top-down, so its first row is the buffer's first row and
  // the pixels need no flipping.
  info.bmiHeader.biHeight = -dibHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
  info.bmiHeader.biCompression = BI_RGB;
  // The old device context goes before the old bitmap, since a bitmap must not be deleted while
  // selected into one.
  if (displayDibDC) DeleteDC(displayDibDC);
  displayDibDC = CreateCompatibleDC(nullptr);
  if (displayDib) DeleteObject(displayDib);
  displayBits = nullptr;
  displayDib = CreateDIBSection(displayDibDC, &info, DIB_RGB_COLORS, &displayBits, nullptr, 0);
  if (!displayDib || !displayBits) {
    displayDib = nullptr;
    return 0;
  }
  // The output settings are those of the frame's own scene even when desc is the drag copy; only
  // the pixels come from desc.
  bool markedColours = (m_oImageDesc.oSceneDesc.iRenderFlags & RENDER_OUTPUT_PREVIEW) &&
                       m_oImageDesc.oOutputDesc.iTransparencyMode != 0;
  const uint8_t* source = markedColours ? scene.pOutBuffer2.get() : scene.pOutBuffer.get();
  if (!source) return 0;
  if (zoom < 1)
    ResampleNearest(static_cast<uint8_t*>(displayBits), source, dibWidth, dibHeight, width, height, bytesPerPixel);
  else
    std::memcpy(displayBits, source, static_cast<size_t>(width) * height * bytesPerPixel);

  // Reached only after the pixels are in place, so a refused picture leaves no undo entry.
  if (pushUndo) RecordUndoState(desc);
  g_renderValid = 1;
  // Painting draws only what is invalid: the whole view is.
  HWND picture = GetChildImageHWND(Child(FC_DISPLAY));
  InvalidateRect(picture, nullptr, FALSE);
  // Sent directly, so the new picture is on screen before this returns and a drag shows every
  // step.
  SendMessage(picture, WM_PAINT, 0, 0);
  return 1;
}

void CMainFrame::FillView(HDC dc) {
  RECT view = {0, 0, displayRect.right - displayRect.left + 1, displayRect.bottom - displayRect.top + 1};
  FillRect(dc, &view, viewBackBrush);
}

// The view is composed in memory and copied in one go, so the cleared background is never seen on
// the window between two pictures.
void CMainFrame::CopyViewToWindow(HDC windowDc, HDC memoryDc) {
  BitBlt(windowDc, 0, 0, displayRect.right - displayRect.left, displayRect.bottom - displayRect.top, memoryDc, 0, 0,
         SRCCOPY);
}

int CMainFrame::AfterChildPaint(int index, const char* name, HDC hdc) {
  (void)name;
  static const Caption kCaptions[] = {{FC_ANTI1, &CMainFrame::antiAliasCaption},
                                      {FC_SPIN, &CMainFrame::spinCaption},
                                      {FC_VIEWCOM, &CMainFrame::viewCaption},
                                      {FC_ZOOMCOM, &CMainFrame::zoomCaption},
                                      {FC_SIZECOM, &CMainFrame::sizeCaption}};
  HGDIOBJ oldFont = g_hUiFont ? SelectObject(hdc, g_hUiFont) : nullptr;
  SetTextColor(hdc, 0);
  for (const Caption& caption : kCaptions) {
    if (index != Child(caption.child)) continue;
    SetBkMode(hdc, TRANSPARENT);
    const char* text = this->*caption.text;
    TextOut(hdc, 3, 1, text, static_cast<int>(std::strlen(text)));
  }
  if (index == Child(FC_FRAMEN)) {
    RECT child = {};
    GetChildRect(index, &child);
    SIZE extent = {};
    int length = static_cast<int>(std::strlen(frameNumberText));
    GetTextExtentPoint32(hdc, frameNumberText, length, &extent);
    SetBkMode(hdc, TRANSPARENT);
    // Aligns the number to the right: in a child 60 pixels wide, text of 24 starts at 36. Text
    // wider than the child starts at 0.
    TextOut(hdc, std::max(0, static_cast<int>(child.right - child.left + 1 - extent.cx)), 0, frameNumberText, length);
  }
  if (oldFont) SelectObject(hdc, oldFont);
  if (index == Child(FC_DISPLAY)) PaintDisplay(hdc);
  return 1;
}

// Turns panning on when the picture outgrows the view and off when it fits. A side of exactly 256
// still fits.
void CMainFrame::UpdatePanState(int dw, int dh) {
  // This runs from the display's paint, and a new face repaints the display again: only a
  // change of the pan button is applied.
  auto disarm = [this] {
    const int drag = Child(FC_DRAG);
    // A button that already has face 1 and is up needs no change. Touching it anyway would repaint
    // the display and come back here.
    const bool off = drag >= 0 && drag < childCount && children[drag].face == 1 && !IsPressed(FC_DRAG);
    if (!off) {
      SetChildOn(FC_DRAG, 0);
      Press(FC_DRAG, 0);
    }
    panArmed = 0;
  };
  if (dw <= kViewSize && dh <= kViewSize) {
    if (mouseMode == 5) {
      // Panning has nothing left to move, so the mouse goes back to mode 1 with its button
      // pressed, or to 0 without a scene.
      mouseMode = sceneLoaded ? 1 : 0;
      if (sceneLoaded) Press(FC_SUR, 1);
    }
    disarm();
  } else if (!panArmed) {
    if (ListSelection(zoomList) != 0) {
      SetChildFace(Child(FC_DRAG), -1);
      // Comes before the pan mode is set, because it clicks the crop button and releases the view
      // buttons; the pan button and mode 5 must have the last word.
      ResetMouseMode();
      EnableChild(Child(FC_DRAG), 1);
      Press(FC_DRAG, 1);
      mouseMode = 5;
      // While this is set, later paints skip the branch, so a mode chosen afterwards is not
      // overwritten.
      panArmed = 1;
      Press(FC_CROP, 0);
    } else {
      disarm();
    }
  }
}

// Composes the view in previewDC and copies it to the window. On the way it shows the scroll bars
// for the sides that overflow and updates the pan button.
void CMainFrame::PaintDisplay(HDC dc) {
  if (!previewDC) return;
  if (!displayDib) {
    FillView(previewDC);
    CopyViewToWindow(dc, previewDC);
    return;
  }
  const SceneDesc& scene = m_oImageDesc.oSceneDesc;
  int cw = scene.iRenderWidth;
  int ch = scene.iRenderHeight;
  // The bitmap is already reduced below zoom 1, so only enlargement is left to do here; scaling by
  // zoom again would shrink it twice.
  float f = zoom < 1 ? 1.0f : zoom;
  int sw = zoom < 1 ? static_cast<int>(cw * zoom) : cw;
  int sh = zoom < 1 ? static_cast<int>(ch * zoom) : ch;
  int dw = static_cast<int>(cw * zoom);
  int dh = static_cast<int>(ch * zoom);
  PictureChild(Child(FC_VSCROLL), dh > kViewSize);
  EnableChild(Child(FC_VSCROLL), dh > kViewSize);
  PictureChild(Child(FC_HSCROLL), dw > kViewSize);
  EnableChild(Child(FC_HSCROLL), dw > kViewSize);
  UpdatePanState(dw, dh);
  // Shown where it lies: raised, it would cover the preview's hit window, which takes the
  // mouse and the drops meant for the preview.
  SetWindowPos(GetChildImageHWND(Child(FC_DISPLAY)), nullptr, 0, 0, 0, 0,
               SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

  int xs = scene.iOffsetX;
  int ys = scene.iOffsetY;
  // The offsets centre the picture in a square of its longer side: 400 x 800 at zoom 0.25 gives xs
  // = 400 * 0.25 * 0.5 = 50 and ys = 0.
  if (zoom < 1) {
    xs = cw < ch ? static_cast<int>((ch - cw) * zoom * 0.5f) : 0;
    ys = cw > ch ? static_cast<int>((cw - ch) * zoom * 0.5f) : 0;
  }
  BITMAP dib = {};
  GetObject(displayDib, sizeof dib, &dib);
  int bw = dib.bmWidth;
  int bh = std::abs(dib.bmHeight);
  int tw = static_cast<int>(bw * f);
  int th = static_cast<int>(bh * f);
  HGDIOBJ oldDib = SelectObject(displayDibDC, displayDib);
  FillView(previewDC);
  if (th <= kViewSize && tw <= kViewSize) {
    // Puts the bitmap's centre on the view's centre. At zoom 1 with a bitmap 200 wide and xs = 0,
    // x is -100 + 128 = 28.
    int x = static_cast<int>(xs * f) - tw / 2 + kHalfView;
    int y = static_cast<int>(ys * f) - th / 2 + kHalfView;
    StretchBlt(previewDC, x, y, dw, dh, displayDibDC, xs, ys, sw, sh, SRCCOPY);
    CopyViewToWindow(dc, previewDC);
    imageRect = {x, y, x + dw, y + dh};
    if (g_showAxes) DrawCoordinateAxes(dc, (kViewSize - bw) / 2, (kViewSize - bh) / 2);
  } else {
    DrawLarger(dc, xs, ys, sw, sh, dw, dh, bw, bh);
  }
  // The bitmap must leave the device context here, so that ShowImage can delete it later.
  SelectObject(displayDibDC, oldDib);
  // The copy has wiped the band off the window. It has to be drawn again, since OnCropMove erases
  // it by inverting the same outline.
  if (cropBandShown) DrawFocusRect(dc, &cropBand);
}

// Draws a picture with at least one side larger than the view. A pan drag drives the scroll
// values; otherwise the scroll values drive the pan position.
void CMainFrame::DrawLarger(HDC dc, int xs, int ys, int sw, int sh, int dw, int dh, int bw, int bh) {
  int hr = dw - kViewSize;
  int vr = dh - kViewSize;
  int x = dw > kViewSize ? 0 : (kViewSize - dw) / 2;
  int y = dh > kViewSize ? 0 : (kViewSize - dh) / 2;
  // A side that fits has no positive range and stays at 0. One of 400 pixels can move from 0 to
  // 144.
  auto clamp = [](int value, int range) { return range > 0 ? std::clamp(value, 0, range) : 0; };
  if (mouseMode == 5 && viewButtonDown) {
    // Dragging from 100 to 90 adds 10 to the pan, so the picture follows the pointer to the left.
    panX += panAnchorX - panPointX;
    // The anchor catches up with the pointer, so a further paint without a mouse move adds
    // nothing.
    panAnchorX = panPointX;
    panY += panAnchorY - panPointY;
    panAnchorY = panPointY;
    panX = clamp(panX, hr);
    panY = clamp(panY, vr);
    scrollY = panY;
    scrollX = panX;
    StretchBlt(previewDC, x, y, dw, dh, displayDibDC, xs + panX, ys + panY, sw, sh, SRCCOPY);
    CopyViewToWindow(dc, previewDC);
    imageRect = {x, y, x + dw, y + dh};
    PictureChild(Child(FC_VSCROLL), 0);
    PictureChild(Child(FC_HSCROLL), 0);
    SetChildScrollValue(Child(FC_VSCROLL), scrollY);
    SetChildScrollValue(Child(FC_HSCROLL), scrollX);
    if (vr > 0) PictureChild(Child(FC_VSCROLL), 1);
    if (hr > 0) PictureChild(Child(FC_HSCROLL), 1);
  } else {
    scrollX = clamp(scrollX, hr);
    scrollY = clamp(scrollY, vr);
    StretchBlt(previewDC, x, y, dw, dh, displayDibDC, xs + scrollX, ys + scrollY, sw, sh, SRCCOPY);
    CopyViewToWindow(dc, previewDC);
    imageRect = {x, y, x + dw, y + dh};
    // Keeps both positions equal, so the next pan drag starts from where the scroll bars left the
    // picture.
    panX = scrollX;
    panY = scrollY;
  }
  SetChildScrollRange(Child(FC_VSCROLL), 0, std::max(vr, 0), 1);
  SetChildScrollRange(Child(FC_HSCROLL), 0, std::max(hr, 0), 1);
  if (g_showAxes) DrawCoordinateAxes(dc, -((bw - kViewSize) / 2), -((bh - kViewSize) / 2));
}

// Draws the axis letters and the lines from the origin. ox and oy move picture coordinates to
// where the bitmap lies in the view.
void CMainFrame::DrawCoordinateAxes(HDC dc, int ox, int oy) {
  const SceneDesc& scene = m_oImageDesc.oSceneDesc;
  float scale = zoom < 1 ? zoom : 1.0f;
  HGDIOBJ oldFont = g_hPanelFont ? SelectObject(dc, g_hPanelFont) : nullptr;
  TEXTMETRIC metrics = {};
  GetTextMetrics(dc, &metrics);
  int x0 = scene.iOffsetX;
  int y0 = scene.iOffsetY;
  int right = static_cast<int>(x0 + scene.iRenderWidth * zoom) - metrics.tmAveCharWidth - 2;
  int bottom = static_cast<int>(y0 + scene.iRenderHeight * zoom) - metrics.tmHeight - 2;
  POINT ends[3];
  // The second point belongs to Z and the third to Y, so the order of letters and colours must
  // match aiAxisPoints. Its entries 6 and 7 hold the origin.
  static const char kLabels[3] = {'X', 'Z', 'Y'};
  static const COLORREF kColours[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
  SetBkMode(dc, TRANSPARENT);
  for (int k = 0; k < 3; ++k) {
    int x = static_cast<int>(scene.aiAxisPoints[2 * k] * scale);
    int y = static_cast<int>(scene.aiAxisPoints[2 * k + 1] * scale);
    // The ends are held inside the picture, with the size of a letter kept free on the right and
    // at the bottom.
    ends[k] = {std::max(std::min(x, right), x0), std::max(std::min(y, bottom), y0)};
    SetTextColor(dc, kColours[k]);
    TextOut(dc, ends[k].x + ox, ends[k].y + oy, &kLabels[k], 1);
  }
  if (oldFont) SelectObject(dc, oldFont);
  int originX = static_cast<int>(scene.aiAxisPoints[6] * scale);
  int originY = static_cast<int>(scene.aiAxisPoints[7] * scale);
  // With the origin outside the picture only the letters are drawn, and no lines.
  if (originX < x0 || originX >= x0 + scene.iRenderWidth || originY < y0 || originY >= y0 + scene.iRenderHeight)
    return;
  BYTE r = 0, g = 0, b = 0;
  GetOverlayTextGrey(&r, &g, &b);
  HPEN pen = CreatePen(PS_SOLID, 0, RGB(r, g, b));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  for (const POINT& end : ends) {
    MoveToEx(dc, originX + ox, originY + oy, nullptr);
    LineTo(dc, end.x + ox, end.y + oy);
  }
  // The pen has to be deselected before it can be deleted.
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}
