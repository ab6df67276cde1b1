// The render paths: every change of the scene ends in a render of m_oImageDesc through the
// engine and a show in the main view; thumbnails and previews share its output buffers.
#include "scene/render_preview.h"

#include "scene/busy_cursor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/pictor2.h"
#include "gallery/gallery.h"
#include "gallery/gallery_browser.h"
#include "gallery/user_library.h"
#include "imaging/image.h"
#include "scene/file_routines.h"
#include "scene/image_routines.h"
#include "scene/page_setters.h"
#include "scene/page_sync.h"
#include "scene/path_format.h"
#include "scene/playback.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"
#include "scene/scene_transfer.h"
#include "scene/studio_state.h"
#include "scene/undo_history.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"
#include "shell/startup_checks.h"

int g_renderValid = 1;
float g_bgAspect = 1.0f;

namespace {

constexpr int kMaterialThumbSide = 52;
constexpr int kLightThumbSide = 42;
constexpr int kImageProcessingPage = 9;
constexpr int kAnimationPage = 6;

uint8_t g_materialThumb[kMaterialThumbSide * kMaterialThumbSide * 4];
uint8_t g_lightThumb[kLightThumbSide * kLightThumbSide * 4];

bool IsTextModel() { return (g_modelKind & MODEL_TEXT_BIT) != 0; }

bool HasAnimation() { return m_oImageDesc.oAnmDesc.szAnimPath[0] || g_colourAnimation; }

// The quick primitive look: the style at its defaults, no anti-aliasing, shadow or glow.
void MakeQuick(ImageDesc& d) {
  if (d.oSceneDesc.iShowAxes) SetCoordinateAxes(&d);
  GetStyleInfo2(EFFECT_QUICK_PREVIEW, &d, 0);
  StyleRecord& style = d.oSceneDesc.oStyle;
  for (ParameterEntry& entry : style.entries) entry.value = entry.defaultValue;
  d.oSceneDesc.iAntiAlias = 0;
  d.oSceneDesc.iMatTarget = 3;
  d.oSceneDesc.iShadowMode = 0;
  d.oImageProcDesc.iFlags = 0;
  d.oSceneDesc.iGlowOn = 0;
}

void CopyThumbnail(uint8_t* out, const ImageDesc& d, int side) {
  const uint8_t* pixels = d.oSceneDesc.pOutBuffer.get();
  if (!pixels || d.oSceneDesc.iWidth < side || d.oSceneDesc.iHeight < side) return;
  for (int row = 0; row < side; ++row)
    std::memcpy(out + row * side * 4, pixels + static_cast<size_t>(row) * d.oSceneDesc.iWidth * 4, side * 4);
}

// The scratch record both thumbnails start from.
void PrepareThumbnailScene(ImageDesc& s) {
  SceneDesc& scene = s.oSceneDesc;
  scene.fFieldOfView = 40.0f;
  scene.szBgImagePath[0] = '\0';
  scene.iGlowOn = 0;
  s.oImageProcDesc.oColumn1 = {};
  s.oImageProcDesc.fReserved = 1.0f;
  s.oAnmDesc.szAnimPath[0] = '\0';
  s.oAnmDesc.iCurrentFrame = 0;
  scene.fCamPanX = 0;
  scene.fCamPanY = 0;
  ResetObjectTransform(&s);
  s.oMaterial.iTarget = 3;
  scene.iShowAxes = 0;
}

void SetSquareCanvas(SceneDesc& scene, int side) {
  scene.iWidth = scene.iHeight = scene.iRenderWidth = scene.iRenderHeight = side;
  scene.iOffsetX = scene.iOffsetY = 0;
}

void RenderMaterialThumbnail(ImageDesc& s) {
  BusyCursor busy;
  SceneDesc& scene = s.oSceneDesc;
  scene.oStyle.effectCode = EFFECT_PHONG;
  GetStyleInfo2(EFFECT_PHONG, &s, 0);
  scene.iAntiAlias = 1;
  scene.fCamDistance = 1.8f;
  scene.fCamElevation = 20.0f;
  scene.fCamAzimuth = 295.0f;
  SetSquareCanvas(scene, kMaterialThumbSide);
  scene.iShadowMode = 0;
  SetSceneMaterial(&s, &g_currentMaterial, 0);
  if (!FormatPath(scene.szModelPath, "%s\\system\\sphere.scx", g_appFolder) ||
      !FormatPath(scene.szBgImagePath, "%s\\system\\ThumbMatBk.bmp", g_appFolder))
    return;
  scene.iRenderFlags |= 0x2a3;
  scene.iBgPlacement = 1;
  scene.iMatTarget = 2;
  GenerateImage2(&s);
  scene.iRenderFlags &= ~RENDER_THUMBNAIL;
  CopyThumbnail(g_materialThumb, s, kMaterialThumbSide);
  if (g_pageSetters.material) g_pageSetters.material->SetThumbnail(g_materialThumb, kMaterialThumbSide, kMaterialThumbSide);
  RenderPreview(1);
}

void RenderLightThumbnail(ImageDesc& s) {
  SceneDesc& scene = s.oSceneDesc;
  scene.oStyle.effectCode = EFFECT_PHONG;
  GetStyleInfo2(EFFECT_PHONG, &s, 0);
  scene.fBgColor[0] = 101 / 255.0f;
  scene.fBgColor[1] = 104 / 255.0f;
  scene.fBgColor[2] = 101 / 255.0f;
  scene.iAntiAlias = 1;
  scene.fCamDistance = 1.5f;
  SetSquareCanvas(scene, kLightThumbSide);
  scene.iMatTarget = 3;
  scene.iShadowMode = g_lightShadowMode;
  SetSceneLight(&s, &g_currentLight);
  if (!FormatPath(scene.szModelPath, "%s\\system\\Light-Logo.scx", g_appFolder)) return;
  scene.iRenderFlags |= 0x245;
  GenerateImage2(&s);
  scene.iRenderFlags &= ~RENDER_THUMBNAIL;
  CopyThumbnail(g_lightThumb, s, kLightThumbSide);
  if (g_pageSetters.light) g_pageSetters.light->SetThumbnail(g_lightThumb, kLightThumbSide, kLightThumbSide);
  RenderPreview(1);
}

}  // namespace

int g_colourAnimation;
int g_framesFromModel;

const uint8_t* MaterialThumbnailPixels() { return g_materialThumb; }
const uint8_t* LightThumbnailPixels() { return g_lightThumb; }

void SetCoordinateAxes(ImageDesc* d) {
  int length = (g_modelKind & MODEL_TEXT_BIT) ? 10 : 60;
  for (int axis = 0; axis < 3; ++axis) d->oSceneDesc.aiAxisPoints[2 * axis] = length;
}

void RenderAndShow(int pushUndo) {
  CheckRenderMemory(&m_oImageDesc);
  BusyCursor busy;
  if (g_fullRender) {
    if (m_oImageDesc.oSceneDesc.iShowAxes && !(m_oImageDesc.oImageProcDesc.iFlags & 0x4))
      SetCoordinateAxes(&m_oImageDesc);
    GenerateImage2(&m_oImageDesc);
    if (g_pMainFrame) g_pMainFrame->ShowImage(&m_oImageDesc, pushUndo, 32);
  } else {
    QuickPreview();
  }
  if (g_pMainFrame && g_pMainFrame->currentPage == kImageProcessingPage && HasAnimation() && !g_playing &&
      g_playerFrameCount != 0)
    ShowFrame(m_oImageDesc.oAnmDesc.iCurrentFrame, 0);
}

void RefreshView(int pushUndo) { RenderAndShow(pushUndo); }

int RenderPreview(int quick) {
  SceneDesc& scene = m_oImageDesc.oSceneDesc;
  int saved = scene.iRenderFlags;
  scene.iRenderFlags |= RENDER_PREVIEW_QUALITY;
  if (quick) scene.iRenderFlags |= IsTextModel() ? RENDER_QUICK_TEXT : RENDER_QUICK_MODEL;
  scene.iRenderFlags &= ~RENDER_NORMAL;
  int result = GenerateImage2(&m_oImageDesc);
  scene.iRenderFlags = saved;
  return result;
}

void QuickPreview() {
  g_dragDesc = m_oImageDesc;
  MakeQuick(g_dragDesc);
  GenerateImage2(&g_dragDesc);
  if (g_pMainFrame) g_pMainFrame->ShowImage(&g_dragDesc, 0, 32);
}

void RenderDesc(const ImageDesc* d) {
  CheckRenderMemory(d);
  BusyCursor busy;
  if (!g_fullRender) {
    g_dragDesc = *d;
    MakeQuick(g_dragDesc);
    GenerateImage2(&g_dragDesc);
  } else {
    GenerateImage2(const_cast<ImageDesc*>(d));
  }
  g_renderValid = 1;
}

void SetFullRender(int on) {
  g_fullRender = on ? 1 : 0;
  bool material = on && g_materialApplied && g_materialAllowed;
  if (material) m_oImageDesc.oSceneDesc.iRenderFlags |= RENDER_MATERIAL;
  RenderAndShow(0);
  if (material) m_oImageDesc.oSceneDesc.iRenderFlags &= ~RENDER_MATERIAL;
}

void RenderOrShowBackground(int pushUndo) {
  if (m_oImageDesc.oSceneDesc.szModelPath[0]) RenderAndShow(pushUndo);
  else ShowBackgroundOnly(&m_oImageDesc);
}

void ShowBackgroundOnly(ImageDesc* d) {
  if (!LoadBackgroundImage(d) || !g_pMainFrame) return;
  g_pMainFrame->backgroundOnly = 1;
  g_pMainFrame->ShowImage(d, 0, 32);
  g_pMainFrame->backgroundOnly = 0;
}

int LoadBackgroundImage(ImageDesc* d) {
  SceneDesc& scene = d->oSceneDesc;
  uint8_t* buffer = scene.pOutBuffer.get();
  if (!buffer || scene.iWidth <= 0 || scene.iHeight <= 0 ||
      static_cast<size_t>(scene.iWidth) * scene.iHeight * 4 > ImageDesc::kOutBufferBytes)
    return 0;
  if (!scene.szBgImagePath[0]) {
    FillSolid(buffer, scene.iWidth, scene.iHeight, scene.fBgColor[0], scene.fBgColor[1], scene.fBgColor[2]);
    return 1;
  }
  FormatPath(scene.szBgImagePath, "%s", g_bgImageCopy);
  imaging::Image* picture = imaging::ReadImage(scene.szBgImagePath);
  if (!picture) return 0;
  imaging::Image* composed = ComposeBackground(picture, scene.iWidth, scene.iHeight, scene.iRenderWidth,
                                               scene.iRenderHeight, scene.iBgPlacement);
  if (!composed) return 0;
  bool read = imaging::ExportPixels(composed, 0, 0, scene.iWidth, scene.iHeight, "BGRA", buffer);
  FreeImage(composed);
  return read ? 1 : 0;
}

void RenderPageThumbnail(int page) {
  if (!g_pMainFrame || (page != 4 && page != 8) || !g_pMainFrame->advanceOpen[page]) return;
  auto scratch = std::make_unique<ImageDesc>(m_oImageDesc);
  PrepareThumbnailScene(*scratch);
  if (page == 4) RenderMaterialThumbnail(*scratch);
  else RenderLightThumbnail(*scratch);
  g_renderValid = 0;
}

int PreviewObjectAnimation(int item) {
  ImageDesc& d = g_animPreviewDesc;
  d = m_oImageDesc;
  CMainFrame* frame = g_pMainFrame;
  CGalleryBrowser* browser = frame ? frame->browsers[kAnimationPage] : nullptr;
  CGallery* gallery = g_pGalleries[kAnimationPage];
  char file[256] = "";
  if (browser && gallery)
    gallery->GetEntry(browser->GetSelectedGroup() + 1, frame->selectedEntry[kAnimationPage], nullptr, file, nullptr,
                      nullptr);
  FormatPath(d.oAnmDesc.szAnimPath, "%s", file);
  GetStyleInfo2(d.oSceneDesc.oStyle.effectCode, &d, 1);
  for (ParameterEntry& entry : d.oSceneDesc.oStyle.entries) entry.value = entry.defaultValue;
  d.oSceneDesc.iAntiAlias = 1;
  SetSquareCanvas(d.oSceneDesc, 50);
  d.oSceneDesc.iShadowMode = 0;
  d.oAnmDesc.iFrameCount = GetFrameCount2(d.oAnmDesc.szAnimPath) / 3;
  OutputDesc& output = d.oOutputDesc;
  if (!FormatPath(output.szOutputPath, "%s$$ObjAnmPre$$.gif", g_tempFolder)) return 0;
  output.iGifColors = 256;
  output.iOutputKind = OUTPUT_GIF;
  d.oSceneDesc.iRenderFlags = 0;
  output.iOutputFlags = 0x20;
  std::fill(std::begin(output.aiCrop), std::end(output.aiCrop), 0);
  d.oSceneDesc.fCamPanX = d.oSceneDesc.fCamPanY = 0;
  {
    BusyCursor busy;
    GenerateImage2(&d);
  }
  g_renderValid = 0;
  return browser ? browser->LoadAnimatedThumbnail(output.szOutputPath, item & 0xFFFF) : 0;
}

void RerenderCurrentFrame() {
  SceneDesc& scene = m_oImageDesc.oSceneDesc;
  if (g_materialApplied && g_materialAllowed) {
    // The whole flags word goes back, as after every other temporary render flag.
    int saved = scene.iRenderFlags;
    scene.iRenderFlags |= RENDER_PREVIEW_QUALITY | RENDER_MATERIAL;
    RenderAndShow(1);
    scene.iRenderFlags = saved;
  } else {
    RenderAndShow(1);
  }
  if (g_playerFrameCount > 0) ShowFrame(m_oImageDesc.oAnmDesc.iCurrentFrame, 0);
}

void MakeFrameBackground() {
  BusyCursor busy;
  auto scratch = std::make_unique<ImageDesc>(m_oImageDesc);
  ApplyCustomSize(scratch.get(), 0);
  char base[256];
  GetBaseName(base, m_oImageDesc.oSceneDesc.szModelPath);
  if (char* hash = std::strrchr(base, '#')) *hash = '\0';
  char pattern[512];
  std::snprintf(pattern, sizeof pattern, ".\\background\\usr\\%s%s#*.bmp", base, "Bk");
  int n = NextLibraryNumber(pattern);
  std::snprintf(pattern, sizeof pattern, ".\\System\\Frame2Bk\\%s%s#*.bmp", base, "Bk");
  n = std::max(n, NextLibraryNumber(pattern));
  OutputDesc& output = scratch->oOutputDesc;
  if (!FormatPath(output.szOutputPath, ".\\System\\Frame2Bk\\%s%s#%d.bmp", base, "Bk", n)) return;
  MarkOutputChange(scratch.get());
  scratch->oSceneDesc.iRenderFlags &= ~RENDER_NORMAL;
  scratch->oAnmDesc.iCurrentFrame = g_playerActive ? m_oImageDesc.oAnmDesc.iCurrentFrame : 0;
  output.iOutputKind = OUTPUT_BMP;
  std::fill(std::begin(output.aiCrop), std::end(output.aiCrop), 0);
  GenerateImage2(scratch.get());
  FormatPath(m_oImageDesc.oSceneDesc.szBgImagePath, "%s", output.szOutputPath);
  FormatPath(g_bgImageCopy, "%s", output.szOutputPath);
  RecordUndoState(&m_oImageDesc);
}

void GetOverlayTextGrey(BYTE* r, BYTE* g, BYTE* b) {
  const SceneDesc& scene = m_oImageDesc.oSceneDesc;
  if (scene.szBgImagePath[0]) {
    *r = *g = *b = 0;
    return;
  }
  float hue = 0, lightness = 0, saturation = 0;
  RgbToHsl(scene.fBgColor[0], scene.fBgColor[1], scene.fBgColor[2], &hue, &lightness, &saturation);
  BYTE grey = static_cast<BYTE>((1 - lightness) * 255);
  *r = *g = *b = grey;
}

void RebuildTextModel(int colourAnim, int clearAnimPath) {
  SceneDesc& scene = m_oImageDesc.oSceneDesc;
  int savedFlags = scene.iRenderFlags;
  int savedTarget = scene.iMatTarget;
  TextMeshRequest& text = m_oImageDesc.oTextMesh;
  if (!FormatPath(text.modelPath, "%s$$FontTemp$$.scx", g_tempFolder)) return;
  text.kind = 1;
  if (g_materialApplied) {
    scene.iRenderFlags |= RENDER_MATERIAL;
    if (g_modelKind == MODEL_COLOR_TEXT_ANIMATION || g_modelKind == MODEL_STILL_TEXT) scene.iMatTarget = 1;
  }
  if (!g_materialAllowed) scene.iRenderFlags &= ~RENDER_MATERIAL;
  if (clearAnimPath) m_oImageDesc.oAnmDesc.szAnimPath[0] = '\0';
  scene.iRenderFlags &= ~RENDER_NORMAL;
  GenerateImage2(&m_oImageDesc);
  text.kind = 0;
  scene.iRenderFlags = savedFlags;
  scene.iMatTarget = savedTarget;
  if (colourAnim) g_playerActive = 1;
  g_colourAnimation = colourAnim ? 1 : 0;
  g_framesFromModel = colourAnim ? 1 : 0;
}
