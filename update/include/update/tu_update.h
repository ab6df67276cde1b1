// TuUpdate: opens the product's update query in the browser.
#pragma once

#include "platform/types.h"

// One product: the two tag texts written side by side in each query name, the product key
// and the key holding the product's "Package ID", both under HKEY_LOCAL_MACHINE. Passed in
// memory between our own modules, so its slots are native pointers.
struct UpdateEntry {
  const char* pszTag;
  const char* pszSubTag;
  const char* pszProductKey;
  const char* pszSharedKey;
};

// Result codes.
enum : int {
  KV_SUCCESS = 1,
  KV_NO_ENTRIES = 18,
  KV_NO_ADDRESS = 34,
};

PLATFORM_BEGIN_C
// Builds the query from address and count entries and opens it with ShellExecute "open".
// 34 when address is NULL, 18 when entries is NULL, else 1.
int KvTuCheckUpdate(char* address, unsigned count, UpdateEntry* entries);
// code & 1: set for success.
int KvSUCCEED(int code);
// 1 when text is exactly 8 hexadecimal digits (value then holds them); 0 otherwise (a bad
// digit leaves the digits before it in value; a wrong length leaves value untouched).
int KvConvertHexStringToDecInt(const char* text, int* value);
// Writes value as 8 lower-case hexadecimal digits and a NUL (9 characters); 0 when text is NULL.
int KvConvertDecIntToHexString(unsigned value, char* text);
PLATFORM_END_C
