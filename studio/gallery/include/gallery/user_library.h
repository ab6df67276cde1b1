// The user library: storing the current page's work in its gallery, and removing user items.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/types.h"

class CGallery;

// The gallery of each page 1..8, read at start or when the page is first shown.
extern CGallery* g_pGalleries[9];

// Stores the current page's work (Project, Object, Material, Background and Light pages) in group (1-based) of
// its gallery, named `name`: position -1 appends, 1..count replaces that entry, whose old files
// go once the new ones are made. 1 when added; 0 with nothing made or changed. `text` is unused.
int AddToLibrary(int group, const char* name, const char* text, int position);
// Deletes a user item's files (LibraryEntryFiles); refuses (0, with a message) an item outside
// the user folders or one whose files the open scene uses.
int DeleteLibraryItem(int page, int group, int entry, const char* file, const char* icon, BOOL refresh,
                      BOOL removeEntry);
// What deleting a library entry (entry 1-based; 0 for its whole group) takes with it: its file
// and thumbnail, and a project's model and background, where nothing else names them (relative
// to the program folder, each once). inUse, with no files, when the open scene uses one of them.
struct EntryFiles {
  bool inUse = false;
  std::vector<std::string> files;
};
EntryFiles LibraryEntryFiles(int page, int group, int entry, const char* file, const char* icon);
// Deletes files relative to the program folder, read-only ones too.
void RemoveLibraryFiles(const std::vector<std::string>& files);
// Copies the file `path` (a buffer of `size` bytes) names to ".\project\usr\<name>#<number>.<ext>"
// and makes path name the copy; 0, path unchanged, without an extension, when the target
// would not fit or when the copy fails. `created` tells whether the target is a new file.
int CopyToProjectLibrary(int number, char* path, size_t size, bool* created = nullptr);
