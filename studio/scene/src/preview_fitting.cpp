// Images larger than the preview: their real size is kept in the custom-size state and the
// scene shows a 256-pixel canvas with the content scaled into it.
#include <algorithm>
#include <cmath>

#include "imaging/image.h"
#include "platform/controls.h"
#include "scene/image_routines.h"
#include "scene/page_sync.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "scene/studio_state.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

int g_customWidth, g_customHeight;
int g_customCanvas;
int g_customOffsetX, g_customOffsetY;
float g_customZoom = 1.0f;

namespace {

constexpr int kPreviewSide = 256;
const int kOutputSides[6] = {16, 32, 64, 128, 256, 512};

void SelectZoom(int item) {
  if (g_pMainFrame) g_pMainFrame->SelectZoomItem(item);
}

void SetFrameZoom(float zoom) {
  if (g_pMainFrame) g_pMainFrame->zoom = zoom;
}

int SizeListSelection() {
  HWND list = g_pMainFrame ? g_pMainFrame->sizeList : nullptr;
  return list ? static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0)) : 0;
}

void ScalePans(SceneDesc& scene, float factor) {
  scene.fCamPanX *= factor;
  scene.fCamPanY *= factor;
}

// Fits a canvas whose longer side `side` is above 256 into the preview; `ratio` is the
// shorter side over the longer.
void FitSide(SceneDesc& scene, int side, float ratio, bool landscape, float* zoom) {
  *zoom = static_cast<float>(kPreviewSide) / side;
  SelectZoom(0);
  int other = static_cast<int>(side * ratio + 0.5f);
  if (landscape) SetCustomSize(side, other, *zoom);
  else SetCustomSize(other, side, *zoom);
  int scaled = std::max(1, static_cast<int>(ratio * kPreviewSide + 0.5f));
  scene.iWidth = scene.iHeight = kPreviewSide;
  scene.iRenderWidth = landscape ? kPreviewSide : scaled;
  scene.iRenderHeight = landscape ? scaled : kPreviewSide;
  scene.iOffsetX = (kPreviewSide - scene.iRenderWidth) / 2;
  scene.iOffsetY = (kPreviewSide - scene.iRenderHeight) / 2;
  scene.iBgPlacement |= BG_PREVIEW_FITTED;
}

void EndFitting(SceneDesc& scene) {
  g_customSizeMode = 0;
  SetFrameZoom(1.0f);
  SelectZoom(1);
  scene.iBgPlacement &= ~BG_PREVIEW_FITTED;
}

}  // namespace

void SetCustomSize(int width, int height, float zoom) {
  g_customWidth = width;
  g_customHeight = height;
  g_customCanvas = std::max(width, height);
  g_customOffsetX = width >= height ? 0 : (height - width) / 2;
  g_customOffsetY = width >= height ? (width - height) / 2 : 0;
  g_customZoom = zoom;
  g_customSizeMode = 1;
  SetFrameZoom(1.0f);
  m_oImageDesc.oSceneDesc.iBgPlacement |= BG_PREVIEW_FITTED;
}

void ApplyCustomSize(ImageDesc* d, int endMode) {
  if (!g_customSizeMode) return;
  SceneDesc& scene = d->oSceneDesc;
  int oldWidth = scene.iWidth;
  PutCustomSizeInScene(&scene);
  if (oldWidth > 0) ScalePans(scene, static_cast<float>(scene.iWidth) / oldWidth);
  if (endMode) g_customSizeMode = 0;
}

void PutCustomSizeInScene(SceneDesc* s) {
  if (!g_customSizeMode) return;
  s->iWidth = s->iHeight = g_customCanvas;
  s->iRenderWidth = g_customWidth;
  s->iRenderHeight = g_customHeight;
  s->iOffsetX = g_customOffsetX;
  s->iOffsetY = g_customOffsetY;
}

void GetPreviewZoom(float* zoom) {
  const SceneDesc& scene = m_oImageDesc.oSceneDesc;
  int w = g_customSizeMode ? g_customWidth : scene.iRenderWidth;
  int h = g_customSizeMode ? g_customHeight : scene.iRenderHeight;
  int side = std::max(w, h);
  *zoom = side > kPreviewSide ? static_cast<float>(kPreviewSide) / side : 1.0f;
}

void FitPreviewSize(float* zoom) {
  SceneDesc& scene = m_oImageDesc.oSceneDesc;
  int w = scene.iRenderWidth;
  int h = scene.iRenderHeight;
  if (w >= h && w > kPreviewSide) {
    FitSide(scene, scene.iWidth, static_cast<float>(h) / w, true, zoom);
  } else if (h > kPreviewSide) {
    FitSide(scene, scene.iHeight, static_cast<float>(w) / h, false, zoom);
  } else if (g_customSizeMode && SizeListSelection() == 0 && scene.iWidth <= kPreviewSide &&
             scene.iHeight <= kPreviewSide) {
    EndFitting(scene);
  }
  ShowImageSizeText();
}

int ApplySizeListChoice() {
  int selection = SizeListSelection();
  if (selection != 0) return selection;
  SceneDesc& scene = m_oImageDesc.oSceneDesc;
  int w = g_customSizeMode ? g_customWidth : scene.iRenderWidth;
  int h = g_customSizeMode ? g_customHeight : scene.iRenderHeight;
  int oldWidth = scene.iWidth;
  g_customSizeMode = 0;
  if (w <= kPreviewSide && h <= kPreviewSide) {
    SetFrameZoom(1.0f);
    return 0;
  }
  float zoom = 1.0f;
  FitSide(scene, std::max(w, h), static_cast<float>(std::min(w, h)) / std::max(w, h), w >= h, &zoom);
  if (oldWidth > 0) ScalePans(scene, static_cast<float>(kPreviewSide) / oldWidth);
  return 0;
}

void SetOutputSize(int item) {
  SceneDesc& scene = m_oImageDesc.oSceneDesc;
  int oldWidth = scene.iWidth;
  if (item >= 0 && item <= 5) {
    int side = kOutputSides[item];
    scene.iWidth = scene.iHeight = scene.iRenderWidth = scene.iRenderHeight = side;
    scene.iOffsetX = scene.iOffsetY = 0;
  }
  if (g_pMainFrame) FitPreviewSize(&g_pMainFrame->zoom);
  else {
    float zoom = 1.0f;
    FitPreviewSize(&zoom);
  }
  if (oldWidth > 0) ScalePans(scene, static_cast<float>(scene.iWidth) / oldWidth);
}

int SizeToBackgroundPicture(int pictureSize, float* aspect, float* zoom) {
  imaging::Image* picture = imaging::ReadImage(g_bgImageCopy);
  if (!picture) return 0;
  int cols = imaging::Columns(picture);
  int rows = imaging::Rows(picture);
  FreeImage(picture);
  if (cols <= 0 || rows <= 0) return 0;
  SceneDesc& scene = m_oImageDesc.oSceneDesc;
  if (cols >= rows) {
    float d = static_cast<float>(rows) / cols;
    if (pictureSize) {
      scene.iWidth = cols > 800 ? (d >= 0.75f ? 800 : 600) : cols;
      if (scene.iWidth > kPreviewSide) {
        *zoom = static_cast<float>(kPreviewSide) / scene.iWidth;
        SelectZoom(0);
        SetCustomSize(scene.iWidth, static_cast<int>(scene.iWidth * d + 0.5f), *zoom);
        scene.iWidth = kPreviewSide;
      } else {
        *zoom = 1.0f;
        EndFitting(scene);
      }
    }
    int e = scene.iWidth;
    scene.iRenderWidth = scene.iHeight = e;
    scene.iRenderHeight = std::max(1, static_cast<int>(scene.iWidth * d + 0.5f));
    scene.iOffsetX = 0;
    scene.iOffsetY = (e - scene.iRenderHeight) / 2;
  } else {
    float d = static_cast<float>(cols) / rows;
    if (pictureSize) {
      scene.iHeight = rows > 600 ? 600 : rows;
      if (scene.iHeight > kPreviewSide) {
        *zoom = static_cast<float>(kPreviewSide) / scene.iHeight;
        SelectZoom(0);
        SetCustomSize(static_cast<int>(scene.iHeight * d), scene.iHeight, *zoom);
        scene.iHeight = kPreviewSide;
      } else {
        *zoom = 1.0f;
        EndFitting(scene);
      }
    }
    int e = scene.iHeight;
    scene.iRenderHeight = scene.iWidth = e;
    scene.iRenderWidth = std::max(1, static_cast<int>(scene.iHeight * d));
    scene.iOffsetY = 0;
    scene.iOffsetX = (e - scene.iRenderWidth) / 2;
  }
  *aspect = static_cast<float>(scene.iRenderWidth) / scene.iRenderHeight;
  ShowImageSizeText();
  return 1;
}

void GetScaledCropRect(RECT* out, const RECT* src, float zoom) {
  int w = static_cast<int>((src->right - src->left) / zoom);
  int h = static_cast<int>((src->bottom - src->top) / zoom);
  RECT r = {};
  if (g_pMainFrame) g_pMainFrame->GetCropRect(&r);
  out->left = r.left - static_cast<int>((r.left - r.right + w) * zoom);
  out->top = r.top - static_cast<int>((r.top - r.bottom + h) * zoom);
  out->right = out->left + w;
  out->bottom = out->top + h;
}
