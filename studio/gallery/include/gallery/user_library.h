// The user library: storing the current page's work in its gallery, and removing user items.
#pragma once

#include "platform/types.h"

class CGallery;

// The gallery of each page 1..8, read at start or when the page is first shown.
extern CGallery* g_pGalleries[9];

int AddToLibrary(int group, const char* name, const char* text, int position);
int DeleteLibraryItem(int page, int group, int entry, const char* file, const char* icon, BOOL refresh,
                      BOOL removeEntry);
