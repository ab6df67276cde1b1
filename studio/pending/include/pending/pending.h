// Functions of later parts of the studio that the shell and the scene already call. Until a
// part is built, each body here writes its name and arguments to the debug channel and does
// nothing: it returns its failure or neutral value. A part that is built deletes its entries.
#pragma once

#include "platform/gdi.h"
#include "records/image_desc.h"

class CMainFrame;

// Opening and packing files.
int OpenFileByKind(int kind, const char* folder, const char* file);
void GetBaseName(char* out, const char* path);
int UnpackProject(const char* packedPath);
int NextLibraryNumber(const char* pattern);

// Undo history.
void StoreUndoSlot(int slot, const ImageDesc* d);
void PushUndoState(const ImageDesc* d);

// Dragging in the preview.
extern int g_objectDragMode;  // flags byte of the last object transform command
void DragObject(int flags, int dx, int dy);
void RotateLightByDrag(int light, ImageDesc* d, int dx, int dy);

// Page sync.
void ShowImageSizeText();
void SyncLightPage();

// Playback and the frame cache.
extern int g_playing;
extern int g_playerActive;
extern int g_playerFrameCount;
void ShowFrame(int frame, int render);
void FreeFrameCache();
// Player bar clicks the view makes ("Play", "Pause").
void ClickPlayerButton(const char* name);

// Output.
void FreeOutputScratch();
extern int g_colorPickAction;  // 0 none, 1 replace, 2 remove, 3 add a transparent colour
int PickTransparentColor(int action, int x, int y, float zoom);

// Bitmap dialogs, help and update check.
void ShowTipsOfDay(HWND owner, BYTE force);
void DestroyGlobalDialogs();
void ShowHelpContents();
int CheckForUpdate();
// Help menu entries 1025 to 1035.
void RunHelpMenuItem(int id);
// Exit asked by the "Exit" child or the system menu; the click's result (0 after a "No").
int ConfirmExit(CMainFrame* frame);

// Pop-up lists: a choice and the list keyboard.
void ChoosePopupListItem(CMainFrame* frame, HWND list);
LRESULT PopupListKey(CMainFrame* frame, WPARAM wParam, LPARAM lParam);

// The ParameterId families; each returns 0 when it ended the handling early.
int ProjectCommand(CMainFrame* frame, int id, LPARAM value);
int ObjectTextCommand(CMainFrame* frame, int id, LPARAM value);
int MaterialEffectCommand(CMainFrame* frame, int id, LPARAM value);
int AnimationBackgroundCommand(CMainFrame* frame, int id, LPARAM value);
int LightImageCommand(CMainFrame* frame, int id, LPARAM value);
int ExportCommand(CMainFrame* frame, int id, LPARAM value);
int PlayerSizeModeCommand(CMainFrame* frame, int id, LPARAM value);

// Undo history: the "Undo" and "Redo" buttons.
int UndoClick(CMainFrame* frame);
int RedoClick(CMainFrame* frame);

// Flat scroll bar of a list box; 0 when flat bars are not available.
BOOL InitFlatScrollBar(HWND* list, int max);

// Output, new project and the export page.
int SaveOutputAs(int saveKind, HWND owner, const char* defaultExtension, const char* filter, const char* title);
int NewProject();
void SyncExportPage(int format);

// Whether the web project written after the GIF output dialog has no name.
int WebProjectNameEmpty();

// Dialog procedures of the pages the main frame opens.
INT_PTR CALLBACK ViewDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK CustomSizeDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK SaveToGalleryDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK OutputDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK WebDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ComposerDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

