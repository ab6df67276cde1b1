// Shared pieces of the windowing tests: a headless display, a message recorder and pumping.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing.h"
#include "platform/windowing.h"

namespace windowing_test {

struct Record {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// Every message the recording procedure saw, in order.
std::vector<Record>& Log();
// Messages of the log that are in `interesting`, as (window, message) pairs.
std::vector<std::pair<HWND, UINT>> Seen(const std::vector<UINT>& interesting);
LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Registers (once per process) a class using RecordingProc.
const char* RecordingClass(UINT style = CS_DBLCLKS);
// Dispatches everything queued; returns how many messages were dispatched.
int Pump();

// Each test gets a fresh log and an empty set of windows at its end.
class WindowingTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  HWND Make(DWORD style, int x, int y, int w, int h, HWND parent = nullptr, int id = 0, DWORD exStyle = 0);
  std::vector<HWND> made_;
};

}  // namespace windowing_test
