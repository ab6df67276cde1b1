/*
 * Defines the values the renderer's functions share, zero at load except for a supersampling
 * factor of 1, and looks up style names and parameter counts.
 */
#include "lustre_state.h"

LustreState g_lustre;
int SuperSampleFactor = 1;
int AxisCoordinates[8];
float PrimitiveRotationTable[kPxMaxPrimitives][16];

float g_styleValues[kLustreStyleCount][kLustreSlotCount];
int g_reflectionOn[kLustreStyleCount];
PX_PARAMETERDESC g_parameterDescs[kLustreStyleCount][kLustreSlotCount];
char g_bumpMapName[kMapNameSize];
char g_chromeMapName[kMapNameSize];
MapImage g_bumpImage;
MapImage g_chromeImage;

namespace {

struct StyleEntry {
  const char* name;
  int parameters;
};

// Indexed by LustreStyle, so the order must match the enum: GOLD is 1 and finds 8 parameters.
const StyleEntry kStyles[kLustreStyleCount] = {{"PHONG", 5},  {"GOLD", 8}, {"SILVER", 8}, {"COPPER", 8},
                                               {"MARBLE", 5}, {"WOOD", 5}, {"BUMP", 8},   {"CLAY", 4}};

}  // namespace

// An unknown style counts 0 parameters, so a loop over them does nothing.
int StyleParameterCount(int style) { return style >= 0 && style < kLustreStyleCount ? kStyles[style].parameters : 0; }
const char* StyleName(int style) { return style >= 0 && style < kLustreStyleCount ? kStyles[style].name : ""; }
