#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "files_fixture.h"
#include "platform/files.h"

namespace {

class FileIo : public InTempFolder {
 protected:
  // Reads a whole file through a handle.
  std::string ReadAll(const char* path) {
    HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<missing>";
    std::string content(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &read, nullptr));
    EXPECT_EQ(read, content.size());
    CloseHandle(file);
    return content;
  }
};

struct DispositionCase {
  DWORD disposition;
  bool exists;
  bool opens;
  DWORD lastError;
  const char* contentAfter;  // after writing "new" at the start when the open succeeded
};

TEST_F(FileIo, CreationDispositions) {
  const DispositionCase cases[] = {
      {CREATE_NEW, false, true, ERROR_SUCCESS, "new"},
      {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old-content"},
      {CREATE_ALWAYS, false, true, ERROR_SUCCESS, "new"},
      {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "new"},
      {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "<missing>"},
      {OPEN_EXISTING, true, true, ERROR_SUCCESS, "new-content"},
      {OPEN_ALWAYS, false, true, ERROR_SUCCESS, "new"},
      {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "new-content"},
      {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "<missing>"},
      {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, "new"},
      {0, true, false, ERROR_INVALID_PARAMETER, "old-content"},
      {6, true, false, ERROR_INVALID_PARAMETER, "old-content"},
  };
  for (const DispositionCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "disposition " << c.disposition << " exists " << c.exists);
    std::filesystem::remove(temp_ / "case.bin");
    std::filesystem::remove(temp_ / "CASE.BIN");
    if (c.exists) temp_.write("case.bin", "old-content");
    HANDLE file = CreateFile("CASE.BIN", GENERIC_READ | GENERIC_WRITE, 0, nullptr, c.disposition, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
    EXPECT_EQ(GetLastError(), c.lastError);
    ASSERT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
    if (c.opens) {
      DWORD written = 0;
      EXPECT_TRUE(WriteFile(file, "new", 3, &written, nullptr));
      EXPECT_EQ(written, 3u);
      EXPECT_TRUE(CloseHandle(file));
    }
    EXPECT_EQ(ReadAll("case.bin"), c.contentAfter);
  }
}

TEST_F(FileIo, MissingFolderAndFolderAsFileAreReported) {
  std::filesystem::create_directory(temp_ / "Folder");
  struct {
    const char* path;
    DWORD disposition;
    DWORD error;
  } cases[] = {
      {"nowhere\\x.bin", OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
      {"nowhere\\x.bin", CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
      {"folder", OPEN_EXISTING, ERROR_ACCESS_DENIED},
      {nullptr, OPEN_EXISTING, ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CreateFile(c.path, GENERIC_READ, 0, nullptr, c.disposition, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), c.error) << (c.path ? c.path : "(null)");
  }
}

TEST_F(FileIo, PointerSizeAndPartialReads) {
  HANDLE file = CreateFile("data.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD done = 0;
  ASSERT_TRUE(WriteFile(file, "0123456789", 10, &done, nullptr));
  EXPECT_EQ(GetFileSize(file, nullptr), 10u);

  EXPECT_EQ(SetFilePointer(file, -4, nullptr, FILE_END), 6u);
  char buffer[8] = {};
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &done, nullptr));
  EXPECT_EQ(done, 4u);  // short read at the end of the file
  EXPECT_EQ(std::string(buffer, done), "6789");
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &done, nullptr));
  EXPECT_EQ(done, 0u);  // end of file is success with nothing read

  EXPECT_EQ(SetFilePointer(file, 2, nullptr, FILE_BEGIN), 2u);
  EXPECT_EQ(SetFilePointer(file, 3, nullptr, FILE_CURRENT), 5u);
  EXPECT_EQ(SetFilePointer(file, -6, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 5u);  // a failed seek does not move

  LONG high = 1;  // 4 GiB + 16
  EXPECT_EQ(SetFilePointer(file, 16, &high, FILE_BEGIN), 16u);
  EXPECT_EQ(high, 1);
  EXPECT_TRUE(SetEndOfFile(file));
  DWORD sizeHigh = 0;
  EXPECT_EQ(GetFileSize(file, &sizeHigh), 16u);
  EXPECT_EQ(sizeHigh, 1u);

  OVERLAPPED at{};
  at.Offset = 3;
  ASSERT_TRUE(ReadFile(file, buffer, 2, &done, &at));
  EXPECT_EQ(std::string(buffer, 2), "34");
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_FALSE(CloseHandle(file));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(FileIo, AccessModesAreEnforced) {
  temp_.write("a.bin", "abc");
  HANDLE readOnly = CreateFile("a.bin", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  DWORD done = 0;
  EXPECT_FALSE(WriteFile(readOnly, "x", 1, &done, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(readOnly);

  HANDLE writeOnly = CreateFile("a.bin", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  char c;
  EXPECT_FALSE(ReadFile(writeOnly, &c, 1, &done, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(writeOnly);

  ASSERT_TRUE(SetFileAttributes("a.bin", FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(CreateFile("a.bin", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(CreateFile("a.bin", GENERIC_READ, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(temp_.read("a.bin"), "abc");
}

struct ShareCase {
  DWORD firstAccess, firstShare, secondAccess, secondShare;
  bool secondOpens;
};

TEST_F(FileIo, SharingModesOfOpenHandles) {
  const DWORD R = GENERIC_READ, W = GENERIC_WRITE, SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE;
  const ShareCase cases[] = {
      {R, SR, R, SR, true},           {R, SR, W, SR | SW, false},    {R, 0, R, SR, false},
      {W, SR, R, SR | SW, true},      {W, SR, R, SR, false},         {R | W, SR | SW, R | W, SR | SW, true},
      {0, 0, R | W, 0, true},  // an attribute-only open holds no access
  };
  temp_.write("s.bin", "keep");
  for (const ShareCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.firstAccess << "/" << c.firstShare << " then " << c.secondAccess << "/"
                                    << c.secondShare);
    HANDLE first = CreateFile("s.bin", c.firstAccess, c.firstShare, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    HANDLE second = CreateFile("S.BIN", c.secondAccess, c.secondShare, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.secondOpens);
    if (second != INVALID_HANDLE_VALUE) {
      CloseHandle(second);
    } else {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    }
    CloseHandle(first);
  }
  // A refused CREATE_ALWAYS must not have truncated the file.
  HANDLE holder = CreateFile("s.bin", R, SR, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(CreateFile("s.bin", W, SR, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(DeleteFile("s.bin"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  CloseHandle(holder);
  EXPECT_EQ(temp_.read("s.bin"), "keep");
}

TEST_F(FileIo, DeleteOnCloseRemovesTheFile) {
  HANDLE file = CreateFile("gone.tmp", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(std::filesystem::exists(temp_ / "gone.tmp"));
  CloseHandle(file);
  EXPECT_FALSE(std::filesystem::exists(temp_ / "gone.tmp"));
}

// FILETIME values: 100 ns ticks since 1601-01-01 UTC.
TEST_F(FileIo, FileTimesRoundTrip) {
  const ULONGLONG kUnixEpoch = 116444736000000000ull;
  const ULONGLONG times[] = {
      kUnixEpoch,                               // 1970-01-01
      kUnixEpoch + 9466848000000000ull + 1234567,  // 2000-01-01 plus a fraction of a second
      133000000000000000ull,                    // 2022
      kUnixEpoch + 21474836480000000ull,        // past 2038
  };
  temp_.write("t.bin", "t");
  for (ULONGLONG ticks : times) {
    SCOPED_TRACE(ticks);
    FILETIME written{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    HANDLE file = CreateFile("t.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
    FILETIME read{};
    ASSERT_TRUE(GetFileTime(file, nullptr, nullptr, &read));
    CloseHandle(file);
    EXPECT_EQ(read.dwLowDateTime, written.dwLowDateTime);
    EXPECT_EQ(read.dwHighDateTime, written.dwHighDateTime);

    struct stat info;
    ASSERT_EQ(stat("t.bin", &info), 0);
    ULONGLONG fromHost = kUnixEpoch + static_cast<ULONGLONG>(info.st_mtim.tv_sec) * 10000000ull +
                         static_cast<ULONGLONG>(info.st_mtim.tv_nsec) / 100;
    EXPECT_EQ(fromHost, ticks);

    WIN32_FIND_DATA found;
    HANDLE find = FindFirstFile("T.BIN", &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    FindClose(find);
    EXPECT_EQ(found.ftLastWriteTime.dwLowDateTime, written.dwLowDateTime);
    EXPECT_EQ(found.ftLastWriteTime.dwHighDateTime, written.dwHighDateTime);
  }
}

}  // namespace
