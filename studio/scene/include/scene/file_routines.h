// Small routines on the studio's file paths (Windows-style, relative to the program folder,
// which is the current directory) and on its work folders.
#pragma once

#include <cstddef>

// Buffers GetBaseName fills hold this many bytes.
constexpr size_t kBaseNameSize = 256;

// The file name after the last '\\' or '/' (the whole path without one), without the part from
// its last "."; `out` holds kBaseNameSize bytes, a longer name is cut there.
void GetBaseName(char* out, const char* path);
// The text after the last '\\' or '/', or the whole path.
const char* FileNameOf(const char* path);
// The extension of the file name from its last ".", or "".
const char* ExtensionOf(const char* path);
// 1 when something matches the pattern.
int FileExists(const char* pattern);
// 0 when nothing matches "folder\name#*.ext"; else 1 + the largest number after the last "#"
// of a matching base name.
int NextLibraryNumber(const char* pattern);
// ".\" and the rest when the path begins with the program folder and a separator; else the
// path. One shared 128-byte buffer; a result that would not fit gives the path unchanged
// when it fits, else "".
const char* MakeRelativePath(const char* path);
// The last four characters are ".scx", any case.
int IsScxFile(const char* path);

// Deletes everything inside the folder (given with its trailing backslash); the folder stays.
// A link is removed itself, never followed.
void EmptyFolder(const char* folderWithBackslash);
// The user and work folders below the program folder; empties the frame-background folder.
void CreateUserFolders();
