#include "inkline_params.h"

InklineParams g_params;
InklineRenderer g_renderer;
int SuperSampleFactor = 1;
int AxisCoordinates[8];

void ResetInklineState() {
  g_params = {};
  g_renderer = {};
  SuperSampleFactor = 1;
  for (int& word : AxisCoordinates) word = 0;
}
