// Opening the file a command line names (the first start's and a handed-over one).
#pragma once

class CMainFrame;

// Kinds of OpenFileByKind the shell uses.
enum OpenKind : int {
  OPEN_PROJECT = 1,
  OPEN_MODEL = 2,
  OPEN_BACKGROUND_IMAGE = 7,
  OPEN_PACKED_PROJECT = 13,
};

// 1, or 0 after message 5195 when the line names no file the studio opens.
int OpenFileByName(CMainFrame* frame, const char* commandLine);

// The file name collected from a command line (at most 287 characters), lower-cased and
// unquoted, as OpenFileByName reads it.
void CollectFileName(const char* commandLine, char* name, int size);

// Opens a packed project: unpacks it and opens the project inside. 0 when either fails.
int OpenPackedProject(const char* path);
