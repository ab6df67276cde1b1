// The clipboard: CF_TEXT goes to the display's clipboard when the SDL display is on; other
// formats (CF_DIB) stay in the process. Data handed to SetClipboardData (HGLOBAL) belongs to
// the clipboard from then on.
#pragma once

#include "platform/windowing.h"

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_UNICODETEXT 13
#define CF_HDROP 15

#define ERROR_CLIPBOARD_NOT_OPEN 1418L

PLATFORM_BEGIN_C
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard(void);
BOOL EmptyClipboard(void);
HANDLE SetClipboardData(UINT format, HANDLE data);
// The handle stays the clipboard's: read it while the clipboard is open.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
HWND GetClipboardOwner(void);
UINT RegisterClipboardFormat(LPCSTR name);
PLATFORM_END_C
