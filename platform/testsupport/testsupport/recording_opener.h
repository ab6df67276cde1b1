// Stands in for the desktop's opener (LUMORA_OPENER) while the object lives: every call appends
// one record of its arguments to a log. Openers run detached, so a test waits for the number of
// records it expects; absence is shown by a marker call that must be the only record.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "testsupport/temp_dir.h"

namespace testsupport {

class RecordingOpener {
 public:
  using Call = std::vector<std::string>;  // the arguments of one call

  // The opener script and its log live in `dir`.
  explicit RecordingOpener(const TempDir& dir);

  // Waits until at least `count` calls are recorded (the test fails past the bound) and answers
  // every call recorded, in the order they arrived.
  std::vector<Call> Calls(size_t count) const;
  const std::filesystem::path& script() const { return script_; }

 private:
  std::vector<Call> Recorded() const;

  std::filesystem::path script_, log_;
  std::unique_ptr<ScopedEnv> env_;
};

}  // namespace testsupport
