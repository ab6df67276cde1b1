// The studio's entry: start-up checks, single instance, the main window and the message loop.
#pragma once

#include <string>

#include "platform/types.h"

// 0 when the start is refused or handed over, else the exit code of the final WM_QUIT.
int StudioMain(HINSTANCE instance, const char* commandLine, int show);

class CMainFrame;

// The fonts, the main frame with its pages and the main window, initialised, centred and
// shown (the start's steps from the fonts to showing the window); the program folder is the
// current directory and g_appFolder and g_iniPath are set. Null when the main skin cannot be
// loaded (the user has been told).
CMainFrame* OpenMainWindow(int show);
// What the end of a run removes: the global dialogs, the work folder, the UI font, the frame.
void CloseMainWindow(CMainFrame* frame);

// The command line of a start: arguments joined by blanks, a name holding a blank quoted,
// a relative name of an existing file made absolute against `startFolder` (the studio
// changes to its program folder before it opens the name).
std::string BuildCommandLine(int argc, const char* const* argv, const std::string& startFolder);
