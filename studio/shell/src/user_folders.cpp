/*
 * Creates the folders for user files and working data, and clears Frame2Bk on each such call.
 * EmptyFolder deletes a folder's contents depth first but keeps the folder itself, and asks IsLink
 * before descending into a directory.
 */
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "shell/startup_checks.h"

namespace {

// CreateDirectory makes one level only, so the parents must exist already. Repeated entries do no
// harm: creating an existing folder just fails, and the result is ignored.
const char* const kUserFolders[] = {
    ".\\Project\\Usr",       ".\\System\\Project\\Usr",    ".\\Scenes\\Usr",          ".\\System\\Object\\Usr",
    ".\\Material\\Usr",      ".\\System\\material\\Usr",   ".\\Material\\Usr",        ".\\System\\Material\\Usr",
    ".\\Background\\Usr",    ".\\System\\Background\\Usr", ".\\Light\\Usr",           ".\\System\\Light\\Usr",
    ".\\System\\Frame2Bk",   ".\\System\\PackTemp",        ".\\System\\UnPackTemp",   ".\\Project\\Custom",
    ".\\System\\estimate",   ".\\System\\WebTemp",
};

// A link found in a listing is removed itself; what it points at is left alone.
bool IsLink(const char* path) {
  char host[1024];
  DWORD length = GetFullPathName(path, sizeof host, host, nullptr);
  if (length == 0 || length >= sizeof host) return false;
  struct stat info;
  return lstat(host, &info) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace

// The path must end in a backslash, because the pattern and the found names are appended to it
// directly. A folder that can't be listed is left as it is.
void EmptyFolder(const char* folderWithBackslash) {
  char pattern[512];
  std::snprintf(pattern, sizeof pattern, "%s*.*", folderWithBackslash);
  WIN32_FIND_DATA found;
  HANDLE find = FindFirstFile(pattern, &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if (!std::strcmp(found.cFileName, ".") || !std::strcmp(found.cFileName, "..")) continue;
    char path[512];
    if (std::snprintf(path, sizeof path, "%s%s", folderWithBackslash, found.cFileName) >= static_cast<int>(sizeof path))
      continue;
    // DeleteFile refuses read-only files, so the attributes are reset first.
    SetFileAttributes(path, FILE_ATTRIBUTE_NORMAL);
    if (found.dwFileAttributes == FILE_ATTRIBUTE_DIRECTORY && !IsLink(path)) {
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
  for (const char* folder : kUserFolders) CreateDirectory(folder, nullptr);
  EmptyFolder(".\\System\\Frame2Bk\\");
}
