// Per-step state that the tabs, the gallery commands and page sync share, indexed by PageId.
#pragma once

constexpr int kStepCount = 11;  // PageId 0..10

extern int g_pageShowsDesc[kStepCount];  // the step's controls follow the scene, not its gallery choice
extern int g_pageResync[kStepCount];     // the next thumbnail choice counts as a change
extern int g_pageLastGroup[kStepCount];  // gallery group of the last thumbnail choice, -1 after a new project
extern int g_animThumbnailPreview;       // the animation step's "%PviewT" is on
extern int g_galleryItemDropping;        // a gallery item is being dropped on the preview
