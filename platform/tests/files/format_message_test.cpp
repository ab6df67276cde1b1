#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/system.h"

namespace {

std::string SystemText(DWORD code, DWORD extraFlags = 0) {
  char buffer[512];
  DWORD length = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | extraFlags, nullptr, code,
                               MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buffer, sizeof buffer, nullptr);
  return length ? std::string(buffer, length) : std::string("<none>");
}

TEST(FormatMessage, SystemTexts) {
  struct {
    DWORD code;
    const char* text;
  } cases[] = {
      {ERROR_SUCCESS, "The operation completed successfully.\r\n"},
      {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified.\r\n"},
      {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified.\r\n"},
      {ERROR_ACCESS_DENIED, "Access is denied.\r\n"},
      {ERROR_SHARING_VIOLATION, "The process cannot access the file because it is being used by another process.\r\n"},
      {ERROR_DISK_FULL, "There is not enough space on the disk.\r\n"},
      {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists.\r\n"},
      {ERROR_MORE_DATA, "More data is available.\r\n"},
      {ERROR_RESOURCE_NAME_NOT_FOUND, "The specified resource name cannot be found in the image file.\r\n"},
      {987654, "<none>"},
  };
  for (const auto& c : cases) EXPECT_EQ(SystemText(c.code), c.text) << c.code;
  EXPECT_EQ(SystemText(ERROR_ACCESS_DENIED, FORMAT_MESSAGE_MAX_WIDTH_MASK), "Access is denied. ");
  EXPECT_EQ(SystemText(987654), "<none>");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MR_MID_NOT_FOUND));
}

TEST(FormatMessage, AllocatedAndShortBuffers) {
  char* text = nullptr;
  DWORD length = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr,
                               ERROR_FILE_NOT_FOUND, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text, length), "The system cannot find the file specified.\r\n");
  EXPECT_EQ(LocalFree(text), nullptr);

  char small[8];
  EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_FILE_NOT_FOUND, 0, small, sizeof small, nullptr),
            0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

std::string FromString(const char* format, DWORD flags, const DWORD_PTR* arguments) {
  char buffer[256];
  DWORD length = FormatMessage(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY | flags, format, 0, 0,
                               buffer, sizeof buffer, reinterpret_cast<va_list*>(const_cast<DWORD_PTR*>(arguments)));
  return std::string(buffer, length);
}

TEST(FormatMessage, Inserts) {
  const DWORD_PTR arguments[] = {reinterpret_cast<DWORD_PTR>("face.bmp"), 42, 255};
  struct {
    const char* format;
    DWORD flags;
    const char* expected;
  } cases[] = {
      {"Bad format for '%1'", 0, "Bad format for 'face.bmp'"},
      {"%2!d! of %3!04X!: %1", 0, "42 of 00FF: face.bmp"},
      {"100%% done%0 not shown", 0, "100% done"},
      {"line%nnext%ttab", 0, "line\r\nnext\ttab"},
      {"keep %1 and %n", FORMAT_MESSAGE_IGNORE_INSERTS, "keep %1 and %n"},
      {"%2!-5d!|%2!+.3i!|%1!.4s!|%3!#o!", 0, "42   |+042|face|0377"},
      {"%2!lu! %2!hx! %2!I64d! %2!llX!", 0, "42 2a 42 2A"},
      // Formats printf must not see are written as they stand: %n, a second conversion, '*',
      // a stray '%', wide texts, sizes on texts, unknown conversions.
      {"[%2!n!]", 0, "[%2!n!]"},
      {"[%1!s%n!]", 0, "[%1!s%n!]"},
      {"[%2!d%d!]", 0, "[%2!d%d!]"},
      {"[%2!*d!]", 0, "[%2!*d!]"},
      {"[%2!%!]", 0, "[%2!%!]"},
      {"[%1!ls!]", 0, "[%1!ls!]"},
      {"[%1!hs!]", 0, "[%1!hs!]"},
      {"[%2!f!]", 0, "[%2!f!]"},
      {"[%2!5!]", 0, "[%2!5!]"},
  };
  for (const auto& c : cases) EXPECT_EQ(FromString(c.format, c.flags, arguments), c.expected) << c.format;
}

std::string FromVarargs(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  char buffer[256];
  DWORD length = FormatMessage(FORMAT_MESSAGE_FROM_STRING, format, 0, 0, buffer, sizeof buffer, &arguments);
  va_end(arguments);
  return std::string(buffer, length);
}

TEST(FormatMessage, InsertsFromAVariableArgumentList) {
  EXPECT_EQ(FromVarargs("%1 (%2!u!)", "gallery.cfg", 7u), "gallery.cfg (7)");
}

}  // namespace
