// FindFirstFile / FindNextFile / FindClose over a snapshot of one folder.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/kernel_object.h"
#include "files/ascii_case.h"
#include "files/file_attributes.h"
#include "files/file_time.h"
#include "files/path_resolver.h"
#include "files/wildcard.h"
#include "platform/files.h"

using namespace platform;

namespace {

struct FindSearch : KernelObject {
  std::vector<WIN32_FIND_DATA> entries;
  size_t next = 0;
};

bool FillEntry(const std::string& folder, const std::string& name, WIN32_FIND_DATA* data) {
  if (name.size() >= MAX_PATH) return false;  // cannot be reported in cFileName
  struct stat info;
  std::string path = folder == "/" ? "/" + name : folder + "/" + name;
  if (stat(path.c_str(), &info) != 0 && lstat(path.c_str(), &info) != 0) return false;
  std::memset(data, 0, sizeof *data);
  data->dwFileAttributes = AttributesFromStat(name, info);
  data->ftCreationTime = FileTimeFromTimespec(info.st_ctim);
  data->ftLastAccessTime = FileTimeFromTimespec(info.st_atim);
  data->ftLastWriteTime = FileTimeFromTimespec(info.st_mtim);
  if (!S_ISDIR(info.st_mode)) {
    uint64_t size = static_cast<uint64_t>(info.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFF);
  }
  std::memcpy(data->cFileName, name.c_str(), name.size() + 1);
  return true;
}

// Windows lists "." and ".." first, then names in upper-case order (as NTFS does).
bool ListedBefore(const WIN32_FIND_DATA& a, const WIN32_FIND_DATA& b) {
  auto rank = [](const char* name) { return std::strcmp(name, ".") == 0 ? 0 : std::strcmp(name, "..") == 0 ? 1 : 2; };
  if (rank(a.cFileName) != rank(b.cFileName)) return rank(a.cFileName) < rank(b.cFileName);
  std::string ua = ToUpperAscii(a.cFileName), ub = ToUpperAscii(b.cFileName);
  if (ua != ub) return ua < ub;
  return std::strcmp(a.cFileName, b.cFileName) < 0;
}

// The matching entries of `folder`; false (with the error set) when the folder cannot be read.
bool Collect(const std::string& folder, const std::string& pattern, std::vector<WIN32_FIND_DATA>* entries) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  const bool root = folder == "/";
  while (const dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (root && (name == "." || name == "..")) continue;
    if (!MatchWildcard(pattern, name)) continue;
    WIN32_FIND_DATA data;
    if (FillEntry(folder, name, &data)) entries->push_back(data);
  }
  closedir(dir);
  std::sort(entries->begin(), entries->end(), ListedBefore);
  return true;
}

}  // namespace

extern "C" HANDLE FindFirstFile(LPCSTR fileName, LPWIN32_FIND_DATA findData) {
  if (!fileName || !findData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string path = WithForwardSlashes(fileName);
  size_t slash = path.rfind('/');
  std::string pattern = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : ResolvePath(path.substr(0, slash).c_str());
  if (pattern.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);  // "folder\" names no file
    return INVALID_HANDLE_VALUE;
  }
  auto search = std::make_shared<FindSearch>();
  if (!Collect(folder, pattern, &search->entries)) return INVALID_HANDLE_VALUE;
  if (search->entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  *findData = search->entries[search->next++];
  SetLastError(ERROR_SUCCESS);
  return RegisterKernelObject(std::move(search));
}

extern "C" BOOL FindNextFile(HANDLE findFile, LPWIN32_FIND_DATA findData) {
  auto search = LookupKernelObjectAs<FindSearch>(findFile);
  if (!search || !findData) {
    SetLastError(search ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (search->next >= search->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *findData = search->entries[search->next++];
  return TRUE;
}

extern "C" BOOL FindClose(HANDLE findFile) {
  if (!LookupKernelObjectAs<FindSearch>(findFile)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return CloseHandle(findFile);
}
