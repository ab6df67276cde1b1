// Kernel objects that WaitForSingleObject/WaitForMultipleObjects can wait on. All waitable
// state is guarded by one lock with one condition, so waiting for several objects at once
// needs no lock ordering. Other areas (processes, change notifications) can add their own
// waitable objects by deriving from Waitable and calling SignalWaiters after a change.
#pragma once

#include <condition_variable>
#include <mutex>

#include "core/kernel_object.h"

namespace platform {

struct Waitable : KernelObject {
  // Both are called with WaitLock() held.
  virtual bool IsSignaled() const = 0;
  // Consumes the signal after a successful wait (auto-reset events); most objects keep it.
  virtual void Acquire() {}
};

std::mutex& WaitLock();
std::condition_variable& WaitCondition();
// Wakes every waiter to re-check its objects; call after changing state under WaitLock().
inline void SignalWaiters() { WaitCondition().notify_all(); }

}  // namespace platform
