// Per-page state indexed by PageId (0..10).
#pragma once

constexpr int kPageStateCount = 11;

extern int g_pageShowsDesc[kPageStateCount];  // the page's controls follow the loaded scene
extern int g_pageResync[kPageStateCount];     // the next thumbnail choice counts as a change
extern int g_pageLastGroup[kPageStateCount];  // gallery group of the last choice, -1 after a new project
