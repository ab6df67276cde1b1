// Damaged profile text: every read stays inside its buffer, and a write changes only what it
// names.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "testsupport/temp_dir.h"
#include "testsupport/text_mutation.h"

namespace {

const char kSeedText[] =
    "; comment\r\n[Name]\r\nClassName=\"Lumora Studio\"\r\n[SavePath]\r\nPath = /x/y \r\nModel='m'\r\n"
    "[Settings]\r\nImage=3\r\nNoValue\r\n[Settings]\r\nModel=2\r\n";

std::string Mutate(std::string text, std::mt19937& random) {
  static const char kAlphabet[] = "[]=;\"' \t\r\nAaZz09\xEF\xBB\xBF\x01";
  return testsupport::MutateText(std::move(text), random, std::string_view(kAlphabet, sizeof kAlphabet - 1), 6, 8);
}

std::vector<std::string> ReadList(const char* section, const std::string& file) {
  std::vector<char> buffer(4096);
  DWORD length = GetPrivateProfileString(section, nullptr, "", buffer.data(), static_cast<DWORD>(buffer.size()),
                                         file.c_str());
  EXPECT_LT(length, buffer.size() - 1);
  std::vector<std::string> items;
  for (const char* at = buffer.data(); *at; at += strlen(at) + 1) items.emplace_back(at);
  return items;
}

// Every value the file offers, by section and key as listed.
std::map<std::pair<std::string, std::string>, std::string> Snapshot(const std::string& file) {
  std::map<std::pair<std::string, std::string>, std::string> values;
  for (const std::string& section : ReadList(nullptr, file)) {
    for (const std::string& key : ReadList(section.c_str(), file)) {
      char buffer[512];
      GetPrivateProfileString(section.c_str(), key.c_str(), "<absent>", buffer, sizeof buffer, file.c_str());
      values[{section, key}] = buffer;
    }
  }
  return values;
}

void CheckSmallBuffers(const std::string& file) {
  for (DWORD size : {1u, 2u, 3u, 7u}) {
    std::vector<char> buffer(size + 1, '#');
    DWORD length = GetPrivateProfileString(nullptr, nullptr, "", buffer.data(), size, file.c_str());
    EXPECT_LE(length + (size >= 2 ? 1 : 0), size);
    EXPECT_EQ(buffer[size], '#');
    length = GetPrivateProfileString("Settings", "Image", "dflt", buffer.data(), size, file.c_str());
    EXPECT_LT(length, size);
    EXPECT_EQ(buffer[length], '\0');
    EXPECT_EQ(buffer[size], '#');
  }
}

TEST(ProfileMutation, DamagedTextIsReadSafelyAndWritesKeepTheRest) {
  testsupport::TempDir temp;
  const std::string file = (temp / "fuzz.ini").string();
  std::mt19937 random(20240611);
  for (int round = 0; round < 600; ++round) {
    std::string text = Mutate(kSeedText, random);
    temp.write("fuzz.ini", text);
    SCOPED_TRACE(testing::Message() << "round " << round << " text: " << testing::PrintToString(text));
    CheckSmallBuffers(file);
    GetPrivateProfileInt("Settings", "Image", 1, file.c_str());

    auto before = Snapshot(file);
    ASSERT_TRUE(WritePrivateProfileString("Fuzz", "Key", "value", file.c_str()));
    auto after = Snapshot(file);
    char buffer[32];
    GetPrivateProfileString("Fuzz", "Key", "", buffer, sizeof buffer, file.c_str());
    EXPECT_STREQ(buffer, "value");
    after.erase({"Fuzz", "Key"});
    before.erase({"Fuzz", "Key"});
    EXPECT_EQ(after, before);
  }
}

}  // namespace
