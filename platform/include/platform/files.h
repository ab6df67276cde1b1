// Files and paths.
//
// Paths are Windows-style: `\` and `/` both separate components, and every component is
// matched case-insensitively against what exists on disk (an exact match wins; a path whose
// tail does not exist yet keeps that tail as written). Results that name a folder or file
// (GetCurrentDirectory, GetFullPathName, GetTempPath, SearchPath ...) are host paths, which
// every function here accepts again.
#pragma once

#include <stdarg.h>
#include <stdio.h>

#include "platform/kernel.h"

// Access rights.
#define GENERIC_READ 0x80000000UL
#define GENERIC_WRITE 0x40000000UL
#define GENERIC_EXECUTE 0x20000000UL
#define GENERIC_ALL 0x10000000UL

// Sharing modes.
#define FILE_SHARE_READ 0x00000001UL
#define FILE_SHARE_WRITE 0x00000002UL
#define FILE_SHARE_DELETE 0x00000004UL

// Creation dispositions.
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

// Attributes and flags.
#define FILE_ATTRIBUTE_READONLY 0x00000001UL
#define FILE_ATTRIBUTE_HIDDEN 0x00000002UL
#define FILE_ATTRIBUTE_SYSTEM 0x00000004UL
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010UL
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020UL
#define FILE_ATTRIBUTE_NORMAL 0x00000080UL
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100UL
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
#define FILE_FLAG_WRITE_THROUGH 0x80000000UL
#define FILE_FLAG_RANDOM_ACCESS 0x10000000UL
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000UL
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000UL

// SetFilePointer origins.
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define INVALID_SET_FILE_POINTER ((DWORD)-1)
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)

// MoveFileEx flags.
#define MOVEFILE_REPLACE_EXISTING 0x00000001UL
#define MOVEFILE_COPY_ALLOWED 0x00000002UL
#define MOVEFILE_WRITE_THROUGH 0x00000008UL

// File mappings.
#define PAGE_READONLY 0x02UL
#define PAGE_READWRITE 0x04UL
#define PAGE_WRITECOPY 0x08UL
#define FILE_MAP_COPY 0x0001UL
#define FILE_MAP_WRITE 0x0002UL
#define FILE_MAP_READ 0x0004UL
#define FILE_MAP_ALL_ACCESS 0x000F001FUL

// FormatMessage.
#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100UL
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200UL
#define FORMAT_MESSAGE_FROM_STRING 0x00000400UL
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800UL
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000UL
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000UL
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FFUL
#define LANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#ifndef MAKELANGID
#define MAKELANGID(p, s) ((((WORD)(s)) << 10) | (WORD)(p))
#endif

typedef struct _OVERLAPPED {
  ULONG_PTR Internal;
  ULONG_PTR InternalHigh;
  DWORD Offset;
  DWORD OffsetHigh;
  HANDLE hEvent;
} OVERLAPPED, *LPOVERLAPPED;

typedef struct _WIN32_FIND_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];
  CHAR cAlternateFileName[14];
} WIN32_FIND_DATA, *PWIN32_FIND_DATA, *LPWIN32_FIND_DATA;

#ifdef __cplusplus
static_assert(sizeof(WIN32_FIND_DATA) == 320, "WIN32_FIND_DATA layout");
static_assert(offsetof(WIN32_FIND_DATA, ftLastWriteTime) == 20 && offsetof(WIN32_FIND_DATA, nFileSizeLow) == 32 &&
                  offsetof(WIN32_FIND_DATA, cFileName) == 44,
              "WIN32_FIND_DATA field offsets");
#endif

PLATFORM_BEGIN_C

// Open files. Handles close with CloseHandle.
HANDLE CreateFile(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                  DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);
// With an OVERLAPPED record the transfer happens at its Offset/OffsetHigh, synchronously.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPOVERLAPPED overlapped);
DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD moveMethod);
BOOL SetEndOfFile(HANDLE file);
BOOL FlushFileBuffers(HANDLE file);
DWORD GetFileSize(HANDLE file, LPDWORD fileSizeHigh);
// Times as 100 ns intervals since 1601-01-01 UTC; the creation time is the status change time.
BOOL GetFileTime(HANDLE file, LPFILETIME creationTime, LPFILETIME lastAccessTime, LPFILETIME lastWriteTime);
// NULL leaves a time unchanged; the creation time cannot be set and is ignored.
BOOL SetFileTime(HANDLE file, const FILETIME* creationTime, const FILETIME* lastAccessTime,
                 const FILETIME* lastWriteTime);

// Whole files and folders.
BOOL CopyFile(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists);
BOOL MoveFile(LPCSTR existingFileName, LPCSTR newFileName);
BOOL MoveFileEx(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags);
BOOL DeleteFile(LPCSTR fileName);
BOOL CreateDirectory(LPCSTR pathName, LPSECURITY_ATTRIBUTES security);
BOOL RemoveDirectory(LPCSTR pathName);
// Attributes: FILE_ATTRIBUTE_READONLY (no write permission), FILE_ATTRIBUTE_DIRECTORY,
// FILE_ATTRIBUTE_HIDDEN (leading dot), else FILE_ATTRIBUTE_NORMAL. SetFileAttributes changes
// only the read-only state.
DWORD GetFileAttributes(LPCSTR fileName);
BOOL SetFileAttributes(LPCSTR fileName, DWORD fileAttributes);

// Folder listings. The last component may hold `*` and `?`, matched case-insensitively;
// `*.*` also matches names without a dot. "." and ".." are listed as on Windows.
HANDLE FindFirstFile(LPCSTR fileName, LPWIN32_FIND_DATA findData);
BOOL FindNextFile(HANDLE findFile, LPWIN32_FIND_DATA findData);
BOOL FindClose(HANDLE findFile);

// Folders and names. Lengths follow Win32: the copied length without the terminating zero,
// or, when the buffer is too small, the size needed including it.
DWORD GetCurrentDirectory(DWORD bufferLength, LPSTR buffer);
BOOL SetCurrentDirectory(LPCSTR pathName);
// $TMPDIR, else /tmp; always ends with a separator.
DWORD GetTempPath(DWORD bufferLength, LPSTR buffer);
// "<path>/<prefix up to 3 chars><hex>.tmp"; creates the file when `unique` is 0.
UINT GetTempFileName(LPCSTR pathName, LPCSTR prefixString, UINT unique, LPSTR tempFileName);
// Looks in `path` (`;`-separated) or, when NULL, the program folder, the current folder and $PATH.
DWORD SearchPath(LPCSTR path, LPCSTR fileName, LPCSTR extension, DWORD bufferLength, LPSTR buffer,
                 LPSTR* filePart);
DWORD GetFullPathName(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart);

// File mappings on mmap. A mapping of a file larger than the file grows the file.
// INVALID_HANDLE_VALUE as the file gives anonymous memory. Names are ignored (there is no
// OpenFileMapping). Views start at multiples of 64 KiB, as on Windows.
HANDLE CreateFileMapping(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect, DWORD maximumSizeHigh,
                         DWORD maximumSizeLow, LPCSTR name);
LPVOID MapViewOfFile(HANDLE fileMappingObject, DWORD desiredAccess, DWORD fileOffsetHigh, DWORD fileOffsetLow,
                     SIZE_T numberOfBytesToMap);
BOOL UnmapViewOfFile(LPCVOID baseAddress);
BOOL FlushViewOfFile(LPCVOID baseAddress, SIZE_T numberOfBytesToFlush);

// Message texts for error codes (FORMAT_MESSAGE_FROM_SYSTEM) and format strings with %1..%99
// inserts (FORMAT_MESSAGE_FROM_STRING). With FORMAT_MESSAGE_ALLOCATE_BUFFER, `buffer` is a
// char** that receives a block to release with LocalFree.
DWORD FormatMessage(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer, DWORD size,
                    va_list* arguments);

// For code that hands a Windows-style path to a library: the resolved host path. Returns the
// length copied, or the size needed (including the zero) when the buffer is too small.
DWORD GetHostPath(LPCSTR windowsPath, LPSTR buffer, DWORD bufferLength);
// fopen on a Windows-style path; sets the last error on failure.
FILE* FOpenPath(LPCSTR windowsPath, LPCSTR mode);

PLATFORM_END_C

#ifdef __cplusplus
#include <string>
namespace platform {
// The host path a Windows-style path resolves to (see the top of this file).
std::string HostPath(const char* windowsPath);
}  // namespace platform
#endif
