// The few platform functions the fuzzed readers reach, without the platform library (built
// by another compiler with another sanitizer runtime).
#include <cstddef>
#include <cstdint>

extern "C" {
void OutputDebugString(const char*) {}
void* Ptr32Get(uint32_t) { return nullptr; }
size_t Ptr32Size(uint32_t) { return 0; }
}
