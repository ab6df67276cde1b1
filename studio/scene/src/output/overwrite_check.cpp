// The numbered files a frame series would replace, found before anything is rendered.
#include <strings.h>

#include <cctype>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "scene/output.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The engine numbers frames with "%03d": three digits, more only from 1000 on.
bool IsFrameNumber(const std::string& digits) {
  if (digits.size() < 3) return false;
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return digits.size() == 3 || digits[0] != '0';
}

}  // namespace

int IsFrameFileInRange(const char* fileName, const char* baseName, int frameRange) {
  const size_t baseLength = std::strlen(baseName);
  if (std::strlen(fileName) < baseLength || strncasecmp(fileName, baseName, baseLength)) return 0;
  std::string rest = fileName + baseLength;
  const size_t dot = rest.rfind('.');
  if (dot == std::string::npos) return 0;
  const std::string digits = rest.substr(0, dot);
  if (!IsFrameNumber(digits)) return 0;
  const long n = std::stol(digits) - 1;
  return n >= (frameRange & 0xffff) && n <= ((frameRange >> 16) & 0xffff) ? 1 : 0;
}

void CollectFrameFiles(const char* folder, const char* baseName, const char* extension, FileList& list,
                       int frameRange) {
  const std::string pattern = std::string(folder) + "\\*";
  WIN32_FIND_DATA found = {};
  HANDLE search = FindFirstFile(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const char* name = found.cFileName;
    const char* dot = std::strrchr(name, '.');
    if (!dot || strcasecmp(dot + 1, extension) || !IsFrameFileInRange(name, baseName, frameRange)) continue;
    if (list.empty()) list.emplace_back(folder);
    list.emplace_back(name);
  } while (FindNextFile(search, &found));
  FindClose(search);
}

int ConfirmOverwriteFrames(HWND owner, const char* path, int frameRange) {
  const std::string full(path);
  const size_t dot = full.rfind('.');
  size_t slash = std::string::npos;
  for (size_t i = full.size(); i-- > 0;)
    if (IsSeparator(full[i])) {
      slash = i;
      break;
    }
  // No extension (or a point only in a folder's name), no folder or no base name: refused.
  if (dot == std::string::npos || dot + 1 == full.size() || slash == std::string::npos || dot < slash ||
      dot == slash + 1)
    return 0;
  const std::string folder = full.substr(0, slash);
  const std::string base = full.substr(slash + 1, dot - slash - 1);
  const std::string extension = full.substr(dot + 1);
  FileList list;
  CollectFrameFiles(folder.c_str(), base.c_str(), extension.c_str(), list, frameRange);
  if (list.empty()) return 1;
  int agreed = AskOverwrite(owner, list);
  if (agreed == 1)
    for (size_t i = 1; i < list.size(); ++i) SetFileAttributes((folder + "\\" + list[i]).c_str(), FILE_ATTRIBUTE_NORMAL);
  return agreed;
}
