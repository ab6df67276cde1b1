// Moving the material page's material into the scene (and out of it), keeping the material
// of a text model's other part, and putting the light page's lights back.
#pragma once

extern int g_materialApplyChoice;  // the material-apply page's choice: 1 or 2 (one part), 3 (both)

// apply 1 puts the scene's material on the model (the part by model kind and, with ask, by
// the material-apply page), 0 removes it; renders with undo when withUndo. 0 when the page
// was cancelled.
int ApplyMaterial(int apply, int withUndo, int ask);
void RemoveMaterial();
// oMaterial from the latest undo step, carrying part number `part` as described there.
void KeepOtherPartMaterial(int part);
// The model's own material becomes the current material and goes into the scene.
void TakeModelMaterial();
// The light page's lights from the scene.
void ResetLight();
// The lights of the project last opened back into the scene.
void RestoreSavedLight();

// The modal popup pages the scene and the main frame open; 1 for OK, 0 for cancel.
enum class PopupPage { SketchSet, MaterialApply };
int ShowPopupPage(PopupPage page);
