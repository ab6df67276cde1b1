// Top-level windows across processes of one user, through one local socket per window in a
// folder only the user can enter. Each connection carries one request and its answer; the
// peer's user is checked on both sides, and requests carry their size (64 KiB at most).
#include "remote_windows.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/sync.h"

namespace platform::windowing {
namespace {

constexpr uint32_t kMagic = 0x4E574D4C;  // "LMWN"
enum Kind : uint32_t { kQuery = 1, kCopyData = 2, kShow = 3, kForeground = 4, kSetPos = 5 };

struct RequestHeader {
  uint32_t magic;
  uint32_t kind;
  uint32_t size;
  uint32_t reserved;
  uint64_t arg0;
  uint64_t arg1;
};
static_assert(sizeof(RequestHeader) == 32 && offsetof(RequestHeader, arg0) == 16, "request header");

struct ReplyHeader {
  uint32_t magic;
  uint32_t status;  // 0 done, 1 refused
  uint32_t size;
  uint32_t reserved;
  int64_t result;
};
static_assert(sizeof(ReplyHeader) == 24 && offsetof(ReplyHeader, result) == 16, "reply header");

constexpr int kTimeoutSeconds = 10;

bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = send(fd, p, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool ReadAll(int fd, void* data, size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    ssize_t n = recv(fd, p, size, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool SameUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof(cred);
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
}

void SetTimeouts(int fd) {
  timeval tv{kTimeoutSeconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv));
}

// A folder of ours: a real directory (not a link), owned by us, closed to everyone else.
bool PrivateFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

const std::string& SocketFolder() {
  static const std::string folder = [] {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') {
      std::string path = std::string(runtime) + "/lumora-windows";
      if (PrivateFolder(path)) return path;
    }
    std::string path = "/tmp/lumora-windows-" + std::to_string(getuid());
    return PrivateFolder(path) ? path : std::string();
  }();
  return folder;
}

bool FillAddress(const std::string& path, sockaddr_un& addr) {
  if (path.size() >= sizeof(addr.sun_path)) return false;
  std::memset(&addr, 0, sizeof(addr));
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// ---- The listening side ------------------------------------------------------------------

struct Listener {
  std::mutex lock;
  std::map<int, HWND> sockets;  // listening fd -> window
  std::map<std::string, int> byPath;
  int wake[2]{-1, -1};
  bool started = false;
};

Listener& Listening() {
  static Listener* l = new Listener;
  return *l;
}

std::string Describe(HWND hwnd) {
  auto lock = Lock();
  Window* w = Find(hwnd);
  if (!w || w->destroying) return {};
  return w->cls->name + '\0' + w->text + '\0';
}

void Answer(int fd, HWND hwnd, const RequestHeader& request, std::vector<char>& payload) {
  ReplyHeader reply{kMagic, 0, 0, 0, 0};
  std::string body;
  switch (request.kind) {
    case kQuery:
      body = Describe(hwnd);
      if (body.empty()) reply.status = 1;
      break;
    case kCopyData: {
      COPYDATASTRUCT cds{static_cast<ULONG_PTR>(request.arg0), static_cast<DWORD>(payload.size()),
                         payload.empty() ? nullptr : payload.data()};
      reply.result = SendMessage(hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
      break;
    }
    case kShow: reply.result = ShowWindow(hwnd, static_cast<int>(request.arg0)); break;
    case kForeground: reply.result = SetForegroundWindow(hwnd); break;
    case kSetPos: {
      // Only showing, hiding and raising: a remote caller does not move or size our windows.
      UINT allowed = SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_NOZORDER | SWP_NOACTIVATE;
      UINT flags = (static_cast<UINT>(request.arg0) & allowed) | SWP_NOMOVE | SWP_NOSIZE;
      reply.result = SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, flags);
      break;
    }
    default: reply.status = 1; break;
  }
  reply.size = static_cast<uint32_t>(body.size());
  if (WriteAll(fd, &reply, sizeof(reply))) WriteAll(fd, body.data(), body.size());
}

void Serve(int listenFd, HWND hwnd) {
  int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;
  SetTimeouts(fd);
  RequestHeader request{};
  std::vector<char> payload;
  if (SameUser(fd) && ReadAll(fd, &request, sizeof(request)) && request.magic == kMagic &&
      request.size <= kMaxRemotePayload) {
    payload.resize(request.size);
    if (ReadAll(fd, payload.data(), payload.size())) Answer(fd, hwnd, request, payload);
  } else {
    ReplyHeader refused{kMagic, 1, 0, 0, 0};
    WriteAll(fd, &refused, sizeof(refused));
  }
  close(fd);
}

void ListenLoop() {
  Listener& l = Listening();
  for (;;) {
    std::vector<pollfd> fds{{l.wake[0], POLLIN, 0}};
    {
      std::lock_guard guard(l.lock);
      for (auto& [fd, hwnd] : l.sockets) fds.push_back({fd, POLLIN, 0});
    }
    if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return;
    if (fds[0].revents & POLLIN) {
      char drain[64];
      while (read(l.wake[0], drain, sizeof(drain)) > 0) {
      }
    }
    for (size_t i = 1; i < fds.size(); ++i) {
      if (!(fds[i].revents & POLLIN)) continue;
      HWND hwnd;
      {
        std::lock_guard guard(l.lock);
        auto it = l.sockets.find(fds[i].fd);
        if (it == l.sockets.end()) continue;
        hwnd = it->second;
      }
      Serve(fds[i].fd, hwnd);
    }
  }
}

void WakeListener() {
  Listener& l = Listening();
  if (l.wake[1] >= 0) {
    char c = 1;
    (void)!write(l.wake[1], &c, 1);
  }
}

// ---- The calling side ----------------------------------------------------------------------

struct Reply {
  ReplyHeader header{};
  std::string body;
};

std::optional<Reply> Request(const std::string& path, Kind kind, uint64_t arg0, const void* data, size_t size) {
  sockaddr_un addr;
  if (size > kMaxRemotePayload || !FillAddress(path, addr)) return std::nullopt;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  std::optional<Reply> result;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 && SameUser(fd)) {
    SetTimeouts(fd);
    RequestHeader header{kMagic, kind, static_cast<uint32_t>(size), 0, arg0, 0};
    Reply reply;
    if (WriteAll(fd, &header, sizeof(header)) && WriteAll(fd, data, size) &&
        ReadAll(fd, &reply.header, sizeof(reply.header)) && reply.header.magic == kMagic &&
        reply.header.size <= kMaxRemotePayload) {
      reply.body.resize(reply.header.size);
      if (ReadAll(fd, reply.body.data(), reply.body.size()) && reply.header.status == 0) result = std::move(reply);
    }
  } else if (errno == ECONNREFUSED) {
    unlink(path.c_str());  // left behind by a process that ended without closing its windows
  }
  close(fd);
  return result;
}

HWND ProxyFor(const std::string& path, const std::string& className, const std::string& title) {
  auto lock = Lock();
  auto& m = Manager();
  for (auto& [h, w] : m.windows)
    if (w->remote && w->remote->socketPath == path) {
      w->text = title;
      return h;
    }
  auto w = std::make_shared<Window>();
  w->handle = NewHandle();
  w->remote = std::make_unique<RemoteWindow>(RemoteWindow{path});
  w->cls = std::make_shared<WindowClass>();
  w->cls->name = className;
  w->text = title;
  m.windows[w->handle] = w;
  return w->handle;
}

}  // namespace

std::string PublishWindow(HWND hwnd) {
  const std::string& folder = SocketFolder();
  if (folder.empty()) return {};
  char name[64];
  std::snprintf(name, sizeof(name), "/w%d-%lx.sock", static_cast<int>(getpid()),
                static_cast<unsigned long>(reinterpret_cast<uintptr_t>(hwnd)));
  std::string path = folder + name;
  sockaddr_un addr;
  if (!FillAddress(path, addr)) return {};
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return {};
  unlink(path.c_str());
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || chmod(path.c_str(), 0600) != 0 ||
      listen(fd, 8) != 0) {
    close(fd);
    unlink(path.c_str());
    return {};
  }
  Listener& l = Listening();
  {
    std::lock_guard guard(l.lock);
    l.sockets[fd] = hwnd;
    l.byPath[path] = fd;
    if (!l.started) {
      if (pipe2(l.wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        l.sockets.erase(fd);
        l.byPath.erase(path);
        close(fd);
        unlink(path.c_str());
        return {};
      }
      l.started = true;
      std::thread(ListenLoop).detach();
    }
  }
  WakeListener();
  return path;
}

void UnpublishWindow(const std::string& path) {
  Listener& l = Listening();
  {
    std::lock_guard guard(l.lock);
    auto it = l.byPath.find(path);
    if (it == l.byPath.end()) return;
    close(it->second);
    l.sockets.erase(it->second);
    l.byPath.erase(it);
  }
  unlink(path.c_str());
  WakeListener();
}

HWND FindRemoteWindow(LPCSTR className, LPCSTR title) {
  const std::string& folder = SocketFolder();
  if (folder.empty()) return nullptr;
  std::string own = "w" + std::to_string(getpid()) + "-";
  std::vector<std::string> paths;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir)) {
      std::string name = e->d_name;
      if (name.size() > 5 && name[0] == 'w' && name.compare(name.size() - 5, 5, ".sock") == 0 &&
          name.compare(0, own.size(), own) != 0)
        paths.push_back(folder + "/" + name);
    }
    closedir(dir);
  }
  for (const std::string& path : paths) {
    auto reply = Request(path, kQuery, 0, nullptr, 0);
    if (!reply) continue;
    const std::string& body = reply->body;
    size_t split = body.find('\0');
    if (split == std::string::npos) continue;
    std::string cls = body.substr(0, split);
    std::string text = body.substr(split + 1, body.find('\0', split + 1) - split - 1);
    if (className && strcasecmp(cls.c_str(), className) != 0) continue;
    if (title && text != title) continue;
    return ProxyFor(path, cls, text);
  }
  return nullptr;
}

LRESULT SendToRemote(const RemoteWindow& target, UINT msg, WPARAM, LPARAM lParam) {
  if (msg != WM_COPYDATA) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  if (!cds || (cds->cbData > 0 && !cds->lpData) || cds->cbData > kMaxRemotePayload) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto reply = Request(target.socketPath, kCopyData, cds->dwData, cds->lpData, cds->cbData);
  if (!reply) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<LRESULT>(reply->header.result);
}

BOOL RemoteShow(const RemoteWindow& target, int cmd) {
  auto reply = Request(target.socketPath, kShow, static_cast<uint64_t>(cmd), nullptr, 0);
  return reply ? static_cast<BOOL>(reply->header.result) : FALSE;
}

BOOL RemoteForeground(const RemoteWindow& target) {
  auto reply = Request(target.socketPath, kForeground, 0, nullptr, 0);
  return reply && reply->header.result;
}

BOOL RemoteSetPos(const RemoteWindow& target, UINT flags) {
  auto reply = Request(target.socketPath, kSetPos, flags, nullptr, 0);
  return reply && reply->header.result;
}

}  // namespace platform::windowing
