// The update query against a test registry, with a recording opener instead of a browser.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "testsupport/recording_opener.h"
#include "testsupport/temp_dir.h"
#include "update/tu_update.h"

namespace {

class UpdateQueryTest : public ::testing::Test {
 protected:
  static void SetValue(const char* keyPath, const char* name, const char* value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                             &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                            static_cast<DWORD>(std::strlen(value) + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  static void SetProduct(const char* key, const char* build, const char* language, const char* type) {
    SetValue(key, "Product Build", build);
    SetValue(key, "Language", language);
    SetValue(key, "Package Type", type);
  }

  // The addresses the opener was given, one per call; the opener runs detached.
  std::vector<std::string> Opened(size_t calls) {
    std::vector<std::string> addresses;
    for (const auto& call : opener_.Calls(calls)) addresses.push_back(call.size() == 1 ? call[0] : "?");
    return addresses;
  }
  using Addresses = std::vector<std::string>;

  testsupport::TempDir dir_;
  testsupport::ScopedEnv config_{"XDG_CONFIG_HOME", (dir_ / "config").string()};
  testsupport::RecordingOpener opener_{dir_};
  char address_[64] = "https://update.example/check";
  UpdateEntry entry_{"Q7LS", "", "Software\\Maker\\Studio\\2.0", "Software\\Maker\\shared\\Studio\\PackageID"};
};

TEST_F(UpdateQueryTest, BuildsTheQueryFromTheRegistry) {
  SetProduct(entry_.pszProductKey, "1502", "ENU", "1");
  SetValue(entry_.pszSharedKey, "Package ID", "7");
  EXPECT_EQ(KvTuCheckUpdate(address_, 1, &entry_), 1);
  EXPECT_EQ(Opened(1), (Addresses{"https://update.example/check?PB[Q7LS]=1502&LNG[Q7LS]=ENU&PT[Q7LS]=1&PID[Q7LS]=7"}));
}

TEST_F(UpdateQueryTest, JoinsEntriesAndFallsBackToTheProductPackageId) {
  SetProduct(entry_.pszProductKey, "1502", "ENU", "1");
  SetValue(entry_.pszSharedKey, "Package ID", "7");
  UpdateEntry entries[2] = {entry_, {"Q7LS", "X", "Software\\Maker\\Other", "Software\\Maker\\shared\\Other"}};
  SetProduct(entries[1].pszProductKey, "9", "DEU", "2");
  SetValue(entries[1].pszProductKey, "Package ID", "44");
  char address[] = "https://update.example/check?";
  EXPECT_EQ(KvTuCheckUpdate(address, 2, entries), 1);
  EXPECT_EQ(Opened(1), (Addresses{"https://update.example/check?PB[Q7LS]=1502&LNG[Q7LS]=ENU&PT[Q7LS]=1&PID[Q7LS]=7"
                                  "&PB[Q7LSX]=9&LNG[Q7LSX]=DEU&PT[Q7LSX]=2&PID[Q7LSX]=44"}));
}

TEST_F(UpdateQueryTest, ValuesThatAreNotUrlSafeArePercentEncoded) {
  SetProduct(entry_.pszProductKey, "15.02-a_b~", "EN US&PB=0", "1#2");
  SetValue(entry_.pszSharedKey, "Package ID", "\xe9/?");
  EXPECT_EQ(KvTuCheckUpdate(address_, 1, &entry_), 1);
  EXPECT_EQ(Opened(1), (Addresses{"https://update.example/check?PB[Q7LS]=15.02-a_b~&LNG[Q7LS]=EN%20US%26PB%3D0"
                                  "&PT[Q7LS]=1%232&PID[Q7LS]=%E9%2F%3F"}));
}

TEST_F(UpdateQueryTest, MissingValuesAreEmptyAndNoKeyIsCreated) {
  EXPECT_EQ(KvTuCheckUpdate(address_, 1, &entry_), 1);
  EXPECT_EQ(Opened(1), (Addresses{"https://update.example/check?PB[Q7LS]=&LNG[Q7LS]=&PT[Q7LS]=&PID[Q7LS]="}));
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, entry_.pszProductKey, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, entry_.pszSharedKey, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(UpdateQueryTest, NoEntriesOpenTheAddressAlone) {
  EXPECT_EQ(KvTuCheckUpdate(address_, 0, &entry_), 1);
  EXPECT_EQ(Opened(1), (Addresses{"https://update.example/check?"}));
}

TEST_F(UpdateQueryTest, MissingArgumentsOpenNothing) {
  EXPECT_EQ(KvTuCheckUpdate(nullptr, 1, &entry_), 34);
  EXPECT_EQ(KvTuCheckUpdate(nullptr, 1, nullptr), 34);
  EXPECT_EQ(KvTuCheckUpdate(address_, 1, nullptr), 18);
  // Nothing refused reached the opener: the address opened last is all it has seen.
  EXPECT_EQ(KvTuCheckUpdate(address_, 0, &entry_), 1);
  EXPECT_EQ(Opened(1), (Addresses{"https://update.example/check?"}));
}

TEST(UpdateResults, SucceedTestsBitZero) {
  const std::pair<int, int> cases[] = {{1, 1}, {18, 0}, {34, 0}, {0, 0}, {3, 1}};
  for (auto [code, expected] : cases) EXPECT_EQ(KvSUCCEED(code), expected) << code;
}

TEST(HexConversions, TextToValue) {
  struct Case {
    const char* text;
    int result;
    uint32_t value;
  };
  const Case cases[] = {
      {"0000001a", 1, 0x1A},        {"DEADBEEF", 1, 0xDEADBEEF}, {"deadBeef", 1, 0xDEADBEEF},
      {"ffffffff", 1, 0xFFFFFFFF},  {"1234567", 0, 0x55555555},  {"123456789", 0, 0x55555555},
      {"", 0, 0x55555555},          {"1234567g", 0, 0x12345670}, {"g1234567", 0, 0},
      {"12 45678", 0, 0x12000000},
  };
  for (const Case& c : cases) {
    int value = 0x55555555;
    EXPECT_EQ(KvConvertHexStringToDecInt(c.text, &value), c.result) << c.text;
    EXPECT_EQ(static_cast<uint32_t>(value), c.value) << c.text;
  }
}

TEST(HexConversions, ValueToText) {
  const std::pair<unsigned, const char*> cases[] = {
      {0x1A, "0000001a"}, {0, "00000000"}, {0xDEADBEEF, "deadbeef"}, {0x80000001, "80000001"}};
  for (auto [value, text] : cases) {
    char buffer[12];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(KvConvertDecIntToHexString(value, buffer), 1);
    EXPECT_STREQ(buffer, text);
    EXPECT_EQ(buffer[9], 'x');
  }
  EXPECT_EQ(KvConvertDecIntToHexString(1, nullptr), 0);
}

}  // namespace
