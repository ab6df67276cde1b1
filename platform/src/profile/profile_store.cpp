#include "profile/profile_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>

#include "core/kernel_object.h"
#include "files/path_resolver.h"

namespace platform {
namespace {

// Parsed documents by path, reused while the file's bytes are the same. File identity (inode,
// size, time stamp) is not enough: a rewrite by another process may reuse the inode within one
// time stamp tick.
struct CachedProfile {
  std::string text;
  std::shared_ptr<const ProfileDocument> document;
};

// Writers take the lock for the whole read-modify-write; readers for the cache.
struct ProfileCache {
  std::mutex lock;
  std::map<std::string, CachedProfile> entries;
};

ProfileCache& cache() {
  static ProfileCache* profiles = new ProfileCache;
  return *profiles;
}

constexpr size_t kCacheLimit = 32;

// Reads a whole file; false (errno set) when it cannot.
bool ReadWhole(const std::string& path, std::string* text) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[8192];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int error = errno;
      close(fd);
      errno = error;
      return false;
    }
    if (n == 0) break;
    text->append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return true;
}

enum class LoadState { kLoaded, kMissing, kUnreadable };

// Caller holds the cache lock.
LoadState LoadLocked(const std::string& path, std::shared_ptr<const ProfileDocument>* document, int* error) {
  ProfileCache& profiles = cache();
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    *error = errno;
    profiles.entries.erase(path);
    return errno == ENOENT ? LoadState::kMissing : LoadState::kUnreadable;
  }
  std::string text;
  if (S_ISDIR(info.st_mode) || !ReadWhole(path, &text)) {
    *error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    return LoadState::kUnreadable;
  }
  auto found = profiles.entries.find(path);
  if (found != profiles.entries.end() && found->second.text == text) {
    *document = found->second.document;
    return LoadState::kLoaded;
  }
  *document = std::make_shared<const ProfileDocument>(ProfileDocument::Parse(text));
  if (profiles.entries.size() >= kCacheLimit) profiles.entries.clear();
  profiles.entries[path] = {std::move(text), *document};
  return LoadState::kLoaded;
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Writes next to the file and renames over it, so a reader sees the old or the new file whole.
DWORD SaveAtomically(const std::string& path, const std::string& text, mode_t mode) {
  std::string temporary = ParentOf(path) + "/." + LastComponent(path) + ".XXXXXX";
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno);
  bool written = WriteAll(fd, text) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
  int error = errno;
  if (close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
    if (written) error = errno;
    unlink(temporary.c_str());
    return error == ENOSPC ? ERROR_DISK_FULL : ErrorFromErrno(error);
  }
  return ERROR_SUCCESS;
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
  cache().entries.erase(path);
  return TRUE;
}

}  // namespace platform
