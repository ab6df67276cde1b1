/*
 * Splits, tests and rewrites studio paths, numbers library files, and creates and empties the
 * working folders. The name functions build on FileNameOf, so they agree on where a folder ends.
 * Tests for files go through FindFirstFile and therefore accept wildcards. MakeRelativePath hands
 * out one shared buffer, which its next call overwrites.
 */
#include "scene/file_routines.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "platform/files.h"
#include "scene/studio_state.h"
#include "shell/shell_globals.h"

namespace {

const char* const kUserFolders[] = {
    ".\\Project\\Usr",       ".\\System\\Project\\Usr",    ".\\Scenes\\Usr",          ".\\System\\Object\\Usr",
    ".\\Material\\Usr",      ".\\System\\material\\Usr",   ".\\Material\\Usr",        ".\\System\\Material\\Usr",
    ".\\Background\\Usr",    ".\\System\\Background\\Usr", ".\\Light\\Usr",           ".\\System\\Light\\Usr",
    ".\\System\\Frame2Bk",   ".\\System\\PackTemp",        ".\\System\\UnPackTemp",   ".\\Project\\Custom",
    ".\\System\\estimate",   ".\\System\\WebTemp",
};

// The listing's own attributes say "directory" for a link to one; the link itself must go,
// not what it names.
bool IsLink(const char* path) {
  // lstat needs the full host path, and unlike stat it describes the link itself. A path that
  // can't be resolved counts as no link.
  char host[4096];
  DWORD length = GetFullPathName(path, sizeof host, host, nullptr);
  if (length == 0 || length >= sizeof host) return false;
  struct stat info;
  return lstat(host, &info) == 0 && S_ISLNK(info.st_mode);
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

// Studio paths use '\\', paths the file dialogs hand back use '/': either ends a folder.
const char* FileNameOf(const char* path) {
  const char* name = path;
  for (const char* at = path; *at; ++at)
    if (IsSeparator(*at)) name = at + 1;
  return name;
}

// The result includes the dot and points into the given path. Without a dot it points at the
// closing NUL, so callers get an empty text and not null. A dot in a folder name is ignored.
const char* ExtensionOf(const char* path) {
  const char* name = FileNameOf(path);
  const char* dot = std::strrchr(name, '.');
  return dot ? dot : name + std::strlen(name);
}

// `out` must hold kBaseNameSize characters; longer names are cut to fit. "Maps\\Lamp#12.scx" gives
// "Lamp#12", and a null path gives an empty text.
void GetBaseName(char* out, const char* path) {
  const char* name = FileNameOf(path ? path : "");
  size_t length = std::strlen(name);
  if (const char* dot = std::strrchr(name, '.')) length = static_cast<size_t>(dot - name);
  if (length >= kBaseNameSize) length = kBaseNameSize - 1;
  std::memcpy(out, name, length);
  out[length] = '\0';
}

// A wildcard counts as existing when it matches at least one entry, and a folder matches as well
// as a file.
int FileExists(const char* pattern) {
  WIN32_FIND_DATA found;
  HANDLE find = FindFirstFile(pattern, &found);
  if (find == INVALID_HANDLE_VALUE) return 0;
  FindClose(find);
  return 1;
}

// Returns one more than the largest number after a '#': "Set#2.scx" and "Set#7.scx" give 8, so
// gaps are not filled. Matches without a number give 1, while no match at all gives 0.
int NextLibraryNumber(const char* pattern) {
  WIN32_FIND_DATA found;
  HANDLE find = FindFirstFile(pattern, &found);
  if (find == INVALID_HANDLE_VALUE) return 0;
  int largest = 0;
  do {
    char base[kBaseNameSize];
    GetBaseName(base, found.cFileName);
    const char* hash = std::strrchr(base, '#');
    int number = hash ? std::atoi(hash + 1) : 0;
    if (number > largest) largest = number;
  } while (FindNextFile(find, &found));
  FindClose(find);
  return largest + 1;
}

// With a program folder of "C:\\Studio", "C:\\Studio\\Map\\a.bmp" becomes ".\\Map\\a.bmp". The
// separator test keeps "C:\\StudioOld\\a.bmp" from passing as inside. Paths elsewhere are copied
// unchanged.
const char* MakeRelativePath(const char* path) {
  static char shared[kPathSize];
  const size_t folder = std::strlen(g_appFolder);
  const bool inside = folder > 0 && strncasecmp(path, g_appFolder, folder) == 0 &&
                      (IsSeparator(g_appFolder[folder - 1]) || IsSeparator(path[folder]));
  int written;
  if (inside) {
    const char* rest = path + folder;
    while (IsSeparator(*rest)) ++rest;
    written = std::snprintf(shared, sizeof shared, ".\\%s", rest);
  } else {
    written = std::snprintf(shared, sizeof shared, "%s", path);
  }
  // A path that doesn't fit comes back empty, so a shortened path can't name some other file.
  if (written < 0 || static_cast<size_t>(written) >= sizeof shared) shared[0] = '\0';
  return shared;
}

int IsScxFile(const char* path) {
  size_t length = std::strlen(path);
  return length >= 4 && strcasecmp(path + length - 4, ".scx") == 0;
}

// The argument must end in a separator, since the pattern and the child paths are simply appended
// to it. The folder itself stays; subfolders are emptied first because RemoveDirectory refuses one
// with contents.
void EmptyFolder(const char* folderWithBackslash) {
  char pattern[512];
  if (std::snprintf(pattern, sizeof pattern, "%s*.*", folderWithBackslash) >= static_cast<int>(sizeof pattern)) return;
  WIN32_FIND_DATA found;
  HANDLE find = FindFirstFile(pattern, &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if (!std::strcmp(found.cFileName, ".") || !std::strcmp(found.cFileName, "..")) continue;
    char path[512];
    if (std::snprintf(path, sizeof path, "%s%s", folderWithBackslash, found.cFileName) >= static_cast<int>(sizeof path))
      continue;
    // A link keeps its attributes and goes to DeleteFile even when the listing calls it a
    // directory, so the recursion doesn't enter its target.
    const bool link = IsLink(path);
    if (!link) SetFileAttributes(path, FILE_ATTRIBUTE_NORMAL);
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !link) {
      char inner[520];
      std::snprintf(inner, sizeof inner, "%s\\", path);
      EmptyFolder(inner);
      RemoveDirectory(path);
    } else {
      DeleteFile(path);
    }
  } while (FindNextFile(find, &found));
  FindClose(find);
}

void CreateUserFolders() {
  // CreateDirectory makes one level at a time, so parents such as .\\Project must already exist. A
  // folder that is already there just makes the call fail, which is harmless.
  for (const char* folder : kUserFolders) CreateDirectory(folder, nullptr);
  EmptyFolder(".\\System\\Frame2Bk\\");
}
