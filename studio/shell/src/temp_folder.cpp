// The work folder lives in a shared temporary folder, so it is made private to the user and
// a path that someone else prepared (a link, another user's folder) is never used or emptied.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"
#include "shell/startup_checks.h"
#include "shell/text_ids.h"

char g_tempFolder[256];

namespace {

constexpr char kFallbackName[] = "LumoraStudio";

// The folder this run made (host path); empty when it made none.
std::string g_madeFolder;

// Text 5210 as a folder name: one plain component, else the fixed name.
std::string WorkFolderName() {
  const char* name = g_productText;
  bool plain = name[0] && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0 &&
               !std::strpbrk(name, "\\/:*?\"<>|");
  return plain ? name : kFallbackName;
}

// An existing real folder owned by this user, not reachable by others.
bool IsOwnPrivateFolder(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

// Removes everything below the open folder `dir`, never following links.
void RemoveBelow(int dir) {
  DIR* listing = fdopendir(dup(dir));
  if (!listing) return;
  while (dirent* entry = readdir(listing)) {
    const char* name = entry->d_name;
    if (!std::strcmp(name, ".") || !std::strcmp(name, "..")) continue;
    struct stat info;
    if (fstatat(dir, name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      int child = openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
      if (child >= 0) {
        RemoveBelow(child);
        close(child);
      }
      unlinkat(dir, name, AT_REMOVEDIR);
    } else {
      unlinkat(dir, name, 0);
    }
  }
  closedir(listing);
}

}  // namespace

int CreateTempFolder() {
  char temp[256];
  DWORD length = GetTempPath(sizeof temp, temp);
  if (length == 0 || length >= sizeof temp) return 1;
  std::string base(temp);
  if (base.back() != '/') base += '/';
  std::string host = base + WorkFolderName();
  // A folder left by an earlier run is reused when it is this user's own and private.
  if (mkdir(host.c_str(), 0700) != 0 && !IsOwnPrivateFolder(host)) {
    std::string pattern = host + "-XXXXXX";
    if (!mkdtemp(pattern.data())) return 1;
    host = pattern;
  }
  g_madeFolder = host;
  if (std::snprintf(g_tempFolder, sizeof g_tempFolder, "%s\\", host.c_str()) >= static_cast<int>(sizeof g_tempFolder))
    g_tempFolder[0] = '\0';
  return 1;
}

int DeleteTempFolder() {
  if (g_madeFolder.empty()) return 1;
  int dir = open(g_madeFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
  if (dir >= 0) {
    struct stat info;
    if (fstat(dir, &info) == 0 && info.st_uid == geteuid()) {
      RemoveBelow(dir);
      close(dir);
      rmdir(g_madeFolder.c_str());
    } else {
      close(dir);
    }
  }
  g_madeFolder.clear();
  g_tempFolder[0] = '\0';
  return 1;
}
