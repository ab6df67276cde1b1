#include "testsupport/wait_until.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// Starts at 1 ms so that quick conditions cost little, and stays short so that a met
// condition is noticed soon.
constexpr std::chrono::milliseconds kFirstPause{1}, kLongestPause{20};

}  // namespace

bool PollUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound) {
  const auto deadline = Clock::now() + bound;
  auto pause = kFirstPause;
  while (!condition()) {
    if (Clock::now() >= deadline) return condition();
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, kLongestPause);
  }
  return true;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound, std::string_view what,
               std::source_location where) {
  const auto start = Clock::now();
  if (PollUntil(condition, bound)) return true;
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
      << "waited " << waited.count() << " ms for " << what << " (bound " << bound.count() << " ms)";
  return false;
}

}  // namespace testsupport
