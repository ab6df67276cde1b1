// Per-step state that the tabs, the gallery commands and page sync share, indexed by PageId.
#pragma once

#include "scene/page_state.h"

constexpr int kStepCount = kPageStateCount;  // PageId 0..10

extern int g_animThumbnailPreview;  // the animation step's "%PviewT" is on
extern int g_galleryItemDropping;   // a gallery item is being dropped on the preview
