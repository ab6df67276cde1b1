// The scene document's records and the studio values the resets reach. Constructed before
// the program starts and destroyed after it ends, in reverse order.
#include "scene/scene_globals.h"

#include "scene/studio_state.h"

ImageDesc m_oImageDesc;
ImageDesc g_dragDesc;
ImageDesc g_savedDesc;
ImageDesc g_outputCheckDesc;
ImageDesc g_animPreviewDesc;
TextMeshRequest g_frameCacheKey;

MaterialRecord g_currentMaterial;
LightRecord g_currentLight;
LightRecord g_savedLight;
StyleRecord g_currentStyle;
StyleRecord g_styleTable[kStyleTableSize];

int g_modelKind = MODEL_OBJECT;
int g_materialApplied = 0;
int g_materialAllowed = 0;
int g_fullRender = 1;
int g_customSizeMode = 0;

char g_bgImageCopy[kPathSize];
char g_textAnimModelPath[kPathSize];
int g_keptTextStyle = 0;
float g_keptTextScale[3] = {1.0f, 1.0f, 1.0f};
int g_showAxes = 0;
int g_textureSwitch = 1;
int g_lightShadowMode = 0;
int g_imageProcShadowMode = 0;

int g_bumpEnabled = 0;
char g_bumpMapPath[kPathSize];
char g_bumpChosenPath[kPathSize];
char g_reflectionMapPath[kPathSize];
char g_sketchTexturePaths[4][kSketchTexturePathSize];
char g_sketchPreviewPath[kPathSize];
