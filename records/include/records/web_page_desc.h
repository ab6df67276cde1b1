// The web page request handed by value to the web page exporter; the studio keeps its
// template inside ImageDesc.
#pragma once

#include <cstdint>

#include "platform/ptr32.h"
#include "records/record_layout.h"

// The page effect of a web export.
enum WebEffectKind : int32_t {
  WEB_SWAP = 1,
  WEB_FADE = 2,
  WEB_BLUR = 3,
  WEB_GLOW = 4,
  WEB_SHAKE = 5,
  WEB_WAVE = 6,
  WEB_SLIDESHOW = 0x10,
  WEB_AUTOPLAY = 0x20,
  WEB_FLY_BOUNCE = 0x100,
  WEB_FLY_EDGES = 0x200,
  WEB_PRESS_SWAP = 0x1000,
  WEB_FOLLOW = 0x2000,
  WEB_DRAG = 0x3000,
};

// Option bits.
enum : int32_t {
  WEB_OPTION_AUTOPLAY = 0x1,
  WEB_OPTION_RANDOM = 0x2,
};

struct _WEBPAGEDESC {
  static constexpr int32_t kSize = 664;
  static constexpr int kMaxImages = 128;

  int32_t iSize;
  int32_t iVersion;
  int32_t iEffectKind;  // a WebEffectKind
  int32_t iImageCount;
  Ptr32<char> pszImageName[kMaxImages];  // bare file names
  char szOutputPath[128];
  int32_t iOptions;
  float fDelay;  // seconds between auto-play images
};
RECORD_SIZE(_WEBPAGEDESC, 664);
RECORD_OFFSET(_WEBPAGEDESC, iEffectKind, 8);
RECORD_OFFSET(_WEBPAGEDESC, iImageCount, 12);
RECORD_OFFSET(_WEBPAGEDESC, pszImageName, 16);
RECORD_OFFSET(_WEBPAGEDESC, szOutputPath, 528);
RECORD_OFFSET(_WEBPAGEDESC, iOptions, 656);
RECORD_OFFSET(_WEBPAGEDESC, fDelay, 660);
