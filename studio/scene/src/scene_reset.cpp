// ResetImageDesc and the value blocks it is built from.
#include "scene/scene_reset.h"

#include <algorithm>
#include <cstring>

#include "engine/pictor2.h"
#include "platform/system.h"
#include "scene/path_reference.h"
#include "scene/scene_globals.h"
#include "scene/scene_transfer.h"
#include "scene/studio_state.h"
#include "scene_defaults.h"

namespace d = scene_defaults;

namespace {

template <size_t N>
void SetColor(float (&to)[N], const float (&from)[N]) {
  std::copy(from, from + N, to);
}

void ResetCanvas(SceneDesc& s) {
  s.iOffsetY = 0;
  s.iHeight = d::kCanvasSide;
  s.iWidth = d::kCanvasSide;
  s.iRenderHeight = d::kCanvasSide;
  s.iRenderWidth = d::kCanvasSide;
  s.iOffsetX = 0;
  s.iAntiAlias = 0;
}

void ResetBackground(SceneDesc& s) {
  SetColor(s.fBgColor, d::kBgColor);
  s.szModelPath[0] = '\0';
  s.iBgPictureSize = 0;
  s.iBgKeepAspect = 1;
  g_bgImageCopy[0] = '\0';
  s.szBgImagePath[0] = '\0';
  s.iBgPlacement = BG_STRETCH;
  s.iBgTiles = d::kBgTiles;
}

void ResetAnimationAndText(ImageDesc& desc) {
  AnmDesc& a = desc.oAnmDesc;
  a.iFrameCount = 1;
  a.szAnimPath[0] = '\0';
  a.iFrameRate = d::kFrameRate;
  a.fStartFactor = 1.0f;
  a.iAnimType = 0;
  a.i3dsOptions = d::k3dsOptions;

  TextMeshRequest& t = desc.oTextMesh;
  t.styleFlags = 0;
  t.profileStyle = 0;
  std::strcpy(t.faceName, d::kTextFace);
  std::fill(g_keptTextScale, g_keptTextScale + 3, 1.0f);
  t.size = d::kTextSize;
  t.smoothness = d::kTextSmoothness;
  t.depth = d::kTextDepth;
  t.bevelWidth = d::kTextBevelWidth;
  t.engineFlag = 1;
  t.scaleX = t.scaleY = t.scaleZ = 1.0f;
  t.charset = d::kTextCharset;
}

void ResetOutput(ImageDesc& desc) {
  OutputDesc& o = desc.oOutputDesc;
  o.iGifOptions = d::kGifOptions;
  o.iTransparencyMode = 0;
  std::fill(o.aiCrop, o.aiCrop + 4, 0);
  o.iTransColorCount = 0;
  o.iGifColors = d::kGifColors;
  desc.oSceneDesc.szModelPath[0] = '\0';
  g_showAxes = 0;
  desc.oSceneDesc.iShowAxes = 0;
}

// The default style with every used entry at its default, the bump image referring to the
// effect page's buffer.
void ResetStyle(ImageDesc& desc) {
  StyleRecord& style = desc.oSceneDesc.oStyle;
  style.effectCode = EFFECT_BUMP;
  GetStyleInfo2(EFFECT_BUMP, &desc, 0);
  const int used = std::clamp(style.parameterCount, 0, StyleRecord::kMaxEntries);
  for (int k = 0; k < used; ++k) style.entries[k].value = style.entries[k].defaultValue;
  ParameterEntry& bump = style.entries[6];
  bump.value = bump.defaultValue = PathReference(g_bumpMapPath);
}

void AllocateOutputBuffer(Ptr32<uint8_t>& slot) {
  if (slot.get()) return;
  void* block = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, ImageDesc::kOutBufferBytes);
  slot.set(static_cast<uint8_t*>(block), block ? ImageDesc::kOutBufferBytes : 0);
}

void FreeOutputBuffer(Ptr32<uint8_t>& slot) {
  if (uint8_t* block = slot.get()) HeapFree(GetProcessHeap(), 0, block);
  slot.reset();
}

void ResetEffectPaths(ImageDesc& desc) {
  g_bumpMapPath[0] = '\0';
  desc.oSceneDesc.szBumpPath[0] = '\0';
  g_reflectionMapPath[0] = '\0';
  desc.oOutputDesc.szTransImagePath[0] = '\0';
  std::strcpy(g_bumpChosenPath, kDefaultBumpPath);
  for (char* path : g_sketchTexturePaths) path[0] = '\0';
}

void ResetWorkingRecords(ImageDesc& desc) {
  std::memset(&g_currentMaterial, 0, sizeof(g_currentMaterial));
  g_textAnimModelPath[0] = '\0';
  g_textureSwitch = 1;
  g_sketchPreviewPath[0] = '\0';
  g_bumpEnabled = 0;
  GetSceneMaterial(&g_currentMaterial, &desc.oSceneDesc);

  std::memset(&g_currentLight, 0, sizeof(g_currentLight));
  GetSceneLight(&g_currentLight, &desc);

  std::memset(g_styleTable, 0, 24 * sizeof(StyleRecord));
  g_currentStyle = desc.oSceneDesc.oStyle;
}

}  // namespace

void ResetObjectTransform(ImageDesc* desc) {
  AnmDesc& a = desc->oAnmDesc;
  std::fill(a.fPosition, a.fPosition + 3, 0.0f);
  std::fill(a.fRotation, a.fRotation + 3, 0.0f);
  std::fill(a.fScale, a.fScale + 3, 1.0f);
}

void ResetCamera(ImageDesc* desc, int objectToo) {
  SceneDesc& s = desc->oSceneDesc;
  s.fCamDistance = d::kCamDistance;
  s.fCamElevation = d::kCamElevation;
  s.fCamAzimuth = d::kCamAzimuth;
  s.fFieldOfView = d::kFieldOfView;
  s.fCamRoll = 0.0f;
  s.fCamPanX = 0.0f;
  s.fCamPanY = 0.0f;
  if (objectToo) ResetObjectTransform(desc);
}

void ResetMaterialDefaults(ImageDesc* desc) {
  SceneDesc& s = desc->oSceneDesc;
  s.iMapRepeat = d::kMapRepeat;
  s.iMapScale = d::kMapScale;
  s.iMapOffset = 0;
  std::fill(s.fMatColor, s.fMatColor + 3, 1.0f);
  s.szBumpPath[0] = '\0';
  s.szTexturePath[0] = '\0';
  s.szOpacityMapPath[0] = '\0';
  s.iMapCoord = 0;
  s.fSpecular = d::kSpecular;
  s.fGloss = d::kGloss;
  s.iOpacityMode = 1;
  s.fOpacity = d::kOpacity;
  s.iMatTarget = d::kMatTargetWhole;
  GetSceneMaterial(&desc->oMaterial, &s);
}

void ResetLightDefaults(SceneDesc* s) {
  for (int i = 0; i < 4; ++i) {
    SetColor(s->fLightColor[i], d::kLights[i].color);
    s->fLightParam[i] = d::kLights[i].param;
    s->fLightAngle1[i] = d::kLights[i].angle1;
    s->fLightAngle2[i] = d::kLights[i].angle2;
  }
  s->iLightFlags = d::kLightFlags;
  s->fShadowOpacity = d::kShadowOpacity;
  s->fShadowBlur = d::kShadowBlur;
  std::fill(s->fShadowColor, s->fShadowColor + 3, 0.0f);
  s->iShadowLights = 0;
  s->iShadowMode = 0;
  g_lightShadowMode = 0;
}

void ResetShadingDefaults(ImageDesc* desc, int full) {
  SceneDesc& s = desc->oSceneDesc;
  if (full) {
    s.fShadowOffsetX = d::kShadowOffsetX;
    s.fShadowOffsetY = d::kShadowOffsetY;
    s.fShadowOpacity = d::kShadowOpacity;
    std::fill(s.fShadowColor, s.fShadowColor + 3, 0.0f);
    g_imageProcShadowMode = 0;
  }
  desc->fGlowStrength = d::kGlowStrength;
  s.iGlowOn = 0;
  s.iGlowSize = d::kGlowSize;
  SetColor(s.fGlowColor, d::kGlowColor);
  ImageProcDesc& p = desc->oImageProcDesc;
  p.iFlags = d::kImageProcFlags;
  p.fReserved = 1.0f;
  p.oColumn1 = ColorColumn{};
  p.oColumn2 = ColorColumn{};
}

void ResetImageDesc(int cameraToo) {
  ImageDesc& desc = m_oImageDesc;
  SceneDesc& s = desc.oSceneDesc;
  desc.iSize = ImageDesc::kSize;
  desc.iVersion = kRecordVersion;
  s.iSize = SceneDesc::kSize;
  s.iVersion = kRecordVersion;
  s.iRenderFlags = RENDER_NORMAL;

  ResetBackground(s);
  ResetCamera(&desc, cameraToo);
  ResetCanvas(s);

  ClearImageAndMaskPaths();
  ResetMaterialDefaults(&desc);
  ResetLightDefaults(&s);
  s.iRenderFlags |= RENDER_LIGHTS_CHANGED;
  ResetShadingDefaults(&desc, 1);

  ResetAnimationAndText(desc);
  ResetOutput(desc);
  ResetStyle(desc);

  AllocateOutputBuffer(s.pOutBuffer);
  AllocateOutputBuffer(s.pOutBuffer2);

  // The drag copy is taken before the effect paths are emptied.
  g_dragDesc = desc;
  ResetEffectPaths(desc);
  ResetWorkingRecords(desc);
}

void FreeOutputBuffers() {
  FreeOutputBuffer(m_oImageDesc.oSceneDesc.pOutBuffer);
  FreeOutputBuffer(m_oImageDesc.oSceneDesc.pOutBuffer2);
}
