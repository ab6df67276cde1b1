// Save As and export: the save dialog, then the writer of the save kind.
#pragma once

#include "platform/windowing.h"
#include "scene/file_filter.h"

enum SaveKind : int {
  SAVE_PROJECT = 1,
  SAVE_MODEL = 2,
  SAVE_IMAGE = 6,
  SAVE_COMPOSED = 7,
  SAVE_FRAMES = 8,
  SAVE_WEB_PAGE = 9,
  SAVE_PACKED_PROJECT = 10,
};

// The export panels' frame choice: 1 all frames, 2 the current frame, 3 a typed range.
extern int g_exportFrameChoice;

// 0 when the dialog was cancelled, else 1.
int SaveOutputAs(int saveKind, HWND owner, const char* defaultExtension, FileFilter filter, const char* title);

// The writers SaveOutputAs dispatches to: the chosen path and the dialog's filter index.
// The current directory is the program folder when they run.
int SaveProjectAs(const char* path, DWORD filterIndex);
int SavePackedProjectAs(const char* path, DWORD filterIndex);
