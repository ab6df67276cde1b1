// The update query address.
#pragma once

#include <string>

#include "update/tu_update.h"

namespace tuupdate {

// address, "?" unless it ends in one, then per entry PB, LNG, PT and PID tagged
// "[tag subtag]=" with the product's values, joined by "&".
std::string BuildUpdateQuery(const char* address, unsigned count, const UpdateEntry* entries);

// Characters other than letters, digits and "-._~" as %XX, so a value stays one query value.
std::string QueryValue(const char* text);

}  // namespace tuupdate
