// Process-wide ImageMagick start and the adapter's error reporting.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "magick.h"

namespace imaging {
namespace detail {
namespace {

thread_local std::string t_lastError;
bool g_started = false;

void Record(const ExceptionType, const char* reason, const char* description) {
  std::string message = reason ? reason : "image library error";
  if (description && *description) message += std::string(" (") + description + ")";
  SetLastError(message);
}

// ImageMagick's default handlers print to stderr and end the process on fatal errors; the
// adapter reports through its results instead.
void OnWarning(const ExceptionType, const char*, const char*) {}
void OnError(const ExceptionType type, const char* reason, const char* description) {
  Record(type, reason, description);
}

void Start() {
  MagickCoreGenesis(nullptr, MagickFalse);
  SetWarningHandler(OnWarning);
  SetErrorHandler(OnError);
  SetFatalErrorHandler(OnError);
  // A file's header cannot make a reader allocate beyond these.
  SetMagickResourceLimit(WidthResource, MagickSizeType{1} << 15);
  SetMagickResourceLimit(HeightResource, MagickSizeType{1} << 15);
  SetMagickResourceLimit(AreaResource, MagickSizeType{1} << 28);
  g_started = true;
  std::atexit([] { MagickCoreTerminus(); });
}

}  // namespace

bool EnsureStarted() {
  static std::once_flag once;
  std::call_once(once, Start);
  if (!g_started) SetLastError("the image library could not start");
  return g_started;
}

void SetLastError(const std::string& message) { t_lastError = message; }

bool Exception::Failed(const char* what) {
  if (info_->severity < ErrorException) return false;
  std::string message = what;
  if (info_->reason) message += std::string(": ") + info_->reason;
  if (info_->description) message += std::string(" (") + info_->description + ")";
  SetLastError(message);
  return true;
}

bool IsKnownMap(const char* map) {
  static const char* const kMaps[] = {"BGRA", "BGR", "RGB", "RGBA"};
  if (!map) return false;
  for (const char* known : kMaps) {
    if (std::strcmp(map, known) == 0) return true;
  }
  return false;
}

}  // namespace detail

bool Initialize() { return detail::EnsureStarted(); }

const char* LastError() { return detail::t_lastError.c_str(); }

}  // namespace imaging
