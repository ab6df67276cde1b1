// Threads as kernel objects: a handle is signalled when its thread has returned.
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <memory>

#include "platform/sync.h"
#include "sync/waitable.h"

namespace {

struct Thread : platform::Waitable {
  bool IsSignaled() const override { return finished; }

  LPTHREAD_START_ROUTINE start = nullptr;
  LPVOID parameter = nullptr;
  DWORD id = 0;  // set by the thread itself before CreateThread returns
  bool suspended = false;
  bool finished = false;
  DWORD exitCode = STILL_ACTIVE;
};

// Runs the thread routine. The thread keeps its object alive, so closing the handle early
// does not stop it.
void* Run(void* argument) {
  std::shared_ptr<Thread> self(*static_cast<std::shared_ptr<Thread>*>(argument));
  delete static_cast<std::shared_ptr<Thread>*>(argument);
  {
    std::unique_lock lock(platform::WaitLock());
    self->id = GetCurrentThreadId();
    platform::SignalWaiters();
    platform::WaitCondition().wait(lock, [&] { return !self->suspended; });
  }
  DWORD code = self->start(self->parameter);
  std::lock_guard lock(platform::WaitLock());
  self->exitCode = code;
  self->finished = true;
  platform::SignalWaiters();
  return nullptr;
}

bool StartNative(std::shared_ptr<Thread> thread, SIZE_T stackSize) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  if (stackSize) pthread_attr_setstacksize(&attributes, stackSize < 65536 ? 65536 : stackSize);
  auto* argument = new std::shared_ptr<Thread>(std::move(thread));
  pthread_t native;
  int error = pthread_create(&native, &attributes, Run, argument);
  pthread_attr_destroy(&attributes);
  if (error == 0) return true;
  delete argument;
  return false;
}

}  // namespace

extern "C" HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                               LPVOID parameter, DWORD creationFlags, LPDWORD threadId) {
  if (!start) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto thread = std::make_shared<Thread>();
  thread->start = start;
  thread->parameter = parameter;
  thread->suspended = (creationFlags & CREATE_SUSPENDED) != 0;
  if (!StartNative(thread, stackSize)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  {
    std::unique_lock lock(platform::WaitLock());
    platform::WaitCondition().wait(lock, [&] { return thread->id != 0; });
  }
  if (threadId) *threadId = thread->id;
  return platform::RegisterKernelObject(thread);
}

extern "C" DWORD ResumeThread(HANDLE handle) {
  auto thread = platform::LookupKernelObjectAs<Thread>(handle);
  if (!thread) {
    SetLastError(ERROR_INVALID_HANDLE);
    return static_cast<DWORD>(-1);
  }
  std::lock_guard lock(platform::WaitLock());
  DWORD previous = thread->suspended ? 1 : 0;
  thread->suspended = false;
  platform::SignalWaiters();
  return previous;
}

extern "C" DWORD GetCurrentThreadId(void) { return static_cast<DWORD>(syscall(SYS_gettid)); }

extern "C" DWORD GetCurrentProcessId(void) { return static_cast<DWORD>(getpid()); }

extern "C" BOOL GetExitCodeThread(HANDLE handle, LPDWORD exitCode) {
  auto thread = platform::LookupKernelObjectAs<Thread>(handle);
  if (!thread || !exitCode) {
    SetLastError(thread ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard lock(platform::WaitLock());
  *exitCode = thread->exitCode;
  return TRUE;
}
