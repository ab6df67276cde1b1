// The process-wide mouse-leave tracking: one thread, living from the first content object to
// the last, polls the cursor every 100 ms and tells the watched child window when the mouse has
// left it. The thread is stopped by an event it waits on between polls and then joined, so it
// is never killed while it holds the lock.
// Polls are timed by the tick clock, which tests can stop: under the test clock the thread
// polls only when a test moves the clock, so what it sees never depends on the machine's speed.
#include "tracking.h"

#include <platform/sync.h>
#include <platform/system.h>
#include <platform/testing.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

#include "skinframe/content.h"

HANDLE CContent::hTracking = nullptr;
HWND CContent::hWndTrack = nullptr;
int CContent::nTrackRef = 0;
HANDLE CContent::hLockTrack = nullptr;

namespace {

constexpr DWORD kPollMs = 100;
// How often a stopped test clock is looked at for a move.
constexpr DWORD kTestClockLookMs = 2;
// Signalled to end the thread; created and closed with it.
HANDLE g_trackStop = nullptr;
// The tick of the next poll: one period after the thread starts, then after each poll.
std::atomic<DWORD> g_nextPoll{0};

bool Reached(DWORD now, DWORD due) { return static_cast<int32_t>(now - due) >= 0; }

// A picture window of the same content found over the watched child: the UI thread shows a
// pressed child's picture and raises the child again right after, so the poll fell between.
bool RestackingPicture(HWND under, HWND watched) {
  char name[32] = {};
  return under && GetParent(under) == GetParent(watched) && GetClassName(under, name, sizeof name) &&
         strcmp(name, CNT_CLASS_IMAGE) == 0;
}

bool MouseHasLeft(HWND wnd) {
  RECT client{};
  GetClientRect(wnd, &client);
  POINT corner{0, 0};
  ClientToScreen(wnd, &corner);
  OffsetRect(&client, corner.x, corner.y);
  POINT cursor{};
  GetCursorPos(&cursor);
  if (!PtInRect(&client, cursor)) return true;
  HWND under = WindowFromPoint(cursor);
  return under != wnd && !RestackingPicture(under, wnd);
}

// Real milliseconds until the next poll is due, or a short look at a stopped test clock.
DWORD UntilNextPoll() {
  if (PlatformTestClockOn()) return kTestClockLookMs;
  DWORD now = GetTickCount(), due = g_nextPoll.load();
  return Reached(now, due) ? 0 : std::min(due - now, kPollMs);
}

}  // namespace

namespace skinframe {

bool TrackingPollDue() { return g_trackStop && Reached(GetTickCount(), g_nextPoll.load()); }

}  // namespace skinframe

void CContent::SetTrackedWindow(HWND wnd) {
  if (!hLockTrack) return;
  WaitForSingleObject(hLockTrack, INFINITE);
  if (hWndTrack && hWndTrack != wnd && IsWindow(hWndTrack)) PostMessage(hWndTrack, WM_MOUSELEAVE, 0, 0);
  hWndTrack = wnd;
  SetEvent(hLockTrack);
}

DWORD WINAPI CContent::TrackThreadProc(LPVOID) {
  HANDLE stop = g_trackStop;
  HANDLE lock = hLockTrack;
  do {
    DWORD now = GetTickCount(), due = g_nextPoll.load();
    // A poll more than one period ahead means the clock went back (a test clock turned off).
    if (!Reached(now, due) && due - now <= kPollMs) continue;
    WaitForSingleObject(lock, INFINITE);
    if (hWndTrack && IsWindow(hWndTrack) && MouseHasLeft(hWndTrack)) {
      PostMessage(hWndTrack, WM_MOUSELEAVE, 0, 0);
      hWndTrack = nullptr;
    }
    SetEvent(lock);
    g_nextPoll.store(now + kPollMs);
  } while (WaitForSingleObject(stop, UntilNextPoll()) == WAIT_TIMEOUT);
  return 0;
}

void CContent::TrackingAttach() {
  ++nTrackRef;
  if (hTracking) return;
  hLockTrack = CreateEvent(nullptr, FALSE, TRUE, nullptr);
  g_trackStop = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  g_nextPoll.store(GetTickCount() + kPollMs);
  hTracking = CreateThread(nullptr, 0, TrackThreadProc, nullptr, 0, nullptr);
}

void CContent::TrackingDetach() {
  if (nTrackRef > 0) --nTrackRef;
  if (nTrackRef > 0 || !hTracking) return;
  SetEvent(g_trackStop);
  WaitForSingleObject(hTracking, INFINITE);
  CloseHandle(hTracking);
  hTracking = nullptr;
  // A window watched by a stopped thread would never be told it was left.
  hWndTrack = nullptr;
  CloseHandle(hLockTrack);
  hLockTrack = nullptr;
  CloseHandle(g_trackStop);
  g_trackStop = nullptr;
}
