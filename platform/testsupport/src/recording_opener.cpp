#include "testsupport/recording_opener.h"

#include <fstream>

#include "testsupport/wait_until.h"

namespace testsupport {

namespace {

// One record: the argument count, then each argument, one per line. A single printf is a single
// write to the log opened for appending, so records of openers running at once never interleave.
constexpr const char* kScript = "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> \"$0.log\"\n";

}  // namespace

RecordingOpener::RecordingOpener(const TempDir& dir) {
  script_ = dir.write("opener.sh", kScript);
  log_ = script_.string() + ".log";
  std::filesystem::permissions(script_, std::filesystem::perms::owner_all);
  env_ = std::make_unique<ScopedEnv>("LUMORA_OPENER", script_.string());
}

std::vector<RecordingOpener::Call> RecordingOpener::Recorded() const {
  std::vector<Call> calls;
  std::ifstream in(log_);
  for (std::string line; std::getline(in, line);) {
    Call call(static_cast<size_t>(std::stoul(line)));
    for (std::string& argument : call) std::getline(in, argument);
    calls.push_back(std::move(call));
  }
  return calls;
}

std::vector<RecordingOpener::Call> RecordingOpener::Calls(size_t count) const {
  std::vector<Call> calls;
  WaitUntil([&] { return (calls = Recorded()).size() >= count; }, kWaitBound,
            std::to_string(count) + " call(s) of the opener");
  return calls;
}

}  // namespace testsupport
