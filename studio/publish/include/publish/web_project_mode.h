// What the studio does with its web project while the web-project mode is on.
#pragma once

#include <cstddef>

#include "platform/windowing.h"

// The mode switch of the studio's web project (off at start; nothing in the studio turns it on).
BOOL IsWebProjectMode();
// Writes the studio's web project file (named by `path` with the extension .vpa, else under
// its own name) through a temporary file, so a failed write keeps the previous file. 1 written.
int WriteWebProject(const char* path = nullptr);
// Whether the web project has no file name (nothing was built for it).
int WebProjectNameEmpty();
// The GIF output options dialog owned by `owner`.
void ShowGifOutputOptions(HWND owner);

// A project item stored in the library: starts a new web project for it. `position` -1 for
// a new item numbered `number`, else the item replaced there; `picture` is the item's
// gallery picture.
void StartLibraryWebProject(const char* item, int number, int position, const char* picture);
// A user library item was deleted: its web project goes with its GIFs (mode on only).
void DeleteItemWebProject(const char* itemFile);
// For a .vpa named or dropped in the web-project mode: the project file it names. False
// when the mode is off or the file names none.
bool WebProjectTarget(const char* vpaPath, char* project, size_t size);
