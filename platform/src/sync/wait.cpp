// Waiting for events and threads, with time-outs.
#include <chrono>
#include <memory>
#include <vector>

#include "platform/sync.h"
#include "sync/waitable.h"

namespace platform {

std::mutex& WaitLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

std::condition_variable& WaitCondition() {
  static auto* condition = new std::condition_variable;
  return *condition;
}

}  // namespace platform

namespace {

using Objects = std::vector<std::shared_ptr<platform::Waitable>>;
using Clock = std::chrono::steady_clock;

DWORD Failed(DWORD error) {
  SetLastError(error);
  return WAIT_FAILED;
}

// The index of the wait's result when it can be satisfied now, else -1. Called locked.
int Satisfied(const Objects& objects, bool waitAll) {
  if (!waitAll) {
    for (size_t i = 0; i < objects.size(); ++i)
      if (objects[i]->IsSignaled()) {
        objects[i]->Acquire();
        return static_cast<int>(i);
      }
    return -1;
  }
  for (const auto& object : objects)
    if (!object->IsSignaled()) return -1;
  for (const auto& object : objects) object->Acquire();
  return 0;
}

DWORD Wait(const Objects& objects, bool waitAll, DWORD milliseconds) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  std::unique_lock lock(platform::WaitLock());
  while (true) {
    int index = Satisfied(objects, waitAll);
    if (index >= 0) return WAIT_OBJECT_0 + static_cast<DWORD>(index);
    if (milliseconds == INFINITE) {
      platform::WaitCondition().wait(lock);
    } else if (platform::WaitCondition().wait_until(lock, deadline) == std::cv_status::timeout) {
      index = Satisfied(objects, waitAll);
      return index >= 0 ? WAIT_OBJECT_0 + static_cast<DWORD>(index) : WAIT_TIMEOUT;
    }
  }
}

}  // namespace

extern "C" DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

extern "C" DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) return Failed(ERROR_INVALID_PARAMETER);
  Objects objects;
  for (DWORD i = 0; i < count; ++i) {
    auto object = platform::LookupKernelObjectAs<platform::Waitable>(handles[i]);
    if (!object) return Failed(ERROR_INVALID_HANDLE);
    objects.push_back(std::move(object));
  }
  return Wait(objects, waitAll != FALSE, milliseconds);
}
