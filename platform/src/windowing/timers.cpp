// Window and thread timers. WM_TIMER is made only when the queue has nothing else, and a
// timer that fell behind yields one message, not one per missed period.
#include <algorithm>

#include "clock.h"
#include "message_queue.h"
#include "platform/sync.h"
#include "window_manager.h"

namespace platform::windowing {
namespace {

// Due when the clock has reached `due` (wrap-around safe).
bool Reached(DWORD now, DWORD due) { return static_cast<int32_t>(now - due) >= 0; }

UINT Clamp(UINT elapse) { return std::clamp<UINT>(elapse, 10, 0x7FFFFFFF); }

}  // namespace

bool TakeDueTimer(ThreadQueue& q, HWND filter, bool remove, MSG& out) {
  DWORD now = TickNow();
  std::lock_guard guard(q.lock);
  for (Timer& t : q.timers) {
    if (!Reached(now, t.due)) continue;
    if (filter && filter != t.hwnd && !(filter == reinterpret_cast<HWND>(-1) && !t.hwnd)) continue;
    out = MSG{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), now, q.lastPos};
    if (remove) t.due = now + t.elapse;
    return true;
  }
  return false;
}

DWORD MillisecondsToNextTimer(ThreadQueue& q) {
  DWORD now = TickNow();
  std::lock_guard guard(q.lock);
  DWORD best = INFINITE;
  for (const Timer& t : q.timers) {
    DWORD wait = Reached(now, t.due) ? 0 : t.due - now;
    best = std::min(best, wait);
  }
  return best;
}

bool IsTimerProcOf(HWND hwnd, UINT_PTR id, TIMERPROC proc) {
  auto q = CurrentQueue();
  std::lock_guard guard(q->lock);
  return std::any_of(q->timers.begin(), q->timers.end(),
                     [&](const Timer& t) { return t.hwnd == hwnd && t.id == id && t.proc == proc; });
}

}  // namespace platform::windowing

using namespace platform::windowing;

extern "C" {

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  std::shared_ptr<ThreadQueue> q;
  if (hwnd) {
    auto lock = Lock();
    Window* w = Find(hwnd);
    if (!w) return 0;
    if (w->thread != GetCurrentThreadId()) {
      SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
      return 0;
    }
  }
  q = CurrentQueue();
  std::lock_guard guard(q->lock);
  if (!hwnd) {
    // A thread timer keeps its id when the caller passes one it got before.
    auto same = std::find_if(q->timers.begin(), q->timers.end(),
                             [&](const Timer& t) { return !t.hwnd && t.id == id && id != 0; });
    if (same == q->timers.end()) id = ++q->nextThreadTimer;
  }
  Timer timer{hwnd, id, Clamp(elapse), proc, TickNow() + Clamp(elapse)};
  auto it = std::find_if(q->timers.begin(), q->timers.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it != q->timers.end()) *it = timer;
  else q->timers.push_back(timer);
  return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  auto q = CurrentQueue();
  bool removed;
  {
    std::lock_guard guard(q->lock);
    auto n = std::erase_if(q->timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    // A WM_TIMER already queued for it must not arrive after the kill.
    std::erase_if(q->posted, [&](const MSG& m) { return m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == id; });
    removed = n > 0;
  }
  if (!removed) SetLastError(ERROR_INVALID_PARAMETER);
  return removed;
}

}  // extern "C"
