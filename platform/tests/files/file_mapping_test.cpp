#include <gtest/gtest.h>

#include <cstring>

#include "files_fixture.h"
#include "platform/files.h"

namespace {

using FileMapping = InTempFolder;

TEST_F(FileMapping, ViewsShareTheFileContents) {
  HANDLE file = CreateFile("pixels.tmp", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const DWORD size = 0x20000 + 272;  // larger than the empty file: the mapping grows it
  HANDLE mapping = CreateFileMapping(file, nullptr, PAGE_READWRITE, 0, size, nullptr);
  ASSERT_NE(mapping, nullptr);
  EXPECT_EQ(GetFileSize(file, nullptr), size);

  char* whole = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(whole, nullptr);
  std::memcpy(whole + 0x10000, "second", 6);
  std::memcpy(whole + size - 4, "tail", 4);
  char* second = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0x10000, 6));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(std::string(second, 6), "second");
  EXPECT_TRUE(FlushViewOfFile(whole, 0));

  char tail[4];
  DWORD read = 0;
  SetFilePointer(file, -4, nullptr, FILE_END);
  ASSERT_TRUE(ReadFile(file, tail, 4, &read, nullptr));
  EXPECT_EQ(std::string(tail, 4), "tail");

  EXPECT_TRUE(UnmapViewOfFile(second));
  EXPECT_FALSE(UnmapViewOfFile(second));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
  // The view outlives both handles, as on Windows.
  EXPECT_TRUE(CloseHandle(mapping));
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_EQ(whole[size - 1], 'l');
  EXPECT_TRUE(UnmapViewOfFile(whole));
}

TEST_F(FileMapping, RefusedRequests) {
  temp_.write("small.bin", "abc");
  HANDLE readOnly = CreateFile("small.bin", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  HANDLE empty = CreateFile("empty.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  struct {
    HANDLE file;
    DWORD protect;
    DWORD size;
    DWORD error;
  } cases[] = {
      {readOnly, PAGE_READWRITE, 0, ERROR_ACCESS_DENIED},
      {readOnly, PAGE_READONLY, 100, ERROR_NOT_ENOUGH_MEMORY},
      {empty, PAGE_READWRITE, 0, ERROR_FILE_INVALID},
      {INVALID_HANDLE_VALUE, PAGE_READWRITE, 0, ERROR_INVALID_PARAMETER},
      {readOnly, 0x40 /* executable */, 0, ERROR_INVALID_PARAMETER},
      {nullptr, PAGE_READONLY, 0, ERROR_INVALID_HANDLE},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CreateFileMapping(c.file, nullptr, c.protect, 0, c.size, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_EQ(GetFileSize(readOnly, nullptr), 3u);

  HANDLE mapping = CreateFileMapping(readOnly, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(mapping, nullptr);
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 1, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MAPPED_ALIGNMENT));
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 4), nullptr);  // beyond the mapping
  const char* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(std::string(view, 3), "abc");
  UnmapViewOfFile(view);
  CloseHandle(mapping);
  CloseHandle(readOnly);
  CloseHandle(empty);
}

TEST_F(FileMapping, AnonymousMappingsShareTheirPagesBetweenViews) {
  HANDLE mapping = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, nullptr);
  ASSERT_NE(mapping, nullptr);
  char* a = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
  char* b = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
  ASSERT_TRUE(a && b);
  a[100] = 42;
  EXPECT_EQ(b[100], 42);
  UnmapViewOfFile(a);
  UnmapViewOfFile(b);
  CloseHandle(mapping);
}

}  // namespace
