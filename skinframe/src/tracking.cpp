// The object count behind the process-wide mouse-leave tracking state. The watching thread is
// started with the first object and stopped with the last one; it plugs in here.
#include "skinframe/content.h"

HANDLE CContent::hTracking = nullptr;
HWND CContent::hWndTrack = nullptr;
int CContent::nTrackRef = 0;
HANDLE CContent::hLockTrack = nullptr;

void CContent::TrackingAttach() { ++nTrackRef; }

void CContent::TrackingDetach() {
  if (nTrackRef > 0) --nTrackRef;
}
