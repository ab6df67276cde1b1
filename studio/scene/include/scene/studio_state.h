// Studio values kept beside the scene record that the resets set. They belong to the
// pages and commands that use them; they are defined here, with the scene document, so
// that the resets have one place to reach them.
#pragma once

constexpr int kPathSize = 128;
constexpr int kSketchTexturePathSize = 81;

extern char g_bgImageCopy[kPathSize];         // the studio's copy of the background picture path
extern char g_textAnimModelPath[kPathSize];   // the text-animation model last built
extern int g_keptTextStyle;                   // text style bits a newly opened text scene takes
extern float g_keptTextScale[3];              // text scale factors a newly opened text scene takes
extern int g_showAxes;                        // the coordinate display switch
extern int g_textureSwitch;                   // the material page's texture switch
extern int g_lightShadowMode;                 // the light commands' working copy of the shadow mode
extern int g_imageProcShadowMode;             // the image-processing commands' copy of it

// Effect page values: the realistic style's bump switch and images, the metal styles'
// reflection map, the sketch toon style's stroke textures and preview picture.
extern int g_bumpEnabled;
extern char g_bumpMapPath[kPathSize];
extern char g_bumpChosenPath[kPathSize];
extern char g_reflectionMapPath[kPathSize];
extern char g_sketchTexturePaths[4][kSketchTexturePathSize];
extern char g_sketchPreviewPath[kPathSize];

// The bump image a reset chooses.
inline constexpr char kDefaultBumpPath[] = ".\\map\\bump01.bmp";
