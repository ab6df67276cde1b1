// The scene document and its working records, alive for the whole run.
#pragma once

#include "records/image_desc.h"

extern ImageDesc m_oImageDesc;         // the live scene document
extern ImageDesc g_dragDesc;           // view drags and the quick primitive preview
extern ImageDesc g_savedDesc;          // the state last written as a project
extern ImageDesc g_outputCheckDesc;    // the state seen by the last output-change check
extern ImageDesc g_animPreviewDesc;    // scratch record of the object-animation preview
extern TextMeshRequest g_frameCacheKey;  // the text the cached preview frames show

extern MaterialRecord g_currentMaterial;  // the material page's material
extern LightRecord g_currentLight;        // the light page's lights
extern LightRecord g_savedLight;          // lights of the last project opened, valid while iSize is 108
extern StyleRecord g_currentStyle;        // the effect page's style

// One style per Effect gallery entry, indexed by the 1-based entry number (0: none).
constexpr int kStyleTableSize = 26;
extern StyleRecord g_styleTable[kStyleTableSize];

extern int g_modelKind;        // ModelKind of the loaded model
extern int g_materialApplied;  // a material is applied to the model
extern int g_materialAllowed;  // the current style and model accept a material
extern int g_fullRender;       // 1: full rendering; 0: quick primitive preview
extern int g_customSizeMode;   // a custom image size is shown fitted in the preview
