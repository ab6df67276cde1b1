/*
 * Holds page state kept in globals; the listed last groups start at -1.
 */
#include "shell/page_state.h"

int g_pageShowsDesc[kPageStateCount];
int g_pageResync[kPageStateCount];
int g_pageLastGroup[kPageStateCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int g_animThumbnailPreview;
int g_galleryItemDropping;
