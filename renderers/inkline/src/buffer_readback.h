// riGetBuffer: the results of the last render, plain (output size) or raw (super-sampled).
#pragma once

#include <cstdint>

int GetBuffer(uint32_t flags, void* dst);
