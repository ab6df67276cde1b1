// lustre's work frames beside the shared ones: the encodings read back from the kit and the
// third shadow frame.
#pragma once

#include <cstdint>

extern uint32_t* g_pIdFrame;
extern uint32_t* g_pUvFrame;
extern uint32_t* g_pNormalFrame;
extern uint32_t* g_pShadowSourceDepth;

// Makes every frame at width x height (zero-filled) and keeps it as the image size; false
// when memory runs out (no frame is left then).
bool AllocFrames(int width, int height);
void FreeFrames();
// The frames of a render exist at the image size.
bool FramesReady();
// The shadow frames, made at the first shadow render at the image size.
bool MakeLustreShadowFrames();
