// Large profiles, generated here: names are listed once each, in first spelling, in file order.
#include <gtest/gtest.h>

#include <string>

#include "platform/profile.h"
#include "testsupport/temp_dir.h"

namespace {

std::vector<std::string> Split(const std::vector<char>& buffer, DWORD length) {
  std::vector<std::string> items;
  for (size_t at = 0; at < length;) {
    std::string item(buffer.data() + at);
    at += item.size() + 1;
    items.push_back(item);
  }
  return items;
}

TEST(ProfileScale, HundredThousandSectionsListOnceEach) {
  constexpr int kSections = 100000;
  testsupport::TempDir dir;
  std::string text;
  for (int s = 0; s < kSections; ++s) {
    // Every second header repeats the one before in other case.
    text += s % 2 ? "[SECTION" + std::to_string(s - 1) + "]\r\n" : "[Section" + std::to_string(s) + "]\r\n";
    text += "Key=" + std::to_string(s) + "\r\nkey=again\r\nOther=1\r\n";
  }
  auto path = dir.write("big.ini", text).string();
  std::vector<char> buffer(4 << 20);
  DWORD length = GetPrivateProfileSectionNames(buffer.data(), static_cast<DWORD>(buffer.size()), path.c_str());
  auto names = Split(buffer, length);
  ASSERT_EQ(names.size(), size_t{kSections / 2});
  EXPECT_EQ(names.front(), "Section0");
  EXPECT_EQ(names.back(), "Section" + std::to_string(kSections - 2));

  length = GetPrivateProfileString("section42", nullptr, "", buffer.data(), static_cast<DWORD>(buffer.size()),
                                   path.c_str());
  EXPECT_EQ(Split(buffer, length), (std::vector<std::string>{"Key", "Other"}));
  char value[32];
  GetPrivateProfileString("SECTION99998", "KEY", "", value, sizeof value, path.c_str());
  EXPECT_STREQ(value, "99998");
}

}  // namespace
