/*
 * Defines three per-page state arrays, which start out as zeros.
 */
#include "scene/page_state.h"

int g_pageShowsDesc[kPageStateCount];
int g_pageResync[kPageStateCount];
int g_pageLastGroup[kPageStateCount];
