// Per-thread message queues: posted messages, messages sent from other threads, the quit
// flag and the thread's timers.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/windowing.h"

namespace platform::windowing {

struct ThreadQueue;

// A message sent from another thread, answered by the window's own thread.
struct SentMessage {
  HWND hwnd = nullptr;
  UINT msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  LRESULT result = 0;
  bool done = false;
  std::shared_ptr<ThreadQueue> sender;  // woken when done
};

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT elapse = 0;
  TIMERPROC proc = nullptr;
  DWORD due = 0;
};

struct ThreadQueue {
  DWORD thread = 0;
  std::mutex lock;
  std::condition_variable wake;
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> sent;
  bool quit = false;
  int quitCode = 0;
  bool woken = false;  // something arrived since the last wait
  std::vector<Timer> timers;
  UINT_PTR nextThreadTimer = 0x7FFF;
  std::vector<std::shared_ptr<SentMessage>> handling;  // sends being answered now (InSendMessage)
  DWORD lastTime = 0;
  POINT lastPos{0, 0};
};

std::shared_ptr<ThreadQueue> QueueOf(DWORD thread);  // NULL when the thread has none
std::shared_ptr<ThreadQueue> CurrentQueue();         // created on first use
void WakeQueue(ThreadQueue& q);
void WakeAllQueues();

// Posts to a window's thread (hwnd NULL: the calling thread) with the current time and cursor.
bool PostToWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Posts so that the message is the next one the window's thread retrieves (TranslateMessage).
bool PostNext(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Sends to a local window, direct on its own thread, marshalled from others.
LRESULT SendToWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Answers every message other threads have sent to this thread.
void AnswerSentMessages(ThreadQueue& q);
// Removes what is queued for a window being destroyed (posted messages, timers).
void ForgetWindowMessages(HWND hwnd, DWORD thread);

// Timers (timers.cpp): the first due timer matching the filter, its next due time reset.
bool TakeDueTimer(ThreadQueue& q, HWND filter, bool remove, MSG& out);
// Milliseconds until the next timer is due (INFINITE without timers).
DWORD MillisecondsToNextTimer(ThreadQueue& q);
// Whether this thread has a timer (hwnd, id) with that procedure.
bool IsTimerProcOf(HWND hwnd, UINT_PTR id, TIMERPROC proc);

// Whether the calling thread has a key, character or mouse button message still to retrieve.
bool InputWaiting();

// Whether a message for msgHwnd passes GetMessage's window filter.
bool MatchesWindowFilter(HWND filter, HWND msgHwnd);

}  // namespace platform::windowing
