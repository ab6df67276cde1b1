// The tracking thread's clock as tests see it: after moving the test clock, a test waits until
// the poll that came due has run, so that it compares what was logged at a settled moment.
#pragma once

namespace skinframe {

// Whether the tracking thread runs and a poll has come due on the tick clock but not yet run.
bool TrackingPollDue();

}  // namespace skinframe
