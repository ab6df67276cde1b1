#include "registry/registry_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

#include "platform/registry.h"

namespace platform {
namespace {

const char* const kRootFileNames[] = {"HKEY_LOCAL_MACHINE.reg", "HKEY_CURRENT_USER.reg"};

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return home;
  passwd entry, *found = nullptr;
  char buffer[4096];
  if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir) return found->pw_dir;
  return "/";
}

// $XDG_CONFIG_HOME when it is an absolute path (as the base directory rules require), else ~/.config.
std::string StoreFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string base = (config && *config == '/') ? std::string(config) : HomeFolder() + "/.config";
  return base + "/lumora/registry";
}

std::string StorePath(RegistryRoot root) {
  return StoreFolder() + "/" + kRootFileNames[static_cast<int>(root)];
}

bool MakeFolders(const std::string& folder) {
  for (size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1)) {
    std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

bool ReadWhole(const std::string& path, std::string* text) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[8192];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
    if (n > 0) text->append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return n == 0;
}

// Damage is reported once per file and process.
void ReportDamage(const std::string& path, size_t line) {
  static std::mutex lock;
  static std::set<std::string>* reported = new std::set<std::string>;
  std::lock_guard guard(lock);
  if (!reported->insert(path).second) return;
  std::fprintf(stderr, "registry: %s is damaged at line %zu; the keys and values before it are used\n",
               path.c_str(), line);
}

// Loads the tree; `damaged` tells whether the file held more than could be read.
RegistryTree Load(const std::string& path, bool* damaged) {
  RegistryTree tree;
  std::string text;
  *damaged = false;
  if (!ReadWhole(path, &text)) return tree;
  if (size_t line = ParseRegistryText(text, &tree)) {
    *damaged = true;
    ReportDamage(path, line);
  }
  return tree;
}

LONG WriteError(int error) {
  if (error == EACCES || error == EPERM || error == EROFS) return ERROR_ACCESS_DENIED;
  if (error == ENOSPC) return ERROR_DISK_FULL;
  return ERROR_CANTWRITE;
}

LONG SaveAtomically(const std::string& path, const std::string& text) {
  std::string temporary = path + ".XXXXXX";
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return WriteError(errno);
  size_t done = 0;
  bool written = true;
  while (done < text.size() && written) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    if (written) done += static_cast<size_t>(n);
  }
  written = written && fsync(fd) == 0;
  int error = errno;
  if (close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && rename(temporary.c_str(), path.c_str()) == 0) return ERROR_SUCCESS;
  if (written) error = errno;
  unlink(temporary.c_str());
  return WriteError(error);
}

// An exclusive lock on the root's lock file for the life of the object; threads of this
// process take turns on a mutex first, since flock is per open file.
class WriterLock {
 public:
  explicit WriterLock(const std::string& path) : guard_(mutex()) {
    fd_ = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0) {
      while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }
  ~WriterLock() {
    if (fd_ >= 0) close(fd_);  // releases the lock
  }
  bool held() const { return fd_ >= 0; }

 private:
  static std::mutex& mutex() {
    static std::mutex* lock = new std::mutex;
    return *lock;
  }
  std::lock_guard<std::mutex> guard_;
  int fd_ = -1;
};

}  // namespace

RegistryTree ReadRegistry(RegistryRoot root) {
  bool damaged;
  return Load(StorePath(root), &damaged);
}

LONG ChangeRegistry(RegistryRoot root, const std::function<LONG(RegistryTree&, bool* changed)>& change) {
  const std::string path = StorePath(root);
  if (!MakeFolders(StoreFolder())) return WriteError(errno);
  WriterLock lock(path);
  if (!lock.held()) return WriteError(errno);
  bool damaged;
  RegistryTree tree = Load(path, &damaged);
  bool changed = false;
  if (LONG result = change(tree, &changed)) return result;
  if (!changed) return ERROR_SUCCESS;
  // What could not be read is kept beside the store rather than overwritten.
  if (damaged) {
    std::string keep = path + ".damaged";
    if (rename(path.c_str(), keep.c_str()) != 0) return WriteError(errno);
    std::fprintf(stderr, "registry: the damaged %s is kept as %s\n", path.c_str(), keep.c_str());
  }
  return SaveAtomically(path, FormatRegistryText(tree));
}

}  // namespace platform
