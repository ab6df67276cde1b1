// Code pages and ANSI string helpers. The active ANSI code page is one process-wide
// setting (default 1252; LUMORA_CODEPAGE overrides it at start-up), so every module agrees
// on which bytes are lead bytes of double-byte characters.
#pragma once

#include "platform/kernel.h"
#include "platform/types.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_NO_BEST_FIT_CHARS 0x00000400
#define WC_ERR_INVALID_CHARS 0x00000080

#define MAX_LEADBYTES 12
#define MAX_DEFAULTCHAR 2

typedef struct _cpinfo {
  UINT MaxCharSize;
  BYTE DefaultChar[MAX_DEFAULTCHAR];
  BYTE LeadByte[MAX_LEADBYTES];  // pairs of inclusive ranges, ended by two zero bytes
} CPINFO, *LPCPINFO;

typedef DWORD LCTYPE;

#define LOCALE_SYSTEM_DEFAULT 0x0800
#define LOCALE_USER_DEFAULT 0x0400
#define LOCALE_NOUSEROVERRIDE 0x80000000
#define LOCALE_RETURN_NUMBER 0x20000000
#define LOCALE_IDEFAULTCODEPAGE 0x0000000B
#define LOCALE_IDEFAULTANSICODEPAGE 0x00001004

PLATFORM_BEGIN_C
// The active ANSI and OEM code pages.
UINT GetACP(void);
UINT GetOEMCP(void);
BOOL IsValidCodePage(UINT codePage);
// Sets the active ANSI code page for the whole process (tests, start-up). FALSE
// (ERROR_INVALID_PARAMETER) for a code page the layer does not know.
BOOL PlatformSetActiveCodePage(UINT codePage);

BOOL GetCPInfo(UINT codePage, LPCPINFO info);
BOOL IsDBCSLeadByte(BYTE testChar);
BOOL IsDBCSLeadByteEx(UINT codePage, BYTE testChar);

// Locale of the active code page (0x0411 for 932, 0x0409 for 1252 ...).
LCID GetThreadLocale(void);
LCID GetUserDefaultLCID(void);
LCID GetSystemDefaultLCID(void);
int GetLocaleInfo(LCID locale, LCTYPE type, LPSTR data, int dataSize);

// Character stepping in the active code page (the Ex forms take a code page).
LPSTR CharNext(LPCSTR current);
LPSTR CharPrev(LPCSTR start, LPCSTR current);
LPSTR CharNextEx(WORD codePage, LPCSTR current, DWORD flags);
LPSTR CharPrevEx(WORD codePage, LPCSTR start, LPCSTR current, DWORD flags);

// Case mapping of single-byte letters; trail bytes of double-byte characters are left alone.
// With a value below 0x10000 instead of a string pointer, maps that one character and
// returns it in the low word.
LPSTR CharUpper(LPSTR text);
LPSTR CharLower(LPSTR text);
DWORD CharUpperBuff(LPSTR text, DWORD length);
DWORD CharLowerBuff(LPSTR text, DWORD length);

int lstrlen(LPCSTR text);
int lstrcmp(LPCSTR a, LPCSTR b);
int lstrcmpi(LPCSTR a, LPCSTR b);
// Copies at most maxLength - 1 bytes and always terminates; never splits a double-byte character.
LPSTR lstrcpyn(LPSTR dest, LPCSTR src, int maxLength);
LPSTR lstrcpy(LPSTR dest, LPCSTR src);
LPSTR lstrcat(LPSTR dest, LPCSTR src);

// First and last occurrence of character `c` (a single byte, or a double-byte code with the
// lead byte in the high byte) in the active code page; a trail byte never matches.
unsigned char* _mbschr(const unsigned char* text, unsigned int c);
unsigned char* _mbsrchr(const unsigned char* text, unsigned int c);

// Conversions on iconv. Sizes in characters of the destination; a size of 0 asks for the
// size needed; a source length of -1 includes the terminating zero.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int multiByteLength, LPWSTR wide,
                        int wideLength);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideLength, LPSTR multiByte,
                        int multiByteLength, LPCSTR defaultChar, LPBOOL usedDefaultChar);
PLATFORM_END_C
