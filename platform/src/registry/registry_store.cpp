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

#include "files/parsed_file_cache.h"
#include "files/whole_file.h"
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

// Damage is reported once per file and process.
void ReportDamage(const std::string& path, size_t line) {
  static std::mutex lock;
  static std::set<std::string>* reported = new std::set<std::string>;
  std::lock_guard guard(lock);
  if (!reported->insert(path).second) return;
  std::fprintf(stderr, "registry: %s is damaged at line %zu; the keys and values before it are used\n",
               path.c_str(), line);
}

// A root as parsed: the tree and the first damaged line (0: none).
struct ParsedStore {
  RegistryTree tree;
  size_t damagedLine = 0;
};

ParsedStore Parse(std::string_view text) {
  ParsedStore store;
  store.damagedLine = ParseRegistryText(text, &store.tree);
  return store;
}

// Loads the root, reusing the last parse while the file is unchanged; `damaged` tells whether
// the file held more than could be read.
std::shared_ptr<const ParsedStore> Load(const std::string& path, bool* damaged) {
  static std::mutex lock;
  static auto* parses = new ParsedFileCache<ParsedStore>;
  std::string text;
  std::shared_ptr<const ParsedStore> store;
  {
    std::lock_guard guard(lock);
    if (ReadWholeFile(path, &text)) store = parses->get(path, std::move(text), Parse);
    else parses->forget(path);
  }
  if (!store) store = std::make_shared<const ParsedStore>();
  *damaged = store->damagedLine != 0;
  if (*damaged) ReportDamage(path, store->damagedLine);
  return store;
}

LONG WriteError(int error) {
  if (error == EACCES || error == EPERM || error == EROFS) return ERROR_ACCESS_DENIED;
  if (error == ENOSPC) return ERROR_DISK_FULL;
  return ERROR_CANTWRITE;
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

std::shared_ptr<const RegistryTree> ReadRegistry(RegistryRoot root) {
  bool damaged;
  auto store = Load(StorePath(root), &damaged);
  return std::shared_ptr<const RegistryTree>(store, &store->tree);
}

LONG ChangeRegistry(RegistryRoot root, const std::function<LONG(RegistryTree&, bool* changed)>& change) {
  const std::string path = StorePath(root);
  if (!MakeFolders(StoreFolder())) return WriteError(errno);
  WriterLock lock(path);
  if (!lock.held()) return WriteError(errno);
  bool damaged;
  RegistryTree tree = Load(path, &damaged)->tree;
  bool changed = false;
  if (LONG result = change(tree, &changed)) return result;
  if (!changed) return ERROR_SUCCESS;
  // What could not be read is kept beside the store rather than overwritten.
  if (damaged) {
    std::string keep = path + ".damaged";
    if (rename(path.c_str(), keep.c_str()) != 0) return WriteError(errno);
    std::fprintf(stderr, "registry: the damaged %s is kept as %s\n", path.c_str(), keep.c_str());
  }
  int error = ReplaceFileAtomically(path, FormatRegistryText(tree), 0600);
  return error ? WriteError(error) : ERROR_SUCCESS;
}

}  // namespace platform
