// Resets behind the reset buttons of the text, material, light and image-processing pages.
#include <algorithm>

#include "scene/page_sync.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"
#include "scene/scene_transfer.h"
#include "scene/studio_state.h"
#include "scene_defaults.h"

namespace d = scene_defaults;

namespace {

void ResetShadowValues(SceneDesc& s) {
  s.iShadowLights = 0;
  s.fShadowOpacity = d::kShadowOpacity;
  s.fShadowBlur = d::kShadowBlur;
  std::fill(s.fShadowColor, s.fShadowColor + 3, 0.0f);
  s.iShadowMode = 0;
  g_lightShadowMode = 0;
}

bool IsZero(const ColorColumn& c) {
  return c.fBrightness == 0.0f && c.iContrast == 0 && c.fHue == 0.0f && c.fSaturation == 0.0f;
}

// A colour column back to 0, marked changed in the flags word; 0 when it already was.
int ResetColumn(ColorColumn& column, int changedBits, int syncPart) {
  if (IsZero(column)) return 0;
  column = ColorColumn{};
  m_oImageDesc.oImageProcDesc.iFlags |= changedBits;
  SyncPageFromDesc(PAGE_IMAGE_PROCESSING, syncPart);
  return 1;
}

int ResetGlow() {
  SceneDesc& s = m_oImageDesc.oSceneDesc;
  std::copy(d::kGlowColor, d::kGlowColor + 3, s.fGlowColor);
  m_oImageDesc.fGlowStrength = d::kGlowStrength;
  s.iGlowSize = d::kGlowSize;
  s.iGlowOn = 0;
  SyncPageFromDesc(PAGE_IMAGE_PROCESSING, 3);
  return 1;
}

int ResetDropShadow() {
  SceneDesc& s = m_oImageDesc.oSceneDesc;
  s.fShadowOffsetX = d::kShadowOffsetX;
  s.fShadowOffsetY = d::kShadowOffsetY;
  s.fShadowOpacity = d::kShadowOpacity;
  s.fShadowBlur = d::kShadowBlur;
  s.iShadowMode = 0;
  g_imageProcShadowMode = 0;
  std::fill(s.fShadowColor, s.fShadowColor + 3, 0.0f);
  SyncPageFromDesc(PAGE_IMAGE_PROCESSING, 4);
  return 1;
}

}  // namespace

void ResetTextSection() {
  TextMeshRequest& t = m_oImageDesc.oTextMesh;
  t.profileStyle = 0;
  t.bevelWidth = d::kTextBevelWidth;
  t.smoothness = d::kTextSmoothness;
  t.depth = d::kTextDepth;
  g_keptTextScale[0] = g_keptTextScale[2] = 1.0f;
  t.scaleX = t.scaleZ = 1.0f;
  SyncPageFromDesc(PAGE_TEXT, 0);
}

void ResetMaterialSection(int how) {
  if (how == 0) {
    ResetMaterialDefaults(&m_oImageDesc);
    GetSceneMaterial(&g_currentMaterial, &m_oImageDesc.oSceneDesc);
  }
  SyncPageFromDesc(PAGE_MATERIAL, how > 0);
  RenderPageThumbnail(PAGE_MATERIAL);
}

void ResetLightSection(int how) {
  if (how == 0) {
    ResetLightDefaults(&m_oImageDesc.oSceneDesc);
    GetSceneLight(&g_currentLight, &m_oImageDesc);
  } else if (how != -1) {
    ResetShadowValues(m_oImageDesc.oSceneDesc);
  }
  SyncPageFromDesc(PAGE_LIGHT, how > 0);
  RenderPageThumbnail(PAGE_LIGHT);
}

int ResetImageProcessing(int section) {
  ImageProcDesc& p = m_oImageDesc.oImageProcDesc;
  switch (section) {
    case RESET_COLOR_COLUMN_1: return ResetColumn(p.oColumn1, d::kColumn1Changed, 1);
    case RESET_COLOR_COLUMN_2: return ResetColumn(p.oColumn2, d::kColumn2Changed, 2);
    case RESET_GLOW: return ResetGlow();
    case RESET_DROP_SHADOW: return ResetDropShadow();
    default: return 0;
  }
}
