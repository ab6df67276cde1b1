#include "codepage/iconv_converter.h"

#include <cerrno>

namespace platform {

IconvConverter::IconvConverter(const char* to, const char* from) : descriptor_(iconv_open(to, from)) {}

IconvConverter::~IconvConverter() {
  if (valid()) iconv_close(descriptor_);
}

size_t IconvConverter::Convert(const char* input, size_t length, std::string& output) {
  char* in = const_cast<char*>(input);
  size_t inLeft = length;
  char chunk[256];
  while (inLeft > 0) {
    char* out = chunk;
    size_t outLeft = sizeof(chunk);
    size_t result = iconv(descriptor_, &in, &inLeft, &out, &outLeft);
    output.append(chunk, out - chunk);
    if (result == static_cast<size_t>(-1) && errno != E2BIG) break;
  }
  return length - inLeft;
}

}  // namespace platform
