// The registry: HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER, kept as text files under
// $XDG_CONFIG_HOME/lumora/registry/ (else ~/.config/lumora/registry/). Key paths match
// case-insensitively; every change is written through atomically, so other processes see it.
// Functions return Windows error codes (ERROR_SUCCESS ...), not the last error.
#pragma once

#include "platform/kernel.h"

typedef DWORD ACCESS_MASK;
typedef ACCESS_MASK REGSAM;

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)0x80000000UL)
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)0x80000001UL)
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)0x80000002UL)
#define HKEY_USERS ((HKEY)(ULONG_PTR)0x80000003UL)

// Access rights: reading values needs KEY_QUERY_VALUE, changing them KEY_SET_VALUE.
#define KEY_QUERY_VALUE 0x0001UL
#define KEY_SET_VALUE 0x0002UL
#define KEY_CREATE_SUB_KEY 0x0004UL
#define KEY_ENUMERATE_SUB_KEYS 0x0008UL
#define KEY_NOTIFY 0x0010UL
#define KEY_CREATE_LINK 0x0020UL
#define KEY_WOW64_64KEY 0x0100UL
#define KEY_WOW64_32KEY 0x0200UL
#define KEY_READ 0x20019UL
#define KEY_WRITE 0x20006UL
#define KEY_EXECUTE 0x20019UL
#define KEY_ALL_ACCESS 0xF003FUL

// Value types.
#define REG_NONE 0UL
#define REG_SZ 1UL
#define REG_EXPAND_SZ 2UL
#define REG_BINARY 3UL
#define REG_DWORD 4UL
#define REG_MULTI_SZ 7UL

// RegCreateKeyEx options and dispositions.
#define REG_OPTION_NON_VOLATILE 0x00000000UL
#define REG_OPTION_VOLATILE 0x00000001UL
#define REG_CREATED_NEW_KEY 0x00000001UL
#define REG_OPENED_EXISTING_KEY 0x00000002UL

PLATFORM_BEGIN_C

LONG RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR className, DWORD options, REGSAM samDesired,
                    LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition);
// Never creates a key: a missing key gives ERROR_FILE_NOT_FOUND.
LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD options, REGSAM samDesired, PHKEY result);
LONG RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result);
LONG RegCreateKey(HKEY key, LPCSTR subKey, PHKEY result);
// NULL data asks for the size only; a too small buffer gives ERROR_MORE_DATA with *dataSize
// set to the size needed. NULL or "" names the key's default value.
LONG RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);
// The default (unnamed) REG_SZ value of a sub key (NULL or "": the key itself).
LONG RegQueryValue(HKEY key, LPCSTR subKey, LPSTR data, PLONG dataSize);
LONG RegSetValueEx(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);
LONG RegDeleteValue(HKEY key, LPCSTR valueName);
LONG RegCloseKey(HKEY key);

PLATFORM_END_C
