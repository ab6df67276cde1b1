// HtmlHelp: help pages open in the browser.
#include <sys/stat.h>

#include <string>

#include "platform/files.h"
#include "platform/shell.h"

namespace {

constexpr DWORD kErrorNoAssociation = 1155;  // ERROR_NO_ASSOCIATION

bool IsFile(const std::string& windowsPath) {
  char host[4096];
  DWORD length = GetHostPath(windowsPath.c_str(), host, sizeof host);
  struct stat info;
  return length > 0 && length < sizeof host && stat(host, &info) == 0 && S_ISREG(info.st_mode);
}

// "help.chm::/topic.htm>window" -> the page file: "help\topic.htm" (or "help\index.htm"
// without a topic); a file given directly is the page itself.
std::string HelpPage(std::string request) {
  request = request.substr(0, request.find('>'));
  size_t separator = request.find("::");
  std::string file = request.substr(0, separator);
  std::string topic = separator == std::string::npos ? "" : request.substr(separator + 2);
  while (!topic.empty() && (topic.front() == '/' || topic.front() == '\\')) topic.erase(0, 1);
  if (topic.empty() && IsFile(file)) return file;
  size_t dot = file.rfind('.');
  size_t slash = file.find_last_of("/\\");
  std::string folder = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? file.substr(0, dot) : file;
  return folder + "\\" + (topic.empty() ? "index.htm" : topic);
}

}  // namespace

extern "C" HWND HtmlHelp(HWND, LPCSTR file, UINT command, DWORD_PTR) {
  if (command != HH_DISPLAY_TOPIC || !file || !*file) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string page = HelpPage(file);
  auto result = reinterpret_cast<uintptr_t>(ShellExecute(nullptr, "open", page.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  SetLastError(result > 32 ? ERROR_SUCCESS : result == SE_ERR_FNF ? ERROR_FILE_NOT_FOUND : kErrorNoAssociation);
  return nullptr;
}
