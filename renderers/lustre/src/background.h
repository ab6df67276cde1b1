// lustre's background: the scene's picture composed into the render window, cached, and the
// visible window handed to the kit, which puts it behind every frame.
#pragma once

#include <cstdint>

#include "renderer_common/px_records.h"

// Composes (or keeps) the background and rebuilds the visible window; 0 when the file cannot
// be read or memory runs out (the render then shows the flat colour).
int PrepareBackground(const PX_SCENE& scene);
bool BackgroundPresent();
// The visible window in the kit's picture layout, or nullptr without a background.
const PX_IMAGE* BackgroundWindow();
// The composed background at its own size, blue, green, red, alpha (opaque); false without one.
bool ExportBackground(void* dst);
// The visible window resampled to a width x height frame by nearest neighbour.
void FillFrameFromWindow(uint32_t* frame, int width, int height, void* user);
void ReleaseBackground();
