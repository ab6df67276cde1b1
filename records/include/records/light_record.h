// The four lights: the content of a .lit file, of the light page and of the saved light.
#pragma once

#include <cstdint>

#include "records/record_layout.h"

struct LightRecord {
  static constexpr int32_t kSize = 108;

  int32_t iSize;
  int32_t iVersion;
  int32_t iLightFlags;
  float fLightColor[4][3];
  float fLightParam[4];
  float fLightAngle1[4];
  float fLightAngle2[4];
};
RECORD_SIZE(LightRecord, 108);
RECORD_OFFSET(LightRecord, iLightFlags, 0x8);
RECORD_OFFSET(LightRecord, fLightColor, 0xc);
RECORD_OFFSET(LightRecord, fLightParam, 0x3c);
RECORD_OFFSET(LightRecord, fLightAngle1, 0x4c);
RECORD_OFFSET(LightRecord, fLightAngle2, 0x5c);
