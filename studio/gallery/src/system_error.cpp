#include "system_error.h"

#include "platform/files.h"

namespace gallery {

std::string WithLastError(const std::string& what) {
  const DWORD code = GetLastError();
  char text[256] = "";
  FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, sizeof text,
                nullptr);
  std::string reason(text);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' ')) reason.pop_back();
  if (reason.empty()) reason = "system error";
  return what + ": " + reason + " (error " + std::to_string(code) + ")";
}

}  // namespace gallery
