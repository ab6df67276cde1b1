#include "shell/page_state.h"

int g_pageShowsDesc[kStepCount];
int g_pageResync[kStepCount];
int g_pageLastGroup[kStepCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int g_animThumbnailPreview;
int g_galleryItemDropping;
