// Compile-time layout checks for the fixed-layout records: every record's bytes are an
// interface (engine, project files, library files), so sizes and offsets are asserted.
#pragma once

#include <cstddef>

#define RECORD_SIZE(type, bytes) static_assert(sizeof(type) == (bytes), #type " size")
#define RECORD_OFFSET(type, member, offset) \
  static_assert(offsetof(type, member) == (offset), #type "::" #member " offset")
// Offset of a member of a part, counted from the start of the outer record.
#define RECORD_PART_OFFSET(outer, part, parttype, member, offset)                    \
  static_assert(offsetof(outer, part) + offsetof(parttype, member) == (offset), \
                #outer "." #part "." #member " offset")
