// A thin owner of an iconv descriptor converting one code unit stream into another.
#pragma once

#include <iconv.h>

#include <string>

namespace platform {

class IconvConverter {
 public:
  IconvConverter(const char* to, const char* from);
  ~IconvConverter();
  IconvConverter(const IconvConverter&) = delete;
  IconvConverter& operator=(const IconvConverter&) = delete;

  bool valid() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much of [input, input + length) as it can into `output` (appended). Stops at
  // the first byte that cannot be converted (or an incomplete sequence at the end) and
  // returns how many input bytes were consumed.
  size_t Convert(const char* input, size_t length, std::string& output);

 private:
  iconv_t descriptor_;
};

}  // namespace platform
