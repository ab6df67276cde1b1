// Copying a file a stored project names into the project library.
#include <cstdio>
#include <cstring>
#include <string>

#include "gallery/user_library.h"
#include "platform/files.h"
#include "scene/file_routines.h"

int CopyToProjectLibrary(int number, char* path, size_t size, bool* created) {
  if (created) *created = false;
  const char* slash = std::strrchr(path, '\\');
  const char* name = slash ? slash + 1 : path;
  const char* dot = std::strrchr(name, '.');
  if (!dot) return 0;
  char target[512];
  int length = std::snprintf(target, sizeof target, ".\\project\\usr\\%.*s#%d.%s", static_cast<int>(dot - name), name,
                             number, dot + 1);
  // A target the field cannot hold would leave the project naming a file that is not there.
  if (length < 0 || static_cast<size_t>(length) >= size) return 0;
  const bool existed = FileExists(target) != 0;
  // A copy that fails leaves the path naming the original rather than a file that is not there.
  if (!CopyFile(path, target, FALSE)) return 0;
  if (created) *created = !existed;
  std::memcpy(path, target, static_cast<size_t>(length) + 1);
  SetFileAttributes(path, FILE_ATTRIBUTE_NORMAL);
  return 1;
}
