// A chosen custom size into the scene: a square canvas around the content, the preview
// fitted again and the pans kept on the same spot of the canvas.
#include <algorithm>

#include "popup_hosts.h"
#include "scene/playback.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "scene/studio_state.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

void ApplyChosenCustomSize(int value) {
  CMainFrame* frame = g_pMainFrame;
  if (frame && frame->GetHWND())
    SendMessage(frame->GetHWND(), WM_COMMAND, static_cast<WPARAM>(kCustomSizeChosen), value);
  int width = value & 0xffff, height = (value >> 16) & 0xffff;
  SceneDesc& s = m_oImageDesc.oSceneDesc;
  const int smaller = std::min(s.iRenderWidth, s.iRenderHeight);
  const int oldWidth = s.iWidth;
  const int side = std::max(width, height);
  s.iRenderWidth = width;
  s.iRenderHeight = height;
  g_customWidth = width;
  g_customHeight = height;
  g_customCanvas = side;
  s.iWidth = s.iHeight = side;
  s.iOffsetX = width < height ? (height - width) / 2 : 0;
  s.iOffsetY = width < height ? 0 : (width - height) / 2;
  g_customOffsetX = s.iOffsetX;
  g_customOffsetY = s.iOffsetY;
  float zoom = 1.0f;
  float* viewZoom = frame ? &frame->zoom : &zoom;
  if (frame) frame->ResetScroll();
  GetPreviewZoom(viewZoom);
  const float k = side > 0 ? static_cast<float>(smaller) / side : 1.0f;
  if (frame && frame->cropBandShown && k > 0.0f && *viewZoom / k < 1.0f) frame->RescaleCropBand(viewZoom, &width, &height);
  FitPreviewSize(viewZoom);
  // The pans follow the canvas the scene now holds: a fitted canvas keeps 256 pixels.
  if (oldWidth > 0) {
    const float factor = static_cast<float>(s.iWidth) / oldWidth;
    s.fCamPanX *= factor;
    s.fCamPanY *= factor;
  }
  RenderOrShowBackground(1);
  UpdatePlayerAvailability();
}
