// Events: manual-reset ones stay signalled until reset; auto-reset ones release one waiter.
#include <memory>

#include "platform/sync.h"
#include "sync/waitable.h"

namespace {

struct Event : platform::Waitable {
  Event(bool manual, bool initial) : manualReset(manual), signaled(initial) {}
  bool IsSignaled() const override { return signaled; }
  void Acquire() override {
    if (!manualReset) signaled = false;
  }
  const bool manualReset;
  bool signaled;
};

BOOL SetState(HANDLE handle, bool signaled) {
  auto event = platform::LookupKernelObjectAs<Event>(handle);
  if (!event) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard lock(platform::WaitLock());
  event->signaled = signaled;
  if (signaled) platform::SignalWaiters();
  return TRUE;
}

}  // namespace

// Named events are process-local here: every module shares this one handle table.
extern "C" HANDLE CreateEvent(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR) {
  return platform::RegisterKernelObject(std::make_shared<Event>(manualReset != FALSE, initialState != FALSE));
}

extern "C" BOOL SetEvent(HANDLE event) { return SetState(event, true); }

extern "C" BOOL ResetEvent(HANDLE event) { return SetState(event, false); }
