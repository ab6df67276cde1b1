// Globals of the studio shell, alive for the whole run.
#pragma once

#include "platform/gdi.h"

constexpr int kFolderSize = 128;

class CMainFrame;
extern CMainFrame* g_pMainFrame;
extern HINSTANCE g_hinstance;
extern char g_appFolder[kFolderSize];  // the program folder, the current directory
extern char g_iniPath[256];            // the settings file
extern char g_windowTitle[kFolderSize];
extern int g_displayBits;              // bits per pixel of the display
extern HFONT g_hUiFont;                // captions and lists
extern HFONT g_hPanelFont;             // the panels' small texts
extern HCURSOR g_hWaitCursor;          // the busy cursor shown during renders

// Texts kept for the whole run.
extern char g_companyText[128];   // 5209
extern char g_productText[128];   // 5210
extern char g_webCaptionText[128];  // 5211
extern char g_versionText[128];   // 5409
