// inkline's current parameter values and renderer state, one instance per loaded plug-in.
#pragma once

#include <cstdint>

// The current values handed to every pass; zero at load, changed only by riSetParameter.
struct InklineParams {
  int style;
  int shadowMode;
  float param2Color[3];  // red, green, blue 0..1
  float param4Color[3];
  float param5Color[3];
  float glowColor[3];
  int param6;
  float param8Angle;  // whole degrees
  int param10;        // float bit patterns for the mark passes
  int param9;
  int param11;
  int param12;  // stroke width, at most 8
  int glowWidth;
  int param13;
  int param3;   // waviness, a float bit pattern
  int param14;  // 2 to 8 once set
  int shadowOffsetX;  // pixels
  int shadowOffsetY;
  int softBlur;
  float softTransparency;  // 1 - opacity
  float param15CreaseAngle;  // degrees
  int glowMode;
  int antiAlias;
  int textureBlend;  // a kit texture-blend state value
  int param26;
  float shadowPlaneZ;
  int param28;
  int shadowFlag;
  int bkImagePlace;
  int bkTileMxN;  // columns low 16 bits, rows high 16 bits
  float shadowColor[3];  // blue, green, red
  int glowBlur;
};

// The renderer's own state besides the parameter values.
struct InklineRenderer {
  int width;
  int height;
  int imageFormat;
  int clipWidth;
  int clipHeight;
  int previewLarge;
  int show3DAxis;
  int viewport[4];  // x, y, width, height of the camera at the last render
};

extern InklineParams g_params;
extern InklineRenderer g_renderer;
extern int SuperSampleFactor;   // 1, 2 or 4
extern int AxisCoordinates[8];  // axis ends on screen, written by the render

// Resets the values and the renderer state to their load-time contents.
void ResetInklineState();
