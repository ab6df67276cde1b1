#include "scene/undo_history.h"

#include "stroke_set.h"

#include <cstring>
#include <memory>

#include "panels/page_objects.h"
#include "records/live_slots.h"
#include "records/record_copy.h"
#include "scene/page_setters.h"
#include "scene/page_sync.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "scene/studio_state.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"
#include "shell/messages.h"
#include "shell/text_ids.h"

int g_prevEffectCode;

namespace {

// One shown state. The text request's mesh-slot headers are copied as they are and never
// restored: the live record keeps its own buffers.
struct UndoSlot {
  SceneDesc scene;
  uint8_t textMesh[sizeof(TextMeshRequest)];
  AnmDesc animation;
  ImageProcDesc imageProc;
  OutputDesc output;
  MaterialRecord material;
  float glow;
};

UndoSlot* Slots() {
  static auto slots = std::make_unique<UndoSlot[]>(kUndoSlots);
  return slots.get();
}

CMainFrame* Frame() { return g_pMainFrame; }

void Refuse(int textId) {
  ShowResMessage(Frame() ? Frame()->GetHWND() : nullptr, textId, resources::IDS_CAPTION_SHELL, MB_OK);
}

void AfterStep() {
  ApplyDescToPages(0);
  InvalidateDisplay();
  if (g_pageSetters.exportPage) g_pageSetters.exportPage->ShowEstimate(0);
}

}  // namespace

void StoreUndoSlot(int slot, const ImageDesc* d) {
  UndoSlot& s = Slots()[slot];
  s.scene = d->oSceneDesc;
  if (g_customSizeMode == 1) PutCustomSizeInScene(&s.scene);
  std::memcpy(s.textMesh, &d->oTextMesh, sizeof s.textMesh);
  s.animation = d->oAnmDesc;
  s.imageProc = d->oImageProcDesc;
  s.output = d->oOutputDesc;
  s.material = d->oMaterial;
  s.glow = d->fGlowStrength;
  if (g_materialApplied && g_materialAllowed) s.scene.iRenderFlags |= RENDER_MATERIAL;
  if (g_modelKind & MODEL_TEXT_BIT) reinterpret_cast<TextMeshRequest*>(s.textMesh)->kind = 1;
  if (d->oSceneDesc.oStyle.effectCode == EFFECT_SKETCH_TOON) StoreStrokeTextureSet(s.scene.oStyle);
}

void PushUndoState(const ImageDesc* d) {
  if (!d) d = &m_oImageDesc;
  CMainFrame* frame = Frame();
  if (!frame) return;
  ++frame->undoIndex;
  if (frame->undoIndex < kUndoSlots) {
    StoreUndoSlot(frame->undoIndex % kUndoSlots, d);
  } else {
    UndoSlot* slots = Slots();
    for (int k = 0; k + 1 < kUndoSlots; ++k) std::memcpy(&slots[k], &slots[k + 1], sizeof(UndoSlot));
    StoreUndoSlot(kUndoSlots - 1, d);
    frame->undoIndex = kUndoSlots - 1;
  }
  // What could have been redone is gone with every recording.
  frame->undoSinceMark = 0;
  frame->undoBack = 0;
}

void RecordUndoState(const ImageDesc* d) { PushUndoState(d); }

void StepUndo(int back) {
  CMainFrame* frame = Frame();
  if (!frame) return;
  g_prevEffectCode = m_oImageDesc.oSceneDesc.oStyle.effectCode;
  frame->undoIndex += back ? -1 : 1;
  const UndoSlot& s = Slots()[frame->undoIndex % kUndoSlots];
  // The restored parts carry another moment's pointer slots; the live ones stay.
  RecordCopy restored(m_oImageDesc);
  ImageDesc& r = restored.get();
  r.oSceneDesc = s.scene;
  std::memcpy(static_cast<void*>(&r.oTextMesh), s.textMesh, sizeof s.textMesh);
  r.oAnmDesc = s.animation;
  r.oImageProcDesc = s.imageProc;
  r.oOutputDesc = s.output;
  r.oMaterial = s.material;
  r.fGlowStrength = s.glow;
  KeepLiveSlots(&r, &m_oImageDesc);
  std::memcpy(static_cast<void*>(&m_oImageDesc), &r, sizeof(ImageDesc));
}

int UndoButton() {
  CMainFrame* frame = Frame();
  if (!frame) return 0;
  frame->CloseDropDowns();
  if (frame->undoIndex < 1) return Refuse(resources::IDS_NOTHING_TO_UNDO), 0;
  if (frame->undoSinceMark >= kUndoSlots) return Refuse(resources::IDS_UNDO_LIMIT), 0;
  StepUndo(1);
  frame->undoSinceMark += 1;
  frame->undoBack -= 1;
  AfterStep();
  DebugTrace("undo to state %d", frame->undoIndex);
  return 1;
}

int RedoButton() {
  CMainFrame* frame = Frame();
  if (!frame) return 0;
  frame->CloseDropDowns();
  if (frame->undoSinceMark <= 0 || frame->undoBack >= frame->undoSinceMark || frame->undoIndex + 1 >= kUndoSlots) {
    Refuse(resources::IDS_NOTHING_TO_REDO);
    return 0;
  }
  StepUndo(0);
  frame->undoBack += 1;
  frame->undoSinceMark -= 1;
  AfterStep();
  DebugTrace("redo to state %d", frame->undoIndex);
  return 1;
}

const MaterialRecord* UndoSlotMaterial(int slot) { return &Slots()[slot % kUndoSlots].material; }

const SceneDesc* UndoSlotScene(int slot) { return &Slots()[slot % kUndoSlots].scene; }
