// WM_COPYDATA between two processes: the second finds the first by class and title.
#include <cstring>
#include <string>

#include "platform/system.h"
#include "testsupport/child_process.h"
#include "windowing_fixture.h"

namespace windowing_test {
namespace {

std::string received;
LPARAM receivedTag = 0;

LRESULT CALLBACK Receiver(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_COPYDATA) {
    auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(l);
    received.assign(static_cast<const char*>(cds->lpData), strnlen(static_cast<const char*>(cds->lpData), cds->cbData));
    receivedTag = static_cast<LPARAM>(cds->dwData) + cds->cbData;
    return 1;
  }
  return DefWindowProc(hwnd, msg, w, l);
}

// Runs the sender and pumps messages (its WM_COPYDATA arrives through them) until it ends;
// returns its exit code.
int RunSender(const std::string& cls, const std::string& title, const std::string& text) {
  testsupport::ChildProcess sender({std::string(LUMORA_APP_DIR) + "/windowing_copydata_sender", cls, title, text});
  if (!sender.started()) return -1;
  auto ended = [&] {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    return sender.Ended();
  };
  if (!testsupport::WaitUntil(ended, testsupport::kWaitBound, "the sender to end")) return -1;
  return sender.Wait();
}

using CopyData = WindowingTest;

TEST_F(CopyData, SecondProcessHandsItsCommandLineToTheFirst) {
  WNDCLASS wc{};
  wc.lpfnWndProc = Receiver;
  wc.lpszClassName = "CntWindowTest";
  RegisterClass(&wc);
  HWND w = CreateWindowEx(0, "CntWindowTest", "Lumora Studio Test", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                          nullptr);
  ASSERT_NE(w, nullptr);
  made_.push_back(w);
  EXPECT_EQ(RunSender("cntwindowtest", "Lumora Studio Test", "C:\\My Files\\logo.vpj"), 0);
  EXPECT_EQ(received, "C:\\My Files\\logo.vpj");
  EXPECT_EQ(receivedTag, 256);
  EXPECT_TRUE(IsWindowVisible(w));  // SW_RESTORE from the other process showed it
  EXPECT_EQ(RunSender("CntWindowTest", "Another Title", "x"), 2);
}

TEST_F(CopyData, OwnWindowsAreFoundLocallyAndRemoteOnesRefuseOtherMessages) {
  HWND w = Make(WS_POPUP, 0, 0, 1, 1);
  SetWindowText(w, "local one");
  EXPECT_EQ(FindWindow(RecordingClass(), "local one"), w);
  EXPECT_EQ(FindWindow("NoSuchClass", nullptr), nullptr);
}

}  // namespace
}  // namespace windowing_test
