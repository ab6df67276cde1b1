#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/sync.h"
#include "platform/system.h"
#include "testsupport/wait_until.h"

namespace {

TEST(Event, InitialStateAndResetModes) {
  struct Case {
    BOOL manualReset;
    BOOL initial;
    DWORD first;
    DWORD second;  // a second wait without setting again
  };
  const Case cases[] = {
      {TRUE, TRUE, WAIT_OBJECT_0, WAIT_OBJECT_0},
      {FALSE, TRUE, WAIT_OBJECT_0, WAIT_TIMEOUT},
      {TRUE, FALSE, WAIT_TIMEOUT, WAIT_TIMEOUT},
      {FALSE, FALSE, WAIT_TIMEOUT, WAIT_TIMEOUT},
  };
  for (const Case& c : cases) {
    HANDLE event = CreateEvent(nullptr, c.manualReset, c.initial, nullptr);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), c.first) << c.manualReset << c.initial;
    EXPECT_EQ(WaitForSingleObject(event, 10), c.second) << c.manualReset << c.initial;
    ASSERT_TRUE(SetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), DWORD(WAIT_OBJECT_0));
    ASSERT_TRUE(ResetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), DWORD(WAIT_TIMEOUT));
    EXPECT_TRUE(CloseHandle(event));
  }
}

// Whether a thread of this process is blocked in the kernel, from its state in /proc.
bool Blocked(pid_t thread) {
  std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/stat");
  std::string stat(std::istreambuf_iterator<char>(in), {});
  size_t name = stat.rfind(')');
  return name != std::string::npos && name + 2 < stat.size() && stat[name + 2] == 'S';
}

struct Setter {
  HANDLE event;
  pid_t waiter;
  std::atomic<bool> waiting{false};
};

// Sets the event once the waiter is blocked in its wait, so that the wake-up itself is tested.
DWORD WINAPI SetWhenWaited(LPVOID argument) {
  auto* setter = static_cast<Setter*>(argument);
  testsupport::PollUntil([&] { return setter->waiting && Blocked(setter->waiter); }, testsupport::kWaitBound);
  SetEvent(setter->event);
  return 7;
}

TEST(Event, SetByAnotherThreadWakesTheWaiter) {
  HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  Setter setter{event, gettid()};
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, SetWhenWaited, &setter, 0, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, GetCurrentThreadId());
  setter.waiting = true;
  EXPECT_EQ(WaitForSingleObject(event, INFINITE), DWORD(WAIT_OBJECT_0));
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), DWORD(WAIT_OBJECT_0));
  EXPECT_EQ(WaitForSingleObject(thread, 0), DWORD(WAIT_OBJECT_0)) << "a finished thread stays signalled";
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 7u);
  CloseHandle(thread);
  CloseHandle(event);
}

struct Waiter {
  HANDLE event;
  std::atomic<int>* woken;
};

DWORD WINAPI WaitAndCount(LPVOID argument) {
  auto* waiter = static_cast<Waiter*>(argument);
  WaitForSingleObject(waiter->event, INFINITE);
  ++*waiter->woken;
  return 0;
}

TEST(Event, AutoResetReleasesOneWaiterPerSet) {
  std::atomic<int> woken{0};
  Waiter waiter{CreateEvent(nullptr, FALSE, FALSE, nullptr), &woken};
  HANDLE threads[2] = {CreateThread(nullptr, 0, WaitAndCount, &waiter, 0, nullptr),
                       CreateThread(nullptr, 0, WaitAndCount, &waiter, 0, nullptr)};
  SetEvent(waiter.event);
  DWORD first = WaitForMultipleObjects(2, threads, FALSE, INFINITE);
  ASSERT_LT(first, DWORD(WAIT_OBJECT_0 + 2));
  EXPECT_EQ(WaitForMultipleObjects(2, threads, TRUE, 20), DWORD(WAIT_TIMEOUT));
  EXPECT_EQ(woken.load(), 1);
  SetEvent(waiter.event);
  EXPECT_EQ(WaitForMultipleObjects(2, threads, TRUE, INFINITE), DWORD(WAIT_OBJECT_0));
  EXPECT_EQ(woken.load(), 2);
  for (HANDLE h : threads) CloseHandle(h);
  CloseHandle(waiter.event);
}

TEST(Wait, MultipleObjectsAnyAndAll) {
  HANDLE events[3] = {CreateEvent(nullptr, TRUE, FALSE, nullptr), CreateEvent(nullptr, TRUE, TRUE, nullptr),
                      CreateEvent(nullptr, TRUE, TRUE, nullptr)};
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), DWORD(WAIT_OBJECT_0 + 1));
  EXPECT_EQ(WaitForMultipleObjects(3, events, TRUE, 10), DWORD(WAIT_TIMEOUT));
  SetEvent(events[0]);
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), DWORD(WAIT_OBJECT_0));
  EXPECT_EQ(WaitForMultipleObjects(3, events, TRUE, 0), DWORD(WAIT_OBJECT_0));
  for (HANDLE h : events) CloseHandle(h);
}

TEST(Wait, BadHandlesAndArgumentsFail) {
  HANDLE event = CreateEvent(nullptr, TRUE, TRUE, nullptr);
  CloseHandle(event);
  struct Case {
    HANDLE handle;
    DWORD error;
  };
  const Case cases[] = {{event, ERROR_INVALID_HANDLE}, {nullptr, ERROR_INVALID_HANDLE},
                        {reinterpret_cast<HANDLE>(0x12345), ERROR_INVALID_HANDLE}};
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(WaitForSingleObject(c.handle, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_FALSE(SetEvent(event));
  EXPECT_EQ(WaitForMultipleObjects(0, &event, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS + 1, &event, FALSE, 0), WAIT_FAILED);
}

}  // namespace
