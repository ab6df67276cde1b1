// libFuzzer: requests of any bytes sent to a top-level window's socket, as another process
// would send them. The answer is one well-formed reply (or none for a cut request), a
// WM_COPYDATA arrives only with the payload the request declared, and the window survives.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "windowing/window_manager.h"

namespace {

HWND g_window = nullptr;
std::string g_socket;
size_t g_copied = 0;
bool g_copyArrived = false;

LRESULT CALLBACK Procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COPYDATA) {
    const COPYDATASTRUCT* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    g_copyArrived = true;
    g_copied = cds->cbData;
    // Read every byte: a payload shorter than declared would be seen here.
    volatile uint8_t sum = 0;
    for (DWORD i = 0; i < cds->cbData; ++i) sum += static_cast<const uint8_t*>(cds->lpData)[i];
    return 7;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

int Connect() {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) __builtin_trap();
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, g_socket.c_str(), sizeof addr.sun_path - 1);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) __builtin_trap();
  return fd;
}

// Reads the reply while answering the messages the listener sends this thread.
std::vector<uint8_t> Reply(int fd) {
  std::vector<uint8_t> reply;
  for (int idle = 0; idle < 20000;) {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 1) <= 0) {
      ++idle;
      continue;
    }
    uint8_t buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return reply;
    reply.insert(reply.end(), buffer, buffer + got);
  }
  __builtin_trap();  // no answer and no close within 20 s of quiet
}

uint32_t Word(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("LUMORA_DISPLAY", "headless", 1);
  WNDCLASS wc{};
  wc.lpfnWndProc = Procedure;
  wc.lpszClassName = "FuzzHandOver";
  if (!RegisterClass(&wc)) __builtin_trap();
  g_window = CreateWindow("FuzzHandOver", "Fuzz hand-over", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  if (!g_window) __builtin_trap();
  auto lock = platform::windowing::Lock();
  g_socket = platform::windowing::Find(g_window)->socketPath;
  if (g_socket.empty()) __builtin_trap();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  g_copyArrived = false;
  const int fd = Connect();
  size_t sent = 0;
  while (sent < size) {
    const ssize_t put = send(fd, data + sent, size - sent, MSG_NOSIGNAL);
    if (put <= 0) break;
    sent += static_cast<size_t>(put);
  }
  shutdown(fd, SHUT_WR);
  const std::vector<uint8_t> reply = Reply(fd);
  close(fd);
  if (!IsWindow(g_window)) __builtin_trap();
  if (!reply.empty()) {
    if (reply.size() < 24 || Word(reply.data()) != 0x4E574D4C) __builtin_trap();
    if (reply.size() != 24 + Word(reply.data() + 8)) __builtin_trap();
  }
  if (g_copyArrived) {
    const bool copyRequest = size >= 32 && Word(data) == 0x4E574D4C && Word(data + 4) == 2;
    if (!copyRequest || g_copied != Word(data + 8) || size < 32 + g_copied) __builtin_trap();
  }
  return 0;
}
