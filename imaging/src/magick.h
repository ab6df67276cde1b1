// Private bridge between the adapter's opaque images and MagickCore.
#pragma once

#include <magick/MagickCore.h>

#include <string>

#include "imaging/image.h"

namespace imaging::detail {

inline ::Image* Im(Image* image) { return reinterpret_cast<::Image*>(image); }
inline const ::Image* Im(const Image* image) { return reinterpret_cast<const ::Image*>(image); }
inline Image* Wrap(::Image* image) { return reinterpret_cast<Image*>(image); }

// Starts the library on first use; false when it cannot start.
bool EnsureStarted();
void SetLastError(const std::string& message);

// One ExceptionInfo for one call; errors (not warnings) become the thread's last error.
class Exception {
 public:
  Exception() : info_(AcquireExceptionInfo()) {}
  ~Exception() { DestroyExceptionInfo(info_); }
  Exception(const Exception&) = delete;
  Exception& operator=(const Exception&) = delete;

  ExceptionInfo* get() { return info_; }
  // True when the call failed; records the reason.
  bool Failed(const char* what);

 private:
  ExceptionInfo* info_;
};

// Pixel maps the adapter accepts.
bool IsKnownMap(const char* map);

}  // namespace imaging::detail
