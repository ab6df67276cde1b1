// Message queues, sending and posting, and message retrieval.
#include "message_queue.h"

#include <chrono>
#include <map>

#include "clock.h"
#include "display/display_backend.h"
#include "input.h"
#include "painting.h"
#include "platform/sync.h"
#include "remote_windows.h"
#include "window_manager.h"

namespace platform::windowing {
namespace {

struct QueueTable {
  std::mutex lock;
  std::map<DWORD, std::weak_ptr<ThreadQueue>> queues;
};

QueueTable& Queues() {
  static QueueTable* table = new QueueTable;
  return *table;
}

// Keeps the thread's queue alive as long as the thread runs.
thread_local std::shared_ptr<ThreadQueue> threadQueue;

bool InRange(UINT msg, UINT low, UINT high) { return (low == 0 && high == 0) || (msg >= low && msg <= high); }

MSG Stamp(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  MSG m{hwnd, msg, wParam, lParam, TickNow(), {0, 0}};
  GetCursorPos(&m.pt);
  return m;
}

bool Enqueue(ThreadQueue& q, const MSG& m) {
  {
    std::lock_guard guard(q.lock);
    q.posted.push_back(m);
  }
  WakeQueue(q);
  return true;
}

// Calls a window's procedure on this thread.
LRESULT CallOwnProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc = nullptr;
  {
    auto lock = Lock();
    Window* w = Find(hwnd);
    if (!w) return 0;
    proc = w->proc;
  }
  return proc ? proc(hwnd, msg, wParam, lParam) : DefWindowProc(hwnd, msg, wParam, lParam);
}

// Waits until the sent message is answered, answering messages sent to this thread meanwhile.
void AwaitAnswer(ThreadQueue& own, SentMessage& sent) {
  for (;;) {
    AnswerSentMessages(own);
    std::unique_lock guard(own.lock);
    if (sent.done) return;
    if (!own.sent.empty()) continue;
    own.wake.wait_for(guard, std::chrono::milliseconds(50), [&] { return sent.done || !own.sent.empty(); });
    if (sent.done) return;
  }
}

bool TakePosted(ThreadQueue& q, HWND filter, UINT low, UINT high, bool remove, MSG& out) {
  std::lock_guard guard(q.lock);
  for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
    if (!MatchesWindowFilter(filter, it->hwnd) || !InRange(it->message, low, high)) continue;
    out = *it;
    if (remove) q.posted.erase(it);
    return true;
  }
  return false;
}

bool TakeQuit(ThreadQueue& q, UINT low, UINT high, bool remove, MSG& out) {
  std::lock_guard guard(q.lock);
  if (!q.quit || !InRange(WM_QUIT, low, high)) return false;
  out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, TickNow(), {0, 0}};
  if (remove) q.quit = false;
  return true;
}

// One pass over every source of messages in Windows' order of priority.
bool Retrieve(ThreadQueue& q, HWND filter, UINT low, UINT high, bool remove, MSG& out) {
  AnswerSentMessages(q);
  PumpDisplay();
  if (TakePosted(q, filter, low, high, remove, out)) return true;
  if (TakeQuit(q, low, high, remove, out)) return true;
  if (InRange(WM_PAINT, low, high) && TakePaintMessage(q.thread, filter, out)) return true;
  if (InRange(WM_TIMER, low, high) && TakeDueTimer(q, filter, remove, out)) return true;
  if (InRange(WM_MOUSEHOVER, low, high) && TakeHoverMessage(q.thread, out)) return true;
  return false;
}

void WaitForWork(ThreadQueue& q) {
  FlushDisplay();
  DWORD timeout = TestClockActive() ? INFINITE : MillisecondsToNextTimer(q);
  DWORD poll = DisplayPollInterval();
  if (poll != INFINITE && (timeout == INFINITE || timeout > poll)) timeout = poll;
  if (HoverPending() && (timeout == INFINITE || timeout > 10)) timeout = 10;
  std::unique_lock guard(q.lock);
  auto ready = [&] { return q.woken || !q.sent.empty(); };
  if (timeout == INFINITE) q.wake.wait(guard, ready);
  else q.wake.wait_for(guard, std::chrono::milliseconds(timeout), ready);
  q.woken = false;
}

void Remember(ThreadQueue& q, const MSG& m) {
  q.lastTime = m.time;
  q.lastPos = m.pt;
}

}  // namespace

std::shared_ptr<ThreadQueue> QueueOf(DWORD thread) {
  auto& t = Queues();
  std::lock_guard guard(t.lock);
  auto it = t.queues.find(thread);
  return it == t.queues.end() ? nullptr : it->second.lock();
}

std::shared_ptr<ThreadQueue> CurrentQueue() {
  if (threadQueue) return threadQueue;
  threadQueue = std::make_shared<ThreadQueue>();
  threadQueue->thread = GetCurrentThreadId();
  auto& t = Queues();
  std::lock_guard guard(t.lock);
  t.queues[threadQueue->thread] = threadQueue;
  return threadQueue;
}

void WakeQueue(ThreadQueue& q) {
  {
    std::lock_guard guard(q.lock);
    q.woken = true;
  }
  q.wake.notify_all();
}

void WakeAllQueues() {
  std::vector<std::shared_ptr<ThreadQueue>> all;
  {
    auto& t = Queues();
    std::lock_guard guard(t.lock);
    for (auto& [id, weak] : t.queues)
      if (auto q = weak.lock()) all.push_back(q);
  }
  for (auto& q : all) WakeQueue(*q);
}

bool MatchesWindowFilter(HWND filter, HWND msgHwnd) {
  if (!filter) return true;
  if (filter == reinterpret_cast<HWND>(-1)) return msgHwnd == nullptr;
  if (filter == msgHwnd) return true;
  auto lock = Lock();
  Window* f = Find(filter);
  Window* w = msgHwnd ? Find(msgHwnd) : nullptr;
  return f && w && IsDescendant(f, w);
}

bool PostToWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!hwnd) return Enqueue(*CurrentQueue(), Stamp(nullptr, msg, wParam, lParam));
  DWORD thread;
  {
    auto lock = Lock();
    Window* w = Find(hwnd);
    if (!w) return false;
    thread = w->thread;
  }
  auto q = thread == GetCurrentThreadId() ? CurrentQueue() : QueueOf(thread);
  if (!q) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return false;
  }
  return Enqueue(*q, Stamp(hwnd, msg, wParam, lParam));
}

bool InputWaiting() {
  auto q = CurrentQueue();
  std::lock_guard guard(q->lock);
  for (const MSG& m : q->posted)
    if (InRange(m.message, WM_KEYFIRST, WM_KEYLAST) || InRange(m.message, WM_LBUTTONDOWN, WM_MOUSEWHEEL) ||
        InRange(m.message, WM_NCLBUTTONDOWN, WM_NCMBUTTONDBLCLK))
      return true;
  return false;
}

bool PostNext(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto q = CurrentQueue();
  {
    std::lock_guard guard(q->lock);
    q->posted.push_front(Stamp(hwnd, msg, wParam, lParam));
  }
  WakeQueue(*q);
  return true;
}

LRESULT SendToWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  DWORD thread;
  {
    auto lock = Lock();
    Window* w = Find(hwnd);
    if (!w) return 0;
    thread = w->thread;
  }
  if (thread == GetCurrentThreadId()) return CallOwnProc(hwnd, msg, wParam, lParam);
  auto target = QueueOf(thread);
  if (!target) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return 0;
  }
  auto own = CurrentQueue();
  auto sent = std::make_shared<SentMessage>();
  *sent = SentMessage{hwnd, msg, wParam, lParam, 0, false, own};
  {
    std::lock_guard guard(target->lock);
    target->sent.push_back(sent);
  }
  WakeQueue(*target);
  AwaitAnswer(*own, *sent);
  return sent->result;
}

void AnswerSentMessages(ThreadQueue& q) {
  for (;;) {
    std::shared_ptr<SentMessage> sent;
    {
      std::lock_guard guard(q.lock);
      if (q.sent.empty()) return;
      sent = q.sent.front();
      q.sent.pop_front();
      q.handling.push_back(sent);
    }
    LRESULT result = CallOwnProc(sent->hwnd, sent->msg, sent->wParam, sent->lParam);
    {
      std::lock_guard guard(q.lock);
      q.handling.pop_back();
    }
    {
      std::lock_guard guard(sent->sender->lock);
      sent->result = result;
      sent->done = true;
      sent->sender->woken = true;
    }
    sent->sender->wake.notify_all();
  }
}

void ForgetWindowMessages(HWND hwnd, DWORD thread) {
  auto q = thread == GetCurrentThreadId() ? CurrentQueue() : QueueOf(thread);
  if (!q) return;
  std::lock_guard guard(q->lock);
  std::erase_if(q->posted, [&](const MSG& m) { return m.hwnd == hwnd; });
  std::erase_if(q->timers, [&](const Timer& t) { return t.hwnd == hwnd; });
}

}  // namespace platform::windowing

using namespace platform::windowing;

extern "C" {

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  {
    auto lock = Lock();
    Window* w = FindAny(hwnd);
    if (!w) return 0;
    if (w->remote) {
      RemoteWindow target = *w->remote;
      lock.unlock();
      return SendToRemote(target, msg, wParam, lParam);
    }
  }
  return SendToWindow(hwnd, msg, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    std::vector<HWND> tops;
    {
      auto lock = Lock();
      for (Window* w : Manager().topLevels) tops.push_back(w->handle);
    }
    for (HWND top : tops) PostToWindow(top, msg, wParam, lParam);
    return TRUE;
  }
  return PostToWindow(hwnd, msg, wParam, lParam);
}

BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto q = threadId == GetCurrentThreadId() ? CurrentQueue() : QueueOf(threadId);
  if (!q) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  MSG m{nullptr, msg, wParam, lParam, TickNow(), {0, 0}};
  return Enqueue(*q, m);
}

void PostQuitMessage(int exitCode) {
  auto q = CurrentQueue();
  {
    std::lock_guard guard(q->lock);
    q->quit = true;
    q->quitCode = exitCode;
  }
  WakeQueue(*q);
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto q = CurrentQueue();
  if (!Retrieve(*q, hwnd, filterMin, filterMax, (removeMsg & PM_REMOVE) != 0, *msg)) {
    FlushDisplay();
    return FALSE;
  }
  Remember(*q, *msg);
  return TRUE;
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !IsWindow(hwnd)) return -1;
  auto q = CurrentQueue();
  while (!Retrieve(*q, hwnd, filterMin, filterMax, true, *msg)) WaitForWork(*q);
  Remember(*q, *msg);
  return msg->message != WM_QUIT;
}

BOOL WaitMessage(void) {
  auto q = CurrentQueue();
  MSG m;
  if (Retrieve(*q, nullptr, 0, 0, false, m)) return TRUE;
  WaitForWork(*q);
  return TRUE;
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD wakeMask) {
  // Waits in short slices so that queue input is noticed while kernel objects are watched.
  DWORD start = TickNow();
  auto q = CurrentQueue();
  for (;;) {
    if (count > 0) {
      DWORD r = WaitForMultipleObjects(count, handles, waitAll, 0);
      if (r != WAIT_TIMEOUT) return r;
    }
    MSG m;
    if (wakeMask && Retrieve(*q, nullptr, 0, 0, false, m)) return WAIT_OBJECT_0 + count;
    if (milliseconds != INFINITE && TickNow() - start >= milliseconds) return WAIT_TIMEOUT;
    std::unique_lock guard(q->lock);
    q->wake.wait_for(guard, std::chrono::milliseconds(5), [&] { return q->woken; });
    q->woken = false;
  }
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    // Only timers this thread set may name a procedure; a forged lParam is not called.
    if (!IsTimerProcOf(msg->hwnd, msg->wParam, reinterpret_cast<TIMERPROC>(msg->lParam))) return 0;
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, TickNow());
    return 0;
  }
  if (!msg->hwnd) return 0;
  {
    auto lock = Lock();
    Window* w = Find(msg->hwnd);
    if (!w) return 0;
    if (w->thread != GetCurrentThreadId()) {
      SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
      return 0;
    }
  }
  return CallOwnProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL InSendMessage(void) {
  auto q = CurrentQueue();
  std::lock_guard guard(q->lock);
  return !q->handling.empty();
}

DWORD InSendMessageEx(LPVOID) { return InSendMessage() ? ISMEX_SEND : ISMEX_NOSEND; }

BOOL ReplyMessage(LRESULT) { return InSendMessage(); }

UINT RegisterWindowMessage(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string key(name);
  for (char& c : key) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  auto lock = Lock();
  auto& m = Manager();
  auto [it, added] = m.registeredMessages.emplace(key, m.nextRegisteredMessage);
  if (added) ++m.nextRegisteredMessage;
  return it->second;
}

DWORD GetMessageTime(void) { return CurrentQueue()->lastTime; }

DWORD GetMessagePos(void) {
  POINT p = CurrentQueue()->lastPos;
  return static_cast<DWORD>(MAKELONG(p.x, p.y));
}

DWORD GetQueueStatus(UINT flags) {
  auto q = CurrentQueue();
  std::lock_guard guard(q->lock);
  DWORD status = 0;
  if (!q->posted.empty()) status |= QS_POSTMESSAGE;
  if (!q->sent.empty()) status |= QS_SENDMESSAGE;
  return (status & flags) << 16 | (status & flags);
}

}  // extern "C"
