// A material: the content of a .mtl file and of the scene's second-part material. Mirrors
// the material fields of SceneDesc.
#pragma once

#include <cstdint>

#include "records/record_layout.h"

struct MaterialRecord {
  static constexpr int32_t kSize = 444;

  int32_t iSize;
  int32_t iVersion;
  float fColor[3];
  float fSpecular;
  float fGloss;
  int32_t iMapCoord;
  int32_t iMapRepeat;
  int32_t iMapScale;
  int32_t iMapOffset;
  char szTexturePath[128];
  char szBumpPath[128];
  int32_t iReserved;
  int32_t iOpacityMode;
  float fOpacity;
  char szOpacityMapPath[128];
  int32_t iTarget;
};
RECORD_SIZE(MaterialRecord, 444);
RECORD_OFFSET(MaterialRecord, fColor, 0x8);
RECORD_OFFSET(MaterialRecord, fSpecular, 0x14);
RECORD_OFFSET(MaterialRecord, fGloss, 0x18);
RECORD_OFFSET(MaterialRecord, iMapCoord, 0x1c);
RECORD_OFFSET(MaterialRecord, iMapOffset, 0x28);
RECORD_OFFSET(MaterialRecord, szTexturePath, 0x2c);
RECORD_OFFSET(MaterialRecord, szBumpPath, 0xac);
RECORD_OFFSET(MaterialRecord, iReserved, 0x12c);
RECORD_OFFSET(MaterialRecord, iOpacityMode, 0x130);
RECORD_OFFSET(MaterialRecord, fOpacity, 0x134);
RECORD_OFFSET(MaterialRecord, szOpacityMapPath, 0x138);
RECORD_OFFSET(MaterialRecord, iTarget, 0x1b8);
