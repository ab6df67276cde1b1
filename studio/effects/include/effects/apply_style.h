// Putting the effect page's style into the scene.
#pragma once

// g_currentStyle (with the bump image while the bump switch is on) into m_oImageDesc,
// rendered and shown; a loaded animation shows its current frame again.
void ApplyCurrentStyle(int withUndo);
// The main window's effect commands 0x10000484 to 0x100004de; returns 1 when handled.
int EffectCommand(int id, int value);
// The shown style panel's typed values into g_currentStyle before an item is applied: the
// commands the panel sends then neither render nor record a state, so the apply that follows
// leaves one undo step, not two.
void CommitTypedStyleValues();
