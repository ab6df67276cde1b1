// ShellExecute: documents and addresses go to the desktop's opener.
#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <string>

#include "opener.h"
#include "platform/files.h"
#include "platform/shell.h"

namespace {

HINSTANCE Result(int code) { return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(code)); }

constexpr int kStarted = 42;

// "http://...", "mailto:...": a scheme of at least two letters (so "C:\x" stays a path).
bool IsAddress(const std::string& text) {
  size_t colon = text.find(':');
  if (colon == std::string::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  for (size_t i = 1; i < colon; ++i) {
    char c = text[i];
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

bool IsBrowserName(const char* file) {
  return strcasecmp(file, "IEXPLORE") == 0 || strcasecmp(file, "iexplore.exe") == 0;
}

bool IsOpenVerb(const char* operation) {
  return !operation || strcasecmp(operation, "open") == 0 || strcasecmp(operation, "explore") == 0;
}

// The absolute host path of an existing local file; "" when there is none.
std::string ExistingHostPath(const char* windowsPath) {
  char host[PATH_MAX];
  DWORD length = GetHostPath(windowsPath, host, sizeof host);
  if (length == 0 || length >= sizeof host) return "";
  char absolute[PATH_MAX];
  if (!realpath(host, absolute)) return "";
  return absolute;
}

// Browser parameters may come quoted, as on a command line.
std::string Unquoted(const char* text) {
  std::string value = text;
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

extern "C" HINSTANCE ShellExecute(HWND, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR, INT) {
  if (!file || !*file) return Result(SE_ERR_FNF);
  if (!IsOpenVerb(operation)) return Result(SE_ERR_NOASSOC);
  if (IsBrowserName(file) && (!parameters || !*parameters)) return Result(SE_ERR_FNF);
  std::string target = IsBrowserName(file) ? Unquoted(parameters) : file;
  if (!IsAddress(target)) {
    target = ExistingHostPath(target.c_str());
    if (target.empty()) return Result(SE_ERR_FNF);
  }
  std::string opener = platform::shell::OpenerProgram();
  if (opener.empty()) return Result(SE_ERR_NOASSOC);
  if (!platform::shell::StartOpener(opener, target)) return Result(SE_ERR_OOM);
  return Result(kStarted);
}
