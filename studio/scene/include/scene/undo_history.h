// The last ten shown states of the scene, for the main frame's Undo and Redo.
#pragma once

#include "records/image_desc.h"

constexpr int kUndoSlots = 10;

extern int g_prevEffectCode;  // the effect code before the scene was last replaced

// Copies the undoable parts of d into slot 0..9.
void StoreUndoSlot(int slot, const ImageDesc* d);
// Records d (null: m_oImageDesc) as the next state; a full history loses its oldest.
void PushUndoState(const ImageDesc* d);
// Every recording: the next state, with both step counters back to 0.
void RecordUndoState(const ImageDesc* d);
// back 1: one state back; 0: one forward. The state goes into m_oImageDesc.
void StepUndo(int back);
// The main frame's "Undo" and "Redo" buttons; 0 after their refusal message.
int UndoButton();
int RedoButton();
// The material of the other text part in the state now shown.
const MaterialRecord* UndoSlotMaterial(int slot);
// The scene of the state in slot `slot` (modulo 10).
const SceneDesc* UndoSlotScene(int slot);
