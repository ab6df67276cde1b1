// Private profile (.ini) files.
//
// Sections and keys match case-insensitively and the first match wins. Values are trimmed and
// lose one pair of surrounding quotes. A file name without a folder is taken from the current
// folder. Writes keep comments and order, create the file and section on first use and
// replace the file atomically.
#pragma once

#include "platform/kernel.h"

PLATFORM_BEGIN_C

// NULL section: the section names; NULL key: the section's keys (each zero-terminated, the
// list ends with an extra zero). Returns the characters copied without the final zero;
// size - 1 (or size - 2 for lists) when the result was truncated.
DWORD GetPrivateProfileString(LPCSTR appName, LPCSTR keyName, LPCSTR defaultValue, LPSTR returnedString,
                              DWORD size, LPCSTR fileName);
// The value's leading decimal number (optionally signed), `defaultValue` when absent.
UINT GetPrivateProfileInt(LPCSTR appName, LPCSTR keyName, INT defaultValue, LPCSTR fileName);
// "key=value" lines of a section, double-zero terminated.
DWORD GetPrivateProfileSection(LPCSTR appName, LPSTR returnedString, DWORD size, LPCSTR fileName);
DWORD GetPrivateProfileSectionNames(LPSTR returnedBuffer, DWORD size, LPCSTR fileName);
// NULL string deletes the key; NULL key deletes the section.
BOOL WritePrivateProfileString(LPCSTR appName, LPCSTR keyName, LPCSTR string, LPCSTR fileName);
// Replaces a section's contents with "key=value" lines (double-zero terminated list).
BOOL WritePrivateProfileSection(LPCSTR appName, LPCSTR string, LPCSTR fileName);

PLATFORM_END_C
