// The light page's selected light, set by the light buttons' command (0 to 3).
#pragma once

#include "platform/types.h"

class CMainFrame;

extern int g_selectedLight;

// The light page's shadow-mode copy: low 16 bits the kind (0 none, 1 hard, 2 soft, 3 the drop
// shadow of the image-processing step), bit 31 the first shadow colour mode.
constexpr int kShadowKindMask = 0xFFFF;
constexpr int kShadowNone = 0;
constexpr int kShadowHard = 1;
constexpr int kShadowSoft = 2;
constexpr int kShadowDrop = 3;
constexpr unsigned kFirstColourMode = 0x80000000u;

// The two halves of the LightImageCommand family: ids up to 0x1000051e, then the rest.
int LightCommand(CMainFrame* frame, int id, LPARAM value);
int ImageProcCommand(CMainFrame* frame, int id, LPARAM value);
