// What follows the opening of a model or text scene: the material tab, the colour-animation
// toggle, the 3DS options, showing the model and applying a text animation.
#pragma once

#include "platform/windowing.h"

extern int g_startFrameFlag;          // the engine's FFD-root answer after a text-animation change
extern int g_animItemFrames;          // frame count of the selected animation or text item
extern int g_applyProjectBackground;  // 1: a project brings its own background

// Greys the material tab (and forbids materials) for styles and text animations that carry
// their own colours.
void UpdateMaterialTab();
// Colour animation on for an .scx model with frames of its own.
void UpdateColourAnimToggle();
// Runs the 3DS options dialog for a .3ds file; other models get options 3.
void PrepareModelImport(const char* path);
INT_PTR ThreeDsOptionsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
int ShowOpenedModel(int kind, int withUndo, int wasPlaying);
void ApplyTextAnimation(int colourAnim, int withUndo, int stopPlayer);
void ReapplyTextAnimation(int colourAnim, int withUndo);
