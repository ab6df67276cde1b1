// The export step's choices that the output, the frame cache and the view read.
#pragma once

// Values of g_exportFrameChoice (scene/save_output.h).
enum : int {
  FRAMES_ALL = 1,
  FRAMES_CURRENT = 2,
  FRAMES_TYPED_RANGE = 3,
};

extern int g_transparencySwitch;  // the GIF sub-panel's transparency toggle
extern int g_colorPickAction;     // 0 none, 1 replace, 2 remove, 3 add a transparent colour
extern int g_withResources;       // the project export packs its files (.vpp) when 1
