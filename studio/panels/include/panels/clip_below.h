// Windows laid over skin pictures: a picture lies below as a sibling and repaints after the
// window above it (its own repaint or its parent's), covering it unless it is clipped.
#pragma once

#include "platform/types.h"

// Lets every sibling below `window` that overlaps it be clipped by it (WS_CLIPSIBLINGS), so
// the window stays visible over them whatever order they repaint in.
void ClipSiblingsBelow(HWND window);
