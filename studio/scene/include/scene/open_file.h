// Everything the user opens reaches the scene through OpenFileByKind; the open dialogs and
// the new project belong here too.
#pragma once

#include "platform/windowing.h"
#include "scene/file_filter.h"

enum OpenKind : int {
  OPEN_PROJECT = 1,
  OPEN_MODEL = 2,
  OPEN_TEXT_SCENE = 3,
  OPEN_MATERIAL = 4,
  OPEN_STYLE = 5,
  OPEN_ANIMATION = 6,
  OPEN_BACKGROUND_IMAGE = 7,
  OPEN_LIGHT = 8,
  OPEN_PACKED_PROJECT = 13,
  OPEN_FLAT_IMAGE = 14,
};

// The file is folder + file; 1 opened, 0 refused (after its message) or failed. A refusal
// leaves the scene as it was.
int OpenFileByKind(int kind, const char* folder, const char* file);
// The open dialog, then the open. type 1 project, 2 model, 3 flat-object picture, 4 its mask,
// 5 background picture.
int OpenChosenFile(int type, FileFilter filter, const char* title);
// The chosen path in a shared buffer, null when cancelled or unreadable.
const char* ChooseFile(FileFilter filter, const char* title, int previewHook);
const char* ChooseImageFile(const char* title, int previewHook);
UINT_PTR CenterOpenDialogHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void NewProject();
int OpenModelFromGallery(const char* name);
