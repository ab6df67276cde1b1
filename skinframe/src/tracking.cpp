// The process-wide mouse-leave tracking: one thread, living from the first content object to
// the last, polls the cursor and tells the watched child window when the mouse has left it.
// The thread is stopped by an event it waits on between polls and then joined, so it is never
// killed while it holds the lock.
#include <platform/sync.h>

#include "skinframe/content.h"

HANDLE CContent::hTracking = nullptr;
HWND CContent::hWndTrack = nullptr;
int CContent::nTrackRef = 0;
HANDLE CContent::hLockTrack = nullptr;

namespace {

constexpr DWORD kPollMs = 100;
// Signalled to end the thread; created and closed with it.
HANDLE g_trackStop = nullptr;

bool MouseHasLeft(HWND wnd) {
  RECT client{};
  GetClientRect(wnd, &client);
  POINT corner{0, 0};
  ClientToScreen(wnd, &corner);
  OffsetRect(&client, corner.x, corner.y);
  POINT cursor{};
  GetCursorPos(&cursor);
  return !PtInRect(&client, cursor) || WindowFromPoint(cursor) != wnd;
}

}  // namespace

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
    WaitForSingleObject(lock, INFINITE);
    if (hWndTrack && IsWindow(hWndTrack) && MouseHasLeft(hWndTrack)) {
      PostMessage(hWndTrack, WM_MOUSELEAVE, 0, 0);
      hWndTrack = nullptr;
    }
    SetEvent(lock);
  } while (WaitForSingleObject(stop, kPollMs) == WAIT_TIMEOUT);
  return 0;
}

void CContent::TrackingAttach() {
  ++nTrackRef;
  if (hTracking) return;
  hLockTrack = CreateEvent(nullptr, FALSE, TRUE, nullptr);
  g_trackStop = CreateEvent(nullptr, TRUE, FALSE, nullptr);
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
