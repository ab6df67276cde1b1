// The background of a render: a flat colour, or an image file placed into the clip area,
// centred in the viewport and kept at render size until its inputs change.
#pragma once

#include "renderer_common/px_records.h"

// riRenderScene's decision: takes the flat colour, or loads and composes the scene's file
// when it or what the composition depends on changed. An unreadable newly named file is
// emptied in the scene.
void UpdateBackground(PX_SCENE* scene);

bool BackgroundInUse();
const float* FlatBackgroundColor();  // red, green, blue, fourth value
void SetBackgroundOffsets(float x, float y);

// Copies the visible window (w x h render pixels) of the composed picture into dst, or into
// the kit's colour buffer when dst is null; 0 when there is no picture.
int CopyBackgroundWindow(void* dst, int width, int height, bool antiAlias);

// The background read-back: the picture at output size (`renderSize` false) or at render
// size, top-left w x h pixels in BGRA order; false when there is no picture.
bool ExportBackground(void* dst, int width, int height, bool renderSize);

// Destroys the pictures and forgets the remembered file name.
void ReleaseBackground();
