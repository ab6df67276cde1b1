// Runs an outside tool (xdotool, identify, gcab, ...) to its end and answers what it printed.
#pragma once

#include <string>
#include <vector>

#include "testsupport/child_process.h"

namespace testsupport {

// Standard output of the program (standard error goes where `options` says); `code`, when
// given, receives the exit code (-1: a signal or the bound ended it).
std::string ProgramOutput(const std::vector<std::string>& args, ChildOptions options = {}, int* code = nullptr,
                          std::chrono::milliseconds bound = kWaitBound);

}  // namespace testsupport
