/*
 * Defines the shell's shared state, which is zero or empty until startup code fills it in.
 */
#include "shell/shell_globals.h"

CMainFrame* g_pMainFrame;
HINSTANCE g_hinstance;
char g_appFolder[kFolderSize];
char g_iniPath[256];
char g_windowTitle[kFolderSize];
int g_displayBits;
HFONT g_hUiFont;
HFONT g_hPanelFont;
HCURSOR g_hWaitCursor;
char g_companyText[128];
char g_productText[128];
char g_webCaptionText[128];
char g_versionText[128];
