// Opening the file a command line names (the first start's and a handed-over one).
#pragma once

#include "scene/open_file.h"

class CMainFrame;

// 1, or 0 after message 5195 when the line names no file the studio opens.
int OpenFileByName(CMainFrame* frame, const char* commandLine);

// The file name collected from a command line (at most 287 characters), lower-cased and
// unquoted, as OpenFileByName reads it.
void CollectFileName(const char* commandLine, char* name, int size);

// Opens a packed project: unpacks it and opens the project inside. 0 when either fails.
int OpenPackedProject(const char* path);
