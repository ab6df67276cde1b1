// Files dropped on windows: the HDROP block WM_DROPFILES carries.
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "message_queue.h"
#include "platform/shell.h"
#include "platform/testing.h"
#include "window_manager.h"

namespace platform::windowing {
namespace {

struct Drop {
  std::vector<std::string> files;
  POINT point{0, 0};
};

struct DropTable {
  std::mutex lock;
  std::map<HDROP, Drop> drops;
  uintptr_t next = 0x40000;
};

DropTable& Drops() {
  static DropTable* table = new DropTable;
  return *table;
}

// The window at a screen point that takes dropped files, walking up from the deepest one.
HWND DropTarget(POINT screen, POINT& client) {
  HWND h = WindowFromPoint(screen);
  auto lock = Lock();
  for (Window* w = h ? Find(h) : nullptr; w; w = w->parent) {
    if (!(w->exStyle & WS_EX_ACCEPTFILES)) continue;
    POINT o = ClientOriginOnScreen(w);
    client = {screen.x - o.x, screen.y - o.y};
    return w->handle;
  }
  return nullptr;
}

}  // namespace
}  // namespace platform::windowing

using namespace platform::windowing;

extern "C" {

void DragAcceptFiles(HWND hwnd, BOOL accept) {
  auto lock = Lock();
  Window* w = Find(hwnd);
  if (!w) return;
  if (accept) w->exStyle |= WS_EX_ACCEPTFILES;
  else w->exStyle &= ~WS_EX_ACCEPTFILES;
}

UINT DragQueryFile(HDROP drop, UINT index, LPSTR file, UINT size) {
  auto& t = Drops();
  std::lock_guard guard(t.lock);
  auto it = t.drops.find(drop);
  if (it == t.drops.end()) return 0;
  const auto& files = it->second.files;
  if (index == 0xFFFFFFFF) return static_cast<UINT>(files.size());
  if (index >= files.size()) return 0;
  const std::string& name = files[index];
  if (!file) return static_cast<UINT>(name.size());
  if (size == 0) return 0;
  size_t n = std::min(name.size(), static_cast<size_t>(size - 1));
  std::memcpy(file, name.data(), n);
  file[n] = 0;
  return static_cast<UINT>(n);
}

BOOL DragQueryPoint(HDROP drop, LPPOINT point) {
  auto& t = Drops();
  std::lock_guard guard(t.lock);
  auto it = t.drops.find(drop);
  if (it == t.drops.end() || !point) return FALSE;
  *point = it->second.point;
  return TRUE;
}

void DragFinish(HDROP drop) {
  auto& t = Drops();
  std::lock_guard guard(t.lock);
  t.drops.erase(drop);
}

BOOL PlatformInjectDropFiles(int x, int y, const LPCSTR* paths, UINT count) {
  if (!paths || count == 0) return FALSE;
  POINT client{};
  HWND target = DropTarget({x, y}, client);
  if (!target) return FALSE;
  Drop d;
  d.point = client;
  for (UINT i = 0; i < count; ++i)
    if (paths[i]) d.files.emplace_back(paths[i]);
  HDROP handle;
  {
    auto& t = Drops();
    std::lock_guard guard(t.lock);
    t.next += 4;
    handle = reinterpret_cast<HDROP>(t.next);
    t.drops[handle] = std::move(d);
  }
  return PostToWindow(target, WM_DROPFILES, reinterpret_cast<WPARAM>(handle), 0);
}

}  // extern "C"
