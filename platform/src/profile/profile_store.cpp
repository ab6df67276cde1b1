#include "profile/profile_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>

#include "core/kernel_object.h"
#include "files/parsed_file_cache.h"
#include "files/path_resolver.h"
#include "files/whole_file.h"

namespace platform {
namespace {

// Writers take the lock for the whole read-modify-write; readers for the cache.
struct ProfileCache {
  std::mutex lock;
  ParsedFileCache<ProfileDocument> documents;
};

ProfileCache& cache() {
  static ProfileCache* profiles = new ProfileCache;
  return *profiles;
}

enum class LoadState { kLoaded, kMissing, kUnreadable };

// Caller holds the cache lock.
LoadState LoadLocked(const std::string& path, std::shared_ptr<const ProfileDocument>* document, int* error) {
  ProfileCache& profiles = cache();
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    *error = errno;
    profiles.documents.forget(path);
    return errno == ENOENT ? LoadState::kMissing : LoadState::kUnreadable;
  }
  std::string text;
  if (S_ISDIR(info.st_mode) || !ReadWholeFile(path, &text)) {
    *error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    return LoadState::kUnreadable;
  }
  *document = profiles.documents.get(path, std::move(text), ProfileDocument::Parse);
  return LoadState::kLoaded;
}

// Replaces the file whole; the error code for the caller, ERROR_SUCCESS when written.
DWORD SaveAtomically(const std::string& path, const std::string& text, mode_t mode) {
  int error = ReplaceFileAtomically(path, text, mode);
  if (error == 0) return ERROR_SUCCESS;
  if (error == ENOENT) return ERROR_PATH_NOT_FOUND;
  return error == ENOSPC ? ERROR_DISK_FULL : ErrorFromErrno(error);
}

// The file a write replaces: through a symbolic link to its target, so the link stays.
std::string WriteTarget(const std::string& path) {
  char real[PATH_MAX];
  struct stat info;
  if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && realpath(path.c_str(), real)) return real;
  return path;
}

// Writers of every process take turns on the file's folder (flock on the folder itself, so no
// lock file appears beside the user's files).
class FolderLock {
 public:
  explicit FolderLock(const std::string& path) {
    fd_ = open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;  // no folder: the write fails on its own
    while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace

std::shared_ptr<const ProfileDocument> LoadProfile(const char* fileName) {
  std::shared_ptr<const ProfileDocument> document;
  if (fileName) {
    std::lock_guard guard(cache().lock);
    int error = 0;
    LoadLocked(ResolvePath(fileName), &document, &error);
  }
  if (!document) document = std::make_shared<const ProfileDocument>();
  return document;
}

BOOL EditProfile(const char* fileName, const std::function<bool(ProfileDocument&)>& edit) {
  if (!fileName || !*fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string path = WriteTarget(ResolvePath(fileName));
  std::lock_guard guard(cache().lock);
  FolderLock folderLock(path);
  std::shared_ptr<const ProfileDocument> loaded;
  int error = 0;
  LoadState state = LoadLocked(path, &loaded, &error);
  if (state == LoadState::kUnreadable) {
    SetLastError(error == EISDIR ? ERROR_ACCESS_DENIED : ErrorFromErrno(error));
    return FALSE;
  }
  struct stat info;
  mode_t mode = 0644;
  if (state == LoadState::kLoaded && stat(path.c_str(), &info) == 0) {
    if ((info.st_mode & 0222) == 0) {
      SetLastError(ERROR_ACCESS_DENIED);  // a read-only file is not rewritten
      return FALSE;
    }
    mode = info.st_mode & 07777;
  }
  ProfileDocument document = loaded ? *loaded : ProfileDocument();
  if (!edit(document)) return TRUE;
  if (DWORD failure = SaveAtomically(path, document.Serialize(), mode)) {
    SetLastError(failure);
    return FALSE;
  }
  cache().documents.forget(path);
  return TRUE;
}

}  // namespace platform
