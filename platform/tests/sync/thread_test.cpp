#include <gtest/gtest.h>

#include <atomic>

#include "platform/sync.h"
#include "platform/system.h"

namespace {

struct Probe {
  HANDLE go;
  std::atomic<DWORD> id{0};
};

DWORD WINAPI RecordAndWait(LPVOID argument) {
  auto* probe = static_cast<Probe*>(argument);
  probe->id = GetCurrentThreadId();
  WaitForSingleObject(probe->go, INFINITE);
  return 42;
}

TEST(Thread, ReportsItsIdAndStaysActiveUntilItReturns) {
  Probe probe;
  probe.go = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 64 * 1024, RecordAndWait, &probe, 0, &id);
  ASSERT_NE(thread, nullptr);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, DWORD(STILL_ACTIVE));
  EXPECT_EQ(WaitForSingleObject(thread, 10), DWORD(WAIT_TIMEOUT));
  SetEvent(probe.go);
  ASSERT_EQ(WaitForSingleObject(thread, INFINITE), DWORD(WAIT_OBJECT_0));
  EXPECT_EQ(probe.id.load(), id);
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_TRUE(CloseHandle(thread));
  EXPECT_FALSE(GetExitCodeThread(thread, &code));
  CloseHandle(probe.go);
}

TEST(Thread, SuspendedThreadRunsAfterResume) {
  Probe probe;
  probe.go = CreateEvent(nullptr, TRUE, TRUE, nullptr);
  HANDLE thread = CreateThread(nullptr, 0, RecordAndWait, &probe, CREATE_SUSPENDED, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(WaitForSingleObject(thread, 20), DWORD(WAIT_TIMEOUT));
  EXPECT_EQ(probe.id.load(), 0u);
  EXPECT_EQ(ResumeThread(thread), 1u);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), DWORD(WAIT_OBJECT_0));
  EXPECT_NE(probe.id.load(), 0u);
  EXPECT_EQ(ResumeThread(thread), 0u);
  CloseHandle(thread);
  CloseHandle(probe.go);
}

TEST(Thread, ClosingTheHandleLeavesTheThreadRunning) {
  Probe probe;
  probe.go = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  HANDLE done = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  struct Job {
    Probe* probe;
    HANDLE done;
  } job{&probe, done};
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](LPVOID argument) -> DWORD {
        auto* j = static_cast<Job*>(argument);
        WaitForSingleObject(j->probe->go, INFINITE);
        SetEvent(j->done);
        return 0;
      },
      &job, 0, nullptr);
  ASSERT_TRUE(CloseHandle(thread));
  SetEvent(probe.go);
  EXPECT_EQ(WaitForSingleObject(done, INFINITE), DWORD(WAIT_OBJECT_0));
  CloseHandle(done);
  CloseHandle(probe.go);
  EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
}

struct Shared {
  CRITICAL_SECTION section;
  long counter = 0;  // deliberately not atomic: the section guards it
  LONG interlocked = 0;
};

DWORD WINAPI Hammer(LPVOID argument) {
  auto* shared = static_cast<Shared*>(argument);
  for (int i = 0; i < 20000; ++i) {
    EnterCriticalSection(&shared->section);
    EnterCriticalSection(&shared->section);  // recursive entry by the owner
    long value = shared->counter;
    shared->counter = value + 1;
    LeaveCriticalSection(&shared->section);
    LeaveCriticalSection(&shared->section);
    InterlockedIncrement(&shared->interlocked);
  }
  return 0;
}

TEST(CriticalSection, SerialisesContendingThreads) {
  Shared shared;
  InitializeCriticalSection(&shared.section);
  HANDLE threads[4];
  for (HANDLE& t : threads) t = CreateThread(nullptr, 0, Hammer, &shared, 0, nullptr);
  ASSERT_EQ(WaitForMultipleObjects(4, threads, TRUE, INFINITE), DWORD(WAIT_OBJECT_0));
  EXPECT_EQ(shared.counter, 80000);
  EXPECT_EQ(shared.interlocked, 80000);
  for (HANDLE t : threads) CloseHandle(t);
  DeleteCriticalSection(&shared.section);
}

DWORD WINAPI TryEnter(LPVOID section) { return TryEnterCriticalSection(static_cast<LPCRITICAL_SECTION>(section)); }

TEST(CriticalSection, TryEnterFailsWhileAnotherThreadOwnsIt) {
  CRITICAL_SECTION section;
  ASSERT_TRUE(InitializeCriticalSectionAndSpinCount(&section, 4000));
  EnterCriticalSection(&section);
  EXPECT_TRUE(TryEnterCriticalSection(&section)) << "the owner may enter again";
  HANDLE thread = CreateThread(nullptr, 0, TryEnter, &section, 0, nullptr);
  WaitForSingleObject(thread, INFINITE);
  DWORD entered = 1;
  GetExitCodeThread(thread, &entered);
  EXPECT_EQ(entered, 0u);
  CloseHandle(thread);
  LeaveCriticalSection(&section);
  LeaveCriticalSection(&section);
  DeleteCriticalSection(&section);
}

TEST(Interlocked, ReturnValues) {
  LONG value = 5;
  EXPECT_EQ(InterlockedIncrement(&value), 6);
  EXPECT_EQ(InterlockedDecrement(&value), 5);
  EXPECT_EQ(InterlockedExchange(&value, 9), 5);
  EXPECT_EQ(InterlockedExchangeAdd(&value, 3), 9);
  EXPECT_EQ(value, 12);
  EXPECT_EQ(InterlockedCompareExchange(&value, 1, 7), 12) << "no exchange on mismatch";
  EXPECT_EQ(value, 12);
  EXPECT_EQ(InterlockedCompareExchange(&value, 1, 12), 12);
  EXPECT_EQ(value, 1);
  int a = 0, b = 0;
  PVOID slot = &a;
  EXPECT_EQ(InterlockedExchangePointer(&slot, &b), &a);
  EXPECT_EQ(InterlockedCompareExchangePointer(&slot, &a, &a), &b);
  EXPECT_EQ(slot, &b);
  EXPECT_EQ(InterlockedCompareExchangePointer(&slot, &a, &b), &b);
  EXPECT_EQ(slot, &a);
}

}  // namespace
