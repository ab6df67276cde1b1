// The shapes of the mark pass, drawn straight into a frame of W x H pixels of n bytes each.
// Every written pixel gets the mark bit in g_pMaskFrame; pixels outside the frame are skipped
// by each shape's own rule.
#pragma once

#include <cstdint>

struct MarkFrame {
  uint32_t* pixels;
  int width, height;
  int bytesPerPixel;  // every caller passes 4
};

struct MarkColour {
  uint8_t red, green, blue;
};

void DrawDotRings(const MarkFrame& f, float x, float y, MarkColour c, float r0, float r1);
void DrawThickLine(float x1, float y1, float x2, float y2, const MarkFrame& f, MarkColour c, float width);
void DrawDryStroke(float x1, float y1, float x2, float y2, const MarkFrame& f, MarkColour c, float r0, float r1);
void DrawPixelCluster(float x, float y, float xEnd, float yEnd, const MarkFrame& f, MarkColour c, int count, float weight);
