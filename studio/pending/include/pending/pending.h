// Functions of later parts of the studio that the shell and the scene already call. Until a
// part is built, each body here writes its name and arguments to the debug channel and does
// nothing: it returns its failure or neutral value. A part that is built deletes its entries.
#pragma once

#include "platform/gdi.h"
#include "records/image_desc.h"

class CMainFrame;

// Opening files, packing, undo and the page sync are built; their declarations stay
// reachable from here for the callers that include this header.
#include "scene/file_routines.h"
#include "scene/open_file.h"
#include "scene/page_sync.h"
#include "scene/playback.h"
#include "scene/project_file.h"
#include "scene/undo_history.h"


// Output.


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

// Output, new project and the export page.


// Dialog procedures of the pages the main frame opens.


// The material routines are declared with the scene.
#include "scene/material_routines.h"
