// The studio's entry: start-up checks, single instance, the main window and the message loop.
#pragma once

#include <string>

#include "platform/types.h"

// 0 when the start is refused or handed over, else the exit code of the final WM_QUIT.
int StudioMain(HINSTANCE instance, const char* commandLine, int show);

// The command line of a start: arguments joined by blanks, a name holding a blank quoted,
// a relative name of an existing file made absolute against `startFolder` (the studio
// changes to its program folder before it opens the name).
std::string BuildCommandLine(int argc, const char* const* argv, const std::string& startFolder);
