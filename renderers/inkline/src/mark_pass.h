// The mark pass: the shaded image rebuilt from dots, clusters, hatches and disc chains laid on
// the background, denser where the image is dark (styles 1, 2, 3, 4 and 6).
#pragma once

#include <cstdint>

#include "inkline_params.h"

// The settings of one pass, made from the parameter values and the frame size.
struct MarkSettings {
  float density;
  float length;
  float width;
  float angle;  // degrees
  float cosine, sine;  // |cos|, |sin| of the angle
  bool ownColour;      // the mark takes the colour of the pixel under it
  uint8_t styleColour[3];  // styles 1, 2 and 3
  float styleHls[3];       // the style colour in HLS, for styles 2 and 3
};
MarkSettings MakeMarkSettings(const InklineParams& params, int width, int height);

// 1 done; 0 when the temporary frame cannot be made (kit buffers and frames unchanged).
int DrawMarks(const float backgroundColor[4], const InklineParams& params, int shadowFlag, bool backgroundInUse);
int ScatterMarks(const InklineParams& params, const uint32_t* source, uint32_t* destination, int width, int height,
                 int bytesPerPixel, const float backgroundColor[4], int shadowFlag, bool backgroundInUse);
