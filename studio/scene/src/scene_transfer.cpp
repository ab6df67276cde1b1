#include "scene/scene_transfer.h"

#include <cstring>

#include "scene/scene_globals.h"
#include "scene/studio_state.h"

namespace {

template <size_t N>
void CopyPath(char (&to)[N], const char (&from)[N]) {
  std::memcpy(to, from, N);
}

}  // namespace

void SetSceneMaterial(ImageDesc* d, const MaterialRecord* m, int withBump) {
  SceneDesc& s = d->oSceneDesc;
  std::memcpy(s.fMatColor, m->fColor, sizeof(s.fMatColor));
  s.fSpecular = m->fSpecular;
  s.fGloss = m->fGloss;
  s.iMapCoord = m->iMapCoord;
  s.iMapRepeat = m->iMapRepeat;
  s.iMapScale = m->iMapScale;
  s.iMapOffset = m->iMapOffset;
  if (g_textureSwitch) CopyPath(s.szTexturePath, m->szTexturePath);
  else s.szTexturePath[0] = '\0';
  if (withBump) CopyPath(s.szBumpPath, m->szBumpPath);
  s.iMatReserved = m->iReserved;
  s.iOpacityMode = m->iOpacityMode;
  s.fOpacity = m->fOpacity;
  CopyPath(s.szOpacityMapPath, m->szOpacityMapPath);
  s.iMatTarget = m->iTarget;
}

void GetSceneMaterial(MaterialRecord* m, const SceneDesc* s) {
  m->iSize = MaterialRecord::kSize;
  m->iVersion = s->iVersion;
  std::memcpy(m->fColor, s->fMatColor, sizeof(m->fColor));
  m->fSpecular = s->fSpecular;
  m->fGloss = s->fGloss;
  m->iMapCoord = s->iMapCoord;
  m->iMapRepeat = s->iMapRepeat;
  m->iMapScale = s->iMapScale;
  m->iMapOffset = s->iMapOffset;
  CopyPath(m->szTexturePath, s->szTexturePath);
  CopyPath(m->szBumpPath, s->szBumpPath);
  m->iReserved = s->iMatReserved;
  m->iOpacityMode = s->iOpacityMode;
  m->fOpacity = s->fOpacity;
  CopyPath(m->szOpacityMapPath, s->szOpacityMapPath);
  m->iTarget = s->iMatTarget;
}

void SetSceneLight(ImageDesc* d, const LightRecord* l) {
  SceneDesc& s = d->oSceneDesc;
  s.iLightFlags = l->iLightFlags;
  std::memcpy(s.fLightColor, l->fLightColor, sizeof(s.fLightColor));
  std::memcpy(s.fLightParam, l->fLightParam, sizeof(s.fLightParam));
  std::memcpy(s.fLightAngle1, l->fLightAngle1, sizeof(s.fLightAngle1));
  std::memcpy(s.fLightAngle2, l->fLightAngle2, sizeof(s.fLightAngle2));
}

void GetSceneLight(LightRecord* l, const ImageDesc* d) {
  const SceneDesc& s = d->oSceneDesc;
  l->iSize = LightRecord::kSize;
  l->iVersion = kRecordVersion;
  l->iLightFlags = s.iLightFlags;
  std::memcpy(l->fLightColor, s.fLightColor, sizeof(l->fLightColor));
  std::memcpy(l->fLightParam, s.fLightParam, sizeof(l->fLightParam));
  std::memcpy(l->fLightAngle1, s.fLightAngle1, sizeof(l->fLightAngle1));
  std::memcpy(l->fLightAngle2, s.fLightAngle2, sizeof(l->fLightAngle2));
}

ImageDesc* SetSceneStyle(ImageDesc* d, const StyleRecord* s) {
  std::memcpy(&d->oSceneDesc.oStyle, s, sizeof(StyleRecord));
  return d;
}

void ClearImageAndMaskPaths() {
  m_oImageDesc.oSceneDesc.szImagePath[0] = '\0';
  m_oImageDesc.oSceneDesc.szMaskPath[0] = '\0';
}

int SwapRedBlue(int c) {
  const unsigned v = static_cast<unsigned>(c);
  return static_cast<int>((v & 0xff00ff00u) | ((v & 0xffu) << 16) | ((v >> 16) & 0xffu));
}
