// GetPrivateProfile* / WritePrivateProfile*.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel.h"
#include "platform/profile.h"
#include "profile/profile_store.h"

using namespace platform;

namespace {

// Copies a value with Windows truncation: at most size - 1 characters and the zero; returns the
// characters copied.
DWORD CopyValue(std::string_view value, LPSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  size_t length = std::min<size_t>(value.size(), size - 1);
  std::memcpy(buffer, value.data(), length);
  buffer[length] = '\0';
  return static_cast<DWORD>(length);
}

// Copies zero-terminated strings followed by one more zero. When they do not fit, the last
// string that does is cut, two zeros end the buffer and the result is size - 2.
DWORD CopyList(const std::vector<std::string>& items, LPSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  std::string packed;
  for (const std::string& item : items) packed.append(item).push_back('\0');
  if (packed.size() + 1 <= size) {
    std::memcpy(buffer, packed.data(), packed.size());
    buffer[packed.size()] = '\0';
    if (packed.empty() && size > 1) buffer[1] = '\0';
    return static_cast<DWORD>(packed.size());
  }
  if (size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  std::memcpy(buffer, packed.data(), size - 2);
  buffer[size - 2] = '\0';
  buffer[size - 1] = '\0';
  return size - 2;
}

std::string_view TrimmedDefault(LPCSTR defaultValue) {
  std::string_view text = defaultValue ? defaultValue : "";
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Names and values that would read back as other lines are refused rather than written.
bool BreaksLine(LPCSTR text) { return text && std::strpbrk(text, "\r\n") != nullptr; }

bool ValidSection(LPCSTR section) { return !BreaksLine(section) && !std::strchr(section, ']'); }

bool ValidKey(LPCSTR key) {
  if (BreaksLine(key) || std::strchr(key, '=')) return false;
  std::string_view text(key);
  size_t first = text.find_first_not_of(" \t");
  return first == std::string_view::npos || (text[first] != '[' && text[first] != ';');
}

BOOL Refuse() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

// Splits a double-zero terminated list.
std::vector<std::string> SplitList(LPCSTR list) {
  std::vector<std::string> items;
  for (const char* at = list; *at; at += std::strlen(at) + 1) items.emplace_back(at);
  return items;
}

}  // namespace

extern "C" DWORD GetPrivateProfileString(LPCSTR appName, LPCSTR keyName, LPCSTR defaultValue, LPSTR returnedString,
                                         DWORD size, LPCSTR fileName) {
  if (!returnedString || size == 0) return 0;
  auto document = LoadProfile(fileName);
  if (!appName) return CopyList(document->SectionNames(), returnedString, size);
  if (!keyName) return CopyList(document->Keys(appName), returnedString, size);
  const ProfileLine* entry = document->FindEntry(appName, keyName);
  if (!entry) return CopyValue(TrimmedDefault(defaultValue), returnedString, size);
  return CopyValue(Unquoted(entry->value), returnedString, size);
}

extern "C" UINT GetPrivateProfileInt(LPCSTR appName, LPCSTR keyName, INT defaultValue, LPCSTR fileName) {
  if (!appName || !keyName) return static_cast<UINT>(defaultValue);
  auto document = LoadProfile(fileName);
  const ProfileLine* entry = document->FindEntry(appName, keyName);
  if (!entry) return static_cast<UINT>(defaultValue);
  std::string value(Unquoted(entry->value));
  if (value.empty()) return static_cast<UINT>(defaultValue);
  // The leading decimal number; text that is not one reads as 0.
  return static_cast<UINT>(static_cast<uint32_t>(std::strtoll(value.c_str(), nullptr, 10)));
}

extern "C" DWORD GetPrivateProfileSection(LPCSTR appName, LPSTR returnedString, DWORD size, LPCSTR fileName) {
  if (!appName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return CopyList(LoadProfile(fileName)->SectionLines(appName), returnedString, size);
}

extern "C" DWORD GetPrivateProfileSectionNames(LPSTR returnedBuffer, DWORD size, LPCSTR fileName) {
  return CopyList(LoadProfile(fileName)->SectionNames(), returnedBuffer, size);
}

extern "C" BOOL WritePrivateProfileString(LPCSTR appName, LPCSTR keyName, LPCSTR string, LPCSTR fileName) {
  if (!appName) return (!keyName && !string) ? TRUE : Refuse();  // all NULL: flush, nothing is cached unwritten
  if (!ValidSection(appName) || (keyName && !ValidKey(keyName)) || BreaksLine(string)) return Refuse();
  return EditProfile(fileName, [&](ProfileDocument& document) {
    if (!keyName) return document.DeleteSection(appName);
    if (!string) return document.DeleteKey(appName, keyName);
    return document.SetValue(appName, keyName, string);
  });
}

extern "C" BOOL WritePrivateProfileSection(LPCSTR appName, LPCSTR string, LPCSTR fileName) {
  if (!appName || !ValidSection(appName)) return Refuse();
  std::vector<std::string> lines = string ? SplitList(string) : std::vector<std::string>{};
  for (const std::string& line : lines) {
    size_t first = line.find_first_not_of(" \t");
    if (BreaksLine(line.c_str()) || (first != std::string::npos && line[first] == '[')) return Refuse();
  }
  return EditProfile(fileName, [&](ProfileDocument& document) {
    if (!string) return document.DeleteSection(appName);
    return document.ReplaceSection(appName, lines);
  });
}
