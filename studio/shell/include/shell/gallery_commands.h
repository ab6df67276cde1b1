// The main frame's project and gallery commands: a thumbnail chosen, Advance panels, categories,
// pasting, and each item page's keep, remove and apply commands.
#pragma once

#include <string>

#include "platform/types.h"

class CGallery;
class CMainFrame;
struct EntryFiles;

// Keep, remove and apply of the item pages (ids of every page); 0 for another id.
int GalleryItemCommand(CMainFrame* frame, int id, LPARAM value);

// 0x10000482: the selected Effect item applied; message 5233 when it cannot be read.
void ApplyEffectItem(CMainFrame* frame);

// 0x10000400: a thumbnail of the current page's browser was chosen.
void ThumbnailChosen(CMainFrame* frame, LPARAM value);
// 0x1000040a, 0x1000040b, 0x1000040c.
void NewCategoryCommand(CMainFrame* frame);
void DeleteCategoryCommand(CMainFrame* frame, int index);
void RenameCategoryCommand(CMainFrame* frame);
// 0x10000415: the browser's copied or cut item into group (1-based) at position (1-based,
// 0 or past the end appends).
void PasteCommand(CMainFrame* frame, int group, int position);
// What deleting a category (group 1-based) takes: its entries' files by the library's rule
// (LibraryEntryFiles), each file once, decided before any is deleted; inUse when the open
// scene uses one of them.
EntryFiles CategoryEntryFiles(CGallery* gallery, int page, int group);

// What is being deleted, so that its own uses of a file do not keep the file: one entry
// (entry 1-based) or a whole group (entry 0) of the page's gallery, and the user project
// (relative path; null for none) whose own references do not count.
struct LibraryFileOwner {
  int page;
  int group;
  int entry;
  const char* project;
};
// The one rule for deleting a library file or thumbnail: it lies in a user folder of the
// program folder, and no other gallery entry and no other user project names it.
bool MayDeleteLibraryFile(const char* path, const LibraryFileOwner& owner);
// A relative path as a project names it: no leading ".\\", backslashes, lower case.
std::string FoldedLibraryPath(const char* path);

// The enable set after the first scene is loaded (only while none was loaded).
void EnableSceneControls(CMainFrame* frame);

// The main frame's SaveToGallery for callers without the frame (the project Advance panel's
// publish button); 0 without a main frame.
int SaveToGallery();
