#include <cstdio>
#include <cstring>

#include "engine/pictor2.h"
#include "page_sync_common.h"
#include "panels/page_objects.h"
#include "scene/playback.h"
#include "scene/material_routines.h"
#include "scene/model_updates.h"
#include "scene/page_setters.h"
#include "scene/page_state.h"
#include "scene/page_sync.h"
#include "scene/path_format.h"
#include "scene/path_reference.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "scene/scene_transfer.h"
#include "scene/studio_state.h"
#include "scene/undo_history.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

namespace {

constexpr char kReflectionMap[] = ".\\system\\CHRMWARP.gif";

void FitToScene(CMainFrame* frame, int fit) {
  SceneDesc& s = m_oImageDesc.oSceneDesc;
  g_customSizeMode = 0;
  if (!s.szBgImagePath[0]) {
    if (fit || (s.iBgPlacement & BG_PREVIEW_FITTED)) FitPreviewSize(&frame->zoom);
    return;
  }
  FormatPath(g_bgImageCopy, "%s", s.szBgImagePath);
  if (s.iBgPictureSize || s.iBgKeepAspect) {
    SizeToBackgroundPicture(s.iBgPictureSize, &g_bgAspect, &frame->zoom);
    if (!s.iBgPictureSize && !g_customSizeMode) FitPreviewSize(&frame->zoom);
  } else {
    FitPreviewSize(&frame->zoom);
  }
}

// The style's file references point at the studio's path buffers again.
void RepointStyle() {
  StyleRecord& style = m_oImageDesc.oSceneDesc.oStyle;
  switch (style.effectCode) {
    case EFFECT_BUMP: {
      const char* bump = m_oImageDesc.oSceneDesc.szBumpPath;
      g_bumpEnabled = bump[0] ? 1 : 0;
      if (bump[0]) {
        FormatPath(g_bumpMapPath, "%s", bump);
        FormatPath(g_bumpChosenPath, "%s", bump);
      } else {
        g_bumpMapPath[0] = '\0';
      }
      style.entries[6].value = PathReference(g_bumpMapPath);
      break;
    }
    case EFFECT_SKETCH_TOON:
      if (g_pageSetters.effect) g_pageSetters.effect->SetSketchTextureSet(reinterpret_cast<int32_t*>(&style)[124]);
      style = g_currentStyle;
      break;
    case EFFECT_GOLD:
    case EFFECT_SILVER:
    case EFFECT_COPPER:
      if (style.entries[4].value) FormatPath(g_reflectionMapPath, "%s", kReflectionMap);
      style.entries[7].value = PathReference(g_reflectionMapPath);
      break;
    default: break;
  }
}

bool HasAnimation() { return m_oImageDesc.oAnmDesc.szAnimPath[0] || g_colourAnimation; }

void SyncPlayback(CMainFrame* frame) {
  AnmDesc& a = m_oImageDesc.oAnmDesc;
  if (HasAnimation()) {
    g_playerActive = 1;
    g_framesFromModel = g_colourAnimation && !a.szAnimPath[0] ? 1 : 0;
    const int frames = GetFrameCount2(g_framesFromModel ? m_oImageDesc.oSceneDesc.szModelPath : a.szAnimPath);
    g_playerFrameCount = g_animItemFrames = frames;
    frame->ShowPlayerBar(1);
    UpdatePlayerAvailability();
    if (g_playing) {
      RestartPlayerBar();
    } else {
      UpdatePlayerFrames();
      RenderAndShow(0);
      ShowFrame(a.iCurrentFrame, 0);
    }
    if (g_pOpAnimation) g_pOpAnimation->EnableAnimButtons(1, g_colourAnimation);
    if (g_pageSetters.animation) g_pageSetters.animation->EnableAnimButtons(1, g_colourAnimation);
    return;
  }
  if (g_playerActive) {
    ClickPlayerButton("Stop");
    frame->ShowPlayerBar(0);
    g_framesFromModel = 0;
  }
  if (g_pOpAnimation) g_pOpAnimation->EnableAnimButtons(0, g_colourAnimation);
  if (g_pageSetters.animation) g_pageSetters.animation->EnableAnimButtons(0, g_colourAnimation);
}

void SyncCurrentPage(CMainFrame* frame) {
  switch (frame->currentPage) {
    case PAGE_OBJECT: SyncPageFromDesc(PAGE_OBJECT, 0x20); break;
    case PAGE_TEXT:
    case PAGE_BACKGROUND: SyncPageFromDesc(frame->currentPage, 0); break;
    case PAGE_MATERIAL:
    case PAGE_LIGHT:
      SyncPageFromDesc(frame->currentPage, 0);
      RenderPageThumbnail(frame->currentPage);
      break;
    case PAGE_EFFECT: {
      if (g_prevEffectCode != m_oImageDesc.oSceneDesc.oStyle.effectCode) {
        if (g_pageSetters.effect) g_pageSetters.effect->ShowSelectedGalleryStyle();
        const int entry = frame->selectedEntry[PAGE_EFFECT];
        if (entry >= 0 && entry < kStyleTableSize) g_styleTable[entry] = g_currentStyle;
      }
      SyncPageFromDesc(PAGE_EFFECT, 0);
      break;
    }
    case PAGE_ANIMATION:
      if (HasAnimation()) SyncPageFromDesc(PAGE_ANIMATION, 0);
      break;
    case PAGE_IMAGE_PROCESSING:
      for (int detail = 1; detail <= 4; ++detail) SyncPageFromDesc(PAGE_IMAGE_PROCESSING, detail);
      break;
    case PAGE_EXPORT: {
      const int kind = m_oImageDesc.oOutputDesc.iOutputKind;
      SyncPageFromDesc(PAGE_EXPORT, kind == OUTPUT_GIF ? 1 : kind == OUTPUT_BMP ? 2 : kind == OUTPUT_JPG ? 3 : 6);
      break;
    }
    default: break;
  }
}

}  // namespace

void page_sync::SyncTextPage() {
  TextPageSetters* page = g_pageSetters.text;
  if (!page) return;
  const TextMeshRequest& t = m_oImageDesc.oTextMesh;
  page->SetLayout(TextLayout{t.profileStyle, Trunc(t.bevelWidth * 20), t.smoothness, Trunc(t.depth * 10 + 0.01f)});
  page->SetParameter(0x10000469, Trunc(g_keptTextScale[0] * 100 + 0.5f), 300, 50, 5);
  page->SetParameter(0x1000046a, Trunc(g_keptTextScale[2] * 100 + 0.5f), 300, 50, 5);
}

void ApplyDescToPages(int fit) {
  CMainFrame* frame = g_pMainFrame;
  if (!frame) return;
  ImageDesc& d = m_oImageDesc;
  SceneDesc& s = d.oSceneDesc;
  g_showAxes = s.iShowAxes;                                                    // 1
  frame->SetChildButtonState(frame->Child(FC_COORD), g_showAxes);
  FitToScene(frame, fit);                                                      // 2
  frame->SyncViewCombos();                                                     // 3
  g_keptTextStyle = d.oTextMesh.styleFlags;                                    // 4
  g_keptTextScale[0] = d.oTextMesh.scaleX;
  g_keptTextScale[1] = d.oTextMesh.scaleY;
  g_keptTextScale[2] = d.oTextMesh.scaleZ;
  GetSceneMaterial(&g_currentMaterial, &s);                                    // 5
  g_currentStyle = s.oStyle;
  GetSceneLight(&g_currentLight, &d);
  RepointStyle();                                                              // 6
  SetModelKindFromDesc(&d);                                                    // 7
  UpdateColourAnimToggle();
  const bool materialRender = s.iRenderFlags & RENDER_MATERIAL;                // 8
  s.iRenderFlags |= RENDER_APPLYING_LOADED | RENDER_LIGHTS_CHANGED;
  ApplyMaterial(materialRender ? 1 : 0, fit, 0);
  if (materialRender) s.iRenderFlags &= ~RENDER_MATERIAL;
  s.iRenderFlags &= ~RENDER_APPLYING_LOADED;
  SyncPlayback(frame);                                                         // 9
  g_currentStyle = s.oStyle;                                                   // 10
  SyncCurrentPage(frame);                                                      // 11
  UpdateMaterialTab();                                                         // 12
  for (int& resync : g_pageShowsDesc) resync = 1;                              // 13
  if (g_pOpBackground) g_pOpBackground->EnableItemButtons(s.szBgImagePath[0] ? 1 : 0, 1);  // 14
  if (g_pageSetters.background) g_pageSetters.background->EnableItemButtons(s.szBgImagePath[0] ? 1 : 0, 1);
  if ((g_modelKind & MODEL_TEXT_BIT) && g_pageSetters.text)                    // 15
    g_pageSetters.text->SetTextAndFont(d.oTextMesh.text, d.oTextMesh.faceName, d.oTextMesh.charset);
  if (s.iShadowMode == 3) g_lightShadowMode = 3;                               // 16
  g_startFrameFlag = HasFFDRoot();                                             // 17
  std::snprintf(frame->frameNumberText, sizeof frame->frameNumberText, "%d", d.oAnmDesc.iEngineFrame);  // 18
  frame->RepaintChild(FC_FRAMEN);
  if (g_playerActive && !g_customSizeMode && (s.iWidth > 256 || s.iHeight > 256) && g_pageSetters.playerBar)
    g_pageSetters.playerBar->EnablePlay(0);
}

void ApplyDescToPagesDefault() { ApplyDescToPages(0); }
