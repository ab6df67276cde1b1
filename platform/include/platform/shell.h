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

// ---- Opening documents and addresses -------------------------------------------------------
// ShellExecute results below 33 are errors.
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31

#define HH_DISPLAY_TOPIC 0x0000

PLATFORM_BEGIN_C
// The "open" verb (or NULL, or "explore") hands `file` to the desktop's opener: an address
// (a scheme of two or more letters and ":") as it is, else the local file or folder, which
// must exist (SE_ERR_FNF). The browser names "IEXPLORE" and "iexplore.exe" open
// `parameters` instead. The opener is $LUMORA_OPENER when set, else xdg-open from PATH;
// without one the result is SE_ERR_NOASSOC, as for other verbs. The opener starts with an
// argument vector and is not waited for; success gives a value above 32.
HINSTANCE ShellExecute(HWND hwnd, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                       INT showCommand);

// HH_DISPLAY_TOPIC opens a help page in the browser. `file` is "help.chm", "help.chm::/topic.htm"
// or either with a window name after ">" (ignored); the pages of "x.chm" are the files of the
// folder "x" beside it, its start page "index.htm". There is no help window: the result is
// NULL, with the last error ERROR_SUCCESS when the page was handed to the browser.
HWND HtmlHelp(HWND caller, LPCSTR file, UINT command, DWORD_PTR data);

// What the DirectX version probe finds: the display back-end stands for DirectDraw (0x100 to
// 0x700 once it presents surfaces of at least 16 bits per pixel) and DirectInput (its
// keyboard and mouse input); DirectMusic is reported present, since nothing in the system
// plays sound. version: 0 or 0x700; platform: 2 (an NT-family system).
void PlatformDirectXVersion(DWORD* version, DWORD* platformId);
PLATFORM_END_C
