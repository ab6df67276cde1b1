// Defaults of the scene record: the whole record and the section resets of the pages.
#pragma once

#include "records/image_desc.h"

// The whole record and the working records beside it; allocates the two output buffers on
// the first call and keeps them afterwards.
void ResetImageDesc(int cameraToo);
void ResetCamera(ImageDesc* d, int objectToo);
void ResetObjectTransform(ImageDesc* d);
void ResetMaterialDefaults(ImageDesc* d);
void ResetLightDefaults(SceneDesc* s);
void ResetShadingDefaults(ImageDesc* d, int full);

// Page-level resets; each brings its page in line afterwards.
void ResetTextSection();
void ResetMaterialSection(int how);  // 0 resets; a positive how reloads the gallery item
void ResetLightSection(int how);     // 0 all, -1 nothing, other: the shadow values only

// Sections of the image-processing page (ParameterId values of their reset buttons).
enum : int {
  RESET_COLOR_COLUMN_1 = 0x1000052d,
  RESET_COLOR_COLUMN_2 = 0x1000052e,
  RESET_GLOW = 0x10000533,
  RESET_DROP_SHADOW = 0x1000053d,
};
// 1 when the section was reset, 0 for an unknown id or a colour column already at 0.
int ResetImageProcessing(int section);

// Frees the two output buffers of m_oImageDesc (at exit, when the settings are saved).
void FreeOutputBuffers();
