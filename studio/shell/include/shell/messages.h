// The studio's resource texts, message boxes and diagnostic channel, all on g_resLibrary.
#pragma once

#include "platform/gdi.h"
#include "resholder/resource_library.h"

extern CResourceLibrary g_resLibrary;

int LoadResString(int id, char* buffer, int size);
HICON LoadResIcon(int id);
HBITMAP LoadResBitmap(int id);
HACCEL LoadResAccelerators(int id);
INT_PTR ShowResDialog(int templateId, HWND parent, DLGPROC procedure);
HMODULE GetResModule();
// Text `id` in one shared 256-byte buffer, overwritten by the next call: use it at once.
const char* GetResString(int id);

// Captions and messages loaded once by the main frame's constructor.
extern char g_sceneCaption[32];    // 5157: scene and file messages
extern char g_shellCaption[32];    // 5158: the shell's messages
extern char g_undoNothing[64];     // 5159
extern char g_redoNothing[64];     // 5160
extern char g_undoLimit[64];       // 5161
extern char g_openMessage1[256];   // 5163
extern char g_modelInvalid[256];   // 5164
extern char g_modelFileMissing[256];  // 5165
extern char g_openMessage2[256];   // 5166
extern char g_modelCheck[256];     // 5167
extern char g_openMessage3[256];   // 5168
void LoadMessageTexts();

// A box with text `textId` and caption `captionId`; returns MessageBox's answer.
int ShowResMessage(HWND owner, int textId, int captionId, UINT type);

// A copy of the window's font with the Japanese character set on a 932 system, else null.
HFONT CreateLocaleDialogFont(HWND window);

// printf-style text (at most 255 characters) and a line feed to the debugger output.
void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
