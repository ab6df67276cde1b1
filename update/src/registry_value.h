// Reading the product values the query carries.
#pragma once

#include <cstddef>

namespace tuupdate {

constexpr size_t kValueSize = 2048;

// Empties buffer (of kValueSize bytes), then reads the text value `name` of the key `keyPath`
// under HKEY_LOCAL_MACHINE into it. A missing key stays missing: nothing is created. A null
// argument, a missing key or value, or a value that is not text leave the buffer empty.
void ReadMachineRegValue(const char* keyPath, const char* name, char* buffer, size_t size);

}  // namespace tuupdate
