// The material and light routines of the scene: applying and removing the material, the
// other part of a text model, the model's own material and the saved lights.
#include "scene/material_routines.h"

#include <cstring>

#include "engine/pictor2.h"
#include "scene/page_sync.h"
#include "scene/page_state.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "scene/scene_transfer.h"
#include "scene/studio_state.h"
#include "scene/undo_history.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

int g_materialApplyChoice = 1;

namespace {

constexpr int kWholeModel = 3;

SceneDesc& Scene() { return m_oImageDesc.oSceneDesc; }

// The scene's material as the other part's, carrying part number `part`.
void SceneMaterialAsOther(int part) {
  GetSceneMaterial(&m_oImageDesc.oMaterial, &Scene());
  m_oImageDesc.oMaterial.iTarget = part;
}

// Step 2 of an apply: the part the material goes on, by model kind. false: the page was cancelled.
bool ChoosePart(int withUndo, int ask) {
  SceneDesc& s = Scene();
  switch (g_modelKind) {
    case MODEL_STILL_TEXT:
      s.iMatTarget = 1;
      SceneMaterialAsOther(2);
      return true;
    case MODEL_TEXT_ANIMATION:
      if (!ask) return true;
      if (!ShowPopupPage(PopupPage::MaterialApply)) return false;
      if (g_materialApplyChoice == 1 || g_materialApplyChoice == 2) {
        s.iMatTarget = g_materialApplyChoice;
        if (withUndo) KeepOtherPartMaterial(g_materialApplyChoice);
      } else if (g_materialApplyChoice == 3) {
        s.iMatTarget = 2;
        SceneMaterialAsOther(1);
      }
      return true;
    case MODEL_FLAT_IMAGE:
      if (!ask) return true;
      s.iMatTarget = 2;
      if (withUndo) KeepOtherPartMaterial(2);
      return true;
    case MODEL_OBJECT:
    case MODEL_COLOR_TEXT_ANIMATION:
      if (!ask) return true;
      s.iMatTarget = 2;
      SceneMaterialAsOther(1);
      return true;
    default:
      return true;
  }
}

}  // namespace

int ApplyMaterial(int apply, int withUndo, int ask) {
  SceneDesc& s = Scene();
  const int savedFlags = s.iRenderFlags;
  s.iRenderFlags |= RENDER_PREVIEW_QUALITY;
  if (apply == 1) {
    const int wasApplied = g_materialApplied;
    g_materialApplied = 1;
    if (!ChoosePart(withUndo, ask)) {
      // A cancelled apply leaves the scene as it was: the flag decides later renders and saves.
      g_materialApplied = wasApplied;
      s.iRenderFlags = savedFlags;
      return 0;
    }
  } else {
    g_materialApplied = 0;
    s.iMatTarget = kWholeModel;
    GetSceneMaterial(&m_oImageDesc.oMaterial, &s);
  }
  s.iRenderFlags |= RENDER_MATERIAL;
  const bool text = (g_modelKind & MODEL_TEXT_BIT) != 0;
  if (text && apply == 1 && (g_modelKind == MODEL_COLOR_TEXT_ANIMATION || g_modelKind == MODEL_STILL_TEXT))
    s.iMatTarget = 1;
  RenderAndShow(withUndo);
  if (text) m_oImageDesc.oTextMesh.kind = 0;
  s.iRenderFlags = savedFlags;
  return 1;
}

void RemoveMaterial() { ApplyMaterial(0, 1, 0); }

void KeepOtherPartMaterial(int part) {
  const int index = g_pMainFrame ? g_pMainFrame->undoIndex : -1;
  if (index < 0) return;
  const SceneDesc* slotScene = UndoSlotScene(index);
  const MaterialRecord* slotMaterial = UndoSlotMaterial(index);
  const int c = slotScene->iMatTarget;
  MaterialRecord& other = m_oImageDesc.oMaterial;
  int k;
  if (c == kWholeModel && other.iTarget == kWholeModel) k = kWholeModel;
  else if (part != c) k = c;
  else k = slotMaterial->iTarget;
  if (part != c) GetSceneMaterial(&other, slotScene);
  else std::memcpy(&other, slotMaterial, sizeof other);
  other.iTarget = k;
}

void TakeModelMaterial() {
  SceneDesc& s = Scene();
  MaterialRecord& m = g_currentMaterial;
  GetSceneMaterial(&m, &s);
  m.iTarget = 0;
  GetFirstPrimitiveMaterial(&m);
  // Only the looks and the three pictures; the mapping and the part stay the scene's.
  std::memcpy(s.fMatColor, m.fColor, sizeof s.fMatColor);
  s.fSpecular = m.fSpecular;
  s.fGloss = m.fGloss;
  s.fOpacity = m.fOpacity;
  std::memcpy(s.szTexturePath, m.szTexturePath, sizeof s.szTexturePath);
  std::memcpy(s.szBumpPath, m.szBumpPath, sizeof s.szBumpPath);
  std::memcpy(s.szOpacityMapPath, m.szOpacityMapPath, sizeof s.szOpacityMapPath);
  g_textureSwitch = m.szTexturePath[0] ? 1 : 0;
  RenderPageThumbnail(PAGE_MATERIAL);
  SyncPageFromDesc(PAGE_MATERIAL, 0);
  g_pageResync[PAGE_MATERIAL] = 1;
}

void ResetLight() {
  GetSceneLight(&g_currentLight, &m_oImageDesc);
  RenderPageThumbnail(PAGE_LIGHT);
  SyncPageFromDesc(PAGE_LIGHT, 0);
  g_pageResync[PAGE_LIGHT] = 1;
}

void RestoreSavedLight() {
  if (g_savedLight.iSize != 108) return;
  SetSceneLight(&m_oImageDesc, &g_savedLight);
  g_currentLight = g_savedLight;
  RenderAndShow(1);
  RenderPageThumbnail(PAGE_LIGHT);
  g_pageResync[PAGE_LIGHT] = 1;
}
