// Damaged or unreadable stores: read as far as valid, reported once, never lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "registry_fixture.h"
#include "testsupport/text_mutation.h"

namespace {

namespace fs = std::filesystem;

const char kValid[] =
    "LUMORA REGISTRY 1\n"
    "\n"
    "[Software\\Maker\\Product]\n"
    "\"SHOWTIPS\"=sz:\"1\"\n"
    "\"Count\"=dword:0000002a\n"
    "[Software\\Maker\\Other%5d]\n"
    "\"Blob\"=hex:01,02\n"
    "@=sz:\"d\"\n";

class RegistryDamage : public RegistryTest {
 protected:
  void WriteStore(const std::string& text) {
    fs::create_directories(fs::path(StoreFile()).parent_path());
    std::ofstream(StoreFile(), std::ios::binary) << text;
  }
  std::string ReadText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // "status:bytes" of a value, for comparing whole states.
  std::string Describe(const char* keyPath, const char* name) {
    HKEY key;
    LONG status = RegOpenKeyEx(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, &key);
    if (status != ERROR_SUCCESS) return "key:" + std::to_string(status);
    DWORD type = 0;
    std::vector<BYTE> data;
    status = Query(key, name, &type, &data);
    RegCloseKey(key);
    return std::to_string(status) + ":" + std::to_string(type) + ":" + std::string(data.begin(), data.end());
  }
  std::vector<std::string> State() {
    return {Describe("Software\\Maker\\Product", "SHOWTIPS"), Describe("Software\\Maker\\Product", "Count"),
            Describe("Software\\Maker\\Other]", "Blob"), Describe("Software\\Maker\\Other]", "")};
  }
};

TEST_F(RegistryDamage, ReadsAsFarAsTheTextIsValid) {
  const std::string ok = "0:1:1" + std::string(1, '\0');
  const std::string count = std::string("0:4:*") + std::string(3, '\0');
  const std::string blob = "0:3:\x01\x02";
  const std::string defaultValue = "0:1:d" + std::string(1, '\0');
  struct {
    const char* name;
    std::string text;
    std::vector<std::string> state;
  } cases[] = {
      {"valid", kValid, {ok, count, blob, defaultValue}},
      {"CRLF", "LUMORA REGISTRY 1\r\n[Software\\Maker\\Product]\r\n\"SHOWTIPS\"=sz:\"1\"\r\n",
       {ok, "2:0:", "key:2", "key:2"}},
      {"empty file", "", {"key:2", "key:2", "key:2", "key:2"}},
      {"wrong header", "REGEDIT4\n[Software\\Maker\\Product]\n", {"key:2", "key:2", "key:2", "key:2"}},
      {"bad value line", std::string(kValid).replace(std::string(kValid).find("\"Count\""), 7, "Count"),
       {ok, "2:0:", "key:2", "key:2"}},
      {"cut in the middle", std::string(kValid).substr(0, std::string(kValid).find("\"Count\"") + 5), {ok, "2:0:", "key:2", "key:2"}},
      {"bad escape", "LUMORA REGISTRY 1\n[A]\n\"x\"=sz:\"\\q\"\n[Software\\Maker\\Product]\n\"SHOWTIPS\"=sz:\"1\"\n",
       {"key:2", "key:2", "key:2", "key:2"}},
      {"binary noise", std::string("LUMORA REGISTRY 1\n\0\xff\x01[", 23), {"key:2", "key:2", "key:2", "key:2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteStore(c.text);
    EXPECT_EQ(State(), c.state);
  }
}

TEST_F(RegistryDamage, DamageIsReportedOnceAndKeptAsideOnWrite) {
  const std::string damaged = std::string(kValid) + "garbage line\n[Later]\n";
  WriteStore(damaged);
  testing::internal::CaptureStderr();
  State();
  State();
  std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("line 9"), std::string::npos) << report;
  EXPECT_EQ(report.find("damaged"), report.rfind("damaged")) << "reported more than once: " << report;

  HKEY key;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Maker\\Product", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  testing::internal::CaptureStderr();
  ASSERT_EQ(RegSetValueEx(key, "New", 0, REG_SZ, reinterpret_cast<const BYTE*>("n"), 2), ERROR_SUCCESS);
  testing::internal::GetCapturedStderr();
  RegCloseKey(key);
  EXPECT_EQ(ReadText(StoreFile() + ".damaged"), damaged);
  EXPECT_EQ(Describe("Software\\Maker\\Product", "New"), "0:1:n" + std::string(1, '\0'));
  EXPECT_EQ(Describe("Software\\Maker\\Other]", "Blob"), "0:3:\x01\x02");
}

TEST_F(RegistryDamage, UnreadableStoreReadsEmptyAndIsNotReplaced) {
  fs::create_directories(StoreFile());  // a folder where the file should be
  EXPECT_EQ(Describe("Software\\Maker\\Product", "SHOWTIPS"), "key:2");
  HKEY key;
  EXPECT_NE(RegCreateKey(HKEY_LOCAL_MACHINE, "Software\\Maker\\Product", &key), ERROR_SUCCESS);
  EXPECT_TRUE(fs::is_directory(StoreFile()));
}

std::string Mutate(std::string text, std::mt19937& random) {
  static const char kAlphabet[] = "[]\"\\=@:,%x0aF\n\r\0\xff";
  return testsupport::MutateText(std::move(text), random, std::string_view(kAlphabet, sizeof kAlphabet - 1), 5, 6);
}

TEST_F(RegistryDamage, MutatedStoresNeverLoseWhatWasReadable) {
  std::mt19937 random(7031);
  for (int round = 0; round < 250; ++round) {
    std::string text = Mutate(kValid, random);
    SCOPED_TRACE(testing::Message() << "round " << round << ": " << testing::PrintToString(text));
    fs::remove(StoreFile() + ".damaged");
    WriteStore(text);
    testing::internal::CaptureStderr();
    auto before = State();
    HKEY key;
    LONG created = RegCreateKey(HKEY_LOCAL_MACHINE, "Fuzz\\Key", &key);
    ASSERT_EQ(created, ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueEx(key, "v", 0, REG_DWORD, reinterpret_cast<const BYTE*>("\1\0\0\0"), 4), ERROR_SUCCESS);
    RegCloseKey(key);
    auto after = State();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(after, before);
    if (fs::exists(StoreFile() + ".damaged")) {
      EXPECT_EQ(ReadText(StoreFile() + ".damaged"), text);
    }
  }
}

}  // namespace

