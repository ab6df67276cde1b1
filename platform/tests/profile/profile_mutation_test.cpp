// Damaged profile text: every read stays inside its buffer, and a write changes only what it
// names.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "testsupport/temp_dir.h"

namespace {

const char kSeedText[] =
    "; comment\r\n[Name]\r\nClassName=\"Lumora Studio\"\r\n[SavePath]\r\nPath = /x/y \r\nModel='m'\r\n"
    "[Settings]\r\nImage=3\r\nNoValue\r\n[Settings]\r\nModel=2\r\n";

std::string Mutate(std::string text, std::mt19937& random) {
  static const char kAlphabet[] = "[]=;\"' \t\r\nAaZz09\xEF\xBB\xBF\x01";
  int edits = 1 + static_cast<int>(random() % 6);
  for (int i = 0; i < edits; ++i) {
    size_t at = text.empty() ? 0 : random() % (text.size() + 1);
    char c = kAlphabet[random() % (sizeof kAlphabet - 1)];
    switch (random() % 4) {
      case 0: text.insert(at, 1, c); break;
      case 1: if (at < text.size()) text[at] = c; break;
      case 2: if (at < text.size()) text.erase(at, 1 + random() % 8); break;
      default: text.resize(at); break;
    }
  }
  return text;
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
