// Sending, posting across threads, retrieval filters, quitting and timers.
#include <atomic>
#include <thread>

#include "platform/sync.h"
#include "windowing_fixture.h"

namespace windowing_test {
namespace {

using Messages = WindowingTest;

int depth = 0;
int maxDepth = 0;

LRESULT CALLBACK Reentrant(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  if (msg != WM_USER) return DefWindowProc(hwnd, msg, w, l);
  ++depth;
  maxDepth = std::max(maxDepth, depth);
  LRESULT r = w > 0 ? SendMessage(hwnd, WM_USER, w - 1, l) + 1 : 0;
  --depth;
  return r;
}

TEST_F(Messages, SendMessageIsDirectAndReentrant) {
  WNDCLASS wc{};
  wc.lpfnWndProc = Reentrant;
  wc.lpszClassName = "Reentrant";
  RegisterClass(&wc);
  HWND w = CreateWindowEx(0, "Reentrant", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  made_.push_back(w);
  EXPECT_EQ(SendMessage(w, WM_USER, 5, 0), 5);
  EXPECT_EQ(maxDepth, 6);
  EXPECT_FALSE(InSendMessage());
}

TEST_F(Messages, PostMessageFromAnotherThreadArrivesInOrder) {
  HWND w = Make(WS_POPUP, 0, 0, 1, 1);
  std::thread poster([w] {
    for (int i = 0; i < 100; ++i) PostMessage(w, WM_USER + 7, static_cast<WPARAM>(i), 0);
  });
  poster.join();
  Pump();
  std::vector<WPARAM> values;
  for (const Record& r : Log())
    if (r.msg == WM_USER + 7) values.push_back(r.wParam);
  ASSERT_EQ(values.size(), 100u);
  for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i], i);
}

LRESULT CALLBACK AnswerOnOwnThread(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_USER) return static_cast<LRESULT>(GetCurrentThreadId()) + (InSendMessage() ? 1000000 : 0);
  return DefWindowProc(hwnd, msg, w, l);
}

TEST_F(Messages, SendMessageFromAnotherThreadRunsOnTheWindowsThreadAndWaits) {
  WNDCLASS wc{};
  wc.lpfnWndProc = AnswerOnOwnThread;
  wc.lpszClassName = "AnswerOnOwnThread";
  RegisterClass(&wc);
  HWND w = CreateWindowEx(0, "AnswerOnOwnThread", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  made_.push_back(w);
  std::atomic<LRESULT> answer{0};
  std::atomic<bool> done{false};
  std::thread sender([&] {
    answer = SendMessage(w, WM_USER, 0, 0);
    done = true;
    PostMessage(w, WM_NULL, 0, 0);
  });
  MSG msg;
  while (!done && GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
  sender.join();
  EXPECT_EQ(answer.load(), static_cast<LRESULT>(GetCurrentThreadId()) + 1000000);
}

TEST_F(Messages, PeekFiltersByWindowAndRangeAndCanLeaveMessages) {
  HWND a = Make(WS_POPUP, 0, 0, 1, 1);
  HWND b = Make(WS_POPUP, 0, 0, 1, 1);
  Pump();
  PostMessage(a, WM_USER + 1, 0, 0);
  PostMessage(b, WM_USER + 2, 0, 0);
  PostMessage(a, WM_USER + 3, 0, 0);
  PostThreadMessage(GetCurrentThreadId(), WM_USER + 4, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
  ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER + 3, WM_USER + 4, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 3));
  ASSERT_TRUE(PeekMessage(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 4));
  EXPECT_EQ(msg.hwnd, nullptr);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
  EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_USER, WM_USER + 10, PM_REMOVE));
}

TEST_F(Messages, QuitEndsGetMessageAfterPostedMessages) {
  HWND w = Make(WS_POPUP, 0, 0, 1, 1);
  Pump();
  PostQuitMessage(3);
  PostMessage(w, WM_USER, 0, 0);
  MSG msg;
  EXPECT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
  EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(Messages, RegisteredMessagesAreSharedByName) {
  UINT a = RegisterWindowMessage("LumoraPing");
  EXPECT_GE(a, 0xC000u);
  EXPECT_EQ(RegisterWindowMessage("lumoraping"), a);
  EXPECT_NE(RegisterWindowMessage("LumoraPong"), a);
  EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

std::vector<UINT_PTR> timerProcCalls;
void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD) { timerProcCalls.push_back(id); }

TEST_F(Messages, TimersFollowTheTestClock) {
  PlatformUseTestClock(TRUE);
  HWND w = Make(WS_POPUP, 0, 0, 1, 1);
  Pump();
  ASSERT_EQ(SetTimer(w, 3, 100, nullptr), 3u);
  UINT_PTR thread = SetTimer(nullptr, 0, 250, OnTimer);
  ASSERT_NE(thread, 0u);
  timerProcCalls.clear();
  auto ticks = [] {
    size_t n = 0;
    for (const Record& r : Log()) n += r.msg == WM_TIMER;
    return n;
  };
  struct Step {
    DWORD advance;
    size_t windowTicks;
    size_t threadTicks;
  };
  const Step steps[] = {{99, 0, 0}, {1, 1, 0}, {100, 2, 0}, {50, 2, 1}, {1000, 3, 2}};  // late timers fire once
  for (const Step& s : steps) {
    PlatformAdvanceTestClock(s.advance);
    Pump();
    EXPECT_EQ(ticks(), s.windowTicks) << "after " << s.advance;
    EXPECT_EQ(timerProcCalls.size(), s.threadTicks) << "after " << s.advance;
  }
  EXPECT_TRUE(KillTimer(w, 3));
  EXPECT_FALSE(KillTimer(w, 3));
  EXPECT_TRUE(KillTimer(nullptr, thread));
  PlatformAdvanceTestClock(1000);
  Pump();
  EXPECT_EQ(ticks(), 3u);
}

TEST_F(Messages, TimerMessagesWaitForAnEmptyQueue) {
  PlatformUseTestClock(TRUE);
  HWND w = Make(WS_POPUP, 0, 0, 1, 1);
  Pump();
  SetTimer(w, 1, 10, nullptr);
  PlatformAdvanceTestClock(10);
  PostMessage(w, WM_USER, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  KillTimer(w, 1);
}

}  // namespace
}  // namespace windowing_test
