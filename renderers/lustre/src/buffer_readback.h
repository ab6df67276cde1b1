// riGetBuffer: one frame per call, then the background when bit 0x10 is set.
#pragma once

#include <cstdint>

int GetBuffer(uint32_t flags, void* dst);
