// lustre's module state: one renderer per loaded plug-in, plain functions on these values.
#pragma once

#include <cstdint>

#include "renderer_common/px_records.h"

inline constexpr int kLustreStyleCount = 8;
inline constexpr int kLustreSlotCount = 8;
inline constexpr int kMapNameSize = 128;

enum LustreStyle : int { PHONG = 0, GOLD, SILVER, COPPER, MARBLE, WOOD, BUMP, CLAY };

inline bool IsMetal(int style) { return style == GOLD || style == SILVER || style == COPPER; }

// A map image: blue, green, red, alpha bytes per pixel, rows from the top.
struct MapImage {
  uint8_t* pixels;
  int width;
  int height;
  int bits;
};

struct LustreState {
  int imageWidth, imageHeight;    // frames and kit, times SuperSampleFactor
  int clipWidth, clipHeight;      // times SuperSampleFactor
  int renderWidth, renderHeight;  // viewport of the last render, times SuperSampleFactor
  int imageFormat;
  int style;
  int antiAlias;
  int shadowMode;
  float softTransparency;  // 1 - "SoftOpacity"
  float softBlur;          // "SoftBlur" x 15
  float glowBlur;          // "GLOWBlur" x 15
  float xOffset, yOffset;  // pixels
  float shadowPlaneZ;
  int glowMode;
  int glowColor;
  int glowWidth;
  int bkImagePlace;
  int bkTileMxN;
  int shadowFlag;
  int shadowColor;
  int show3DAxis;
  int previewLarge;
  float backgroundColor[4];  // of the last render
  float lightPositions[8][3];
  float lightColors[8][3];
  int lightCount;
};

extern LustreState g_lustre;
extern int SuperSampleFactor;
extern int AxisCoordinates[8];
extern float PrimitiveRotationTable[kPxMaxPrimitives][16];

extern float g_styleValues[kLustreStyleCount][kLustreSlotCount];
extern int g_reflectionOn[kLustreStyleCount];
extern PX_PARAMETERDESC g_parameterDescs[kLustreStyleCount][kLustreSlotCount];
extern char g_bumpMapName[kMapNameSize];
extern char g_chromeMapName[kMapNameSize];
extern MapImage g_bumpImage;
extern MapImage g_chromeImage;

// The styles' own parameter counts.
int StyleParameterCount(int style);
const char* StyleName(int style);
