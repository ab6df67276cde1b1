// The resources the shell takes by number besides its texts (resources/string_ids.h).
#pragma once

#include "resources/string_ids.h"

enum : int {
  ACCEL_MAIN = 118,
  ICON_PROGRAM = 109,
};
