// Waiting in tests: on a condition, with a generous bound, never for a fixed time. A passing
// test waits only as long as its condition takes; a slow machine makes it slower, not red.
#pragma once

#include <chrono>
#include <functional>
#include <source_location>
#include <string_view>

namespace testsupport {

// Long enough for a loaded machine running sanitized builds in parallel.
inline constexpr std::chrono::milliseconds kWaitBound{60000};

// Polls `condition` with a short back-off until it holds and answers true. When `bound` passes
// first, fails the calling test with `what` and the time waited, and answers false.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound, std::string_view what,
               std::source_location where = std::source_location::current());

// As WaitUntil without a test to fail, for helper programs: whether the condition held in time.
bool PollUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound);

}  // namespace testsupport
