// TuUpdate's exports.
#include "update/tu_update.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/shell.h"
#include "update_query.h"

#define TU_EXPORT __attribute__((visibility("default")))

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr int kHexLength = 8;

int HexDigit(char c) {
  const char* found = c ? std::strchr(kHexDigits, std::tolower(static_cast<unsigned char>(c))) : nullptr;
  return found ? static_cast<int>(found - kHexDigits) : -1;
}

}  // namespace

extern "C" {

TU_EXPORT int KvTuCheckUpdate(char* address, unsigned count, UpdateEntry* entries) {
  if (!address) return KV_NO_ADDRESS;
  if (!entries) return KV_NO_ENTRIES;
  std::string query = tuupdate::BuildUpdateQuery(address, count, entries);
  ShellExecute(nullptr, "open", query.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return KV_SUCCESS;
}

TU_EXPORT int KvSUCCEED(int code) { return code & 1; }

TU_EXPORT int KvConvertHexStringToDecInt(const char* text, int* value) {
  if (!text || !value || std::strlen(text) != kHexLength) return 0;
  uint32_t result = 0;
  *value = 0;
  for (int position = 0; position < kHexLength; ++position) {
    int digit = HexDigit(text[position]);
    if (digit < 0) return 0;
    result |= static_cast<uint32_t>(digit) << (28 - 4 * position);
    *value = static_cast<int>(result);
  }
  return 1;
}

TU_EXPORT int KvConvertDecIntToHexString(unsigned value, char* text) {
  if (!text) return 0;
  for (int place = kHexLength - 1; place >= 0; --place) text[kHexLength - 1 - place] = kHexDigits[(value >> (4 * place)) & 0xF];
  text[kHexLength] = '\0';
  return 1;
}

}  // extern "C"
