// The in-range table of the last cached output: one int per player frame, registered as a
// pointer slot with its size so the engine can check its reads.
#pragma once

#include <cstdint>

// A new zeroed table of `frames` ints in place of the previous one; null when it cannot be
// made.
int32_t* NewInRangeTable(int frames);
int32_t* InRangeTable();
int InRangeFrames();
uint32_t InRangeHandle();
