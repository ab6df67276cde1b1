// Starting the desktop's opener for a document or an address.
#pragma once

#include <string>

namespace platform::shell {

// The opener program: $LUMORA_OPENER when set, else xdg-open found on PATH; "" when none.
std::string OpenerProgram();

// Starts `program target` as its own process without waiting for it (a detached thread
// reaps it); false when it could not be started.
bool StartOpener(const std::string& program, const std::string& target);

}  // namespace platform::shell
