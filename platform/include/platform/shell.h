// Shell functions: files dropped on windows.
#pragma once

#include "platform/windowing.h"

PLATFORM_BEGIN_C
// Lets a window receive WM_DROPFILES (sets or clears WS_EX_ACCEPTFILES).
void DragAcceptFiles(HWND hwnd, BOOL accept);
// index 0xFFFFFFFF: the number of files; with file NULL: the length of name `index`;
// else copies it (cut to size) and returns the length copied.
UINT DragQueryFile(HDROP drop, UINT index, LPSTR file, UINT size);
// Where the drop happened, in the client coordinates of the window it was dropped on.
BOOL DragQueryPoint(HDROP drop, LPPOINT point);
void DragFinish(HDROP drop);
PLATFORM_END_C
