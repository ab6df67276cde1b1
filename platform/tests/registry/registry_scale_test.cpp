// Large stores, generated here: look-ups stay right (and linear: the store is parsed once
// while it is unchanged, and keys and values are found through an index).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "registry_fixture.h"

namespace {

TEST_F(RegistryTest, LargeStoresAnswerEveryKeyAndValue) {
  constexpr int kKeys = 100000, kValues = 20000;
  std::filesystem::create_directories(temp_.path() / "lumora/registry");
  {
    std::ofstream out(StoreFile());
    out << "LUMORA REGISTRY 1\n";
    for (int k = 0; k < kKeys; ++k) out << "\n[Software\\Maker\\Key" << k << "]\n";
    out << "\n[Software\\Wide]\n";
    char digits[16];
    for (int v = 0; v < kValues; ++v) {
      std::snprintf(digits, sizeof digits, "%08x", v);
      out << "\"Value" << v << "\"=dword:" << digits << "\n";
    }
    out << "\"Empty\"=hex:\n";
  }
  for (int k : {0, 1, 4321, kKeys - 1}) {
    HKEY key;
    std::string path = "SOFTWARE\\MAKER\\key" + std::to_string(k);
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS) << path;
    RegCloseKey(key);
  }
  HKEY key;
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Maker\\Key100000", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Wide", 0, KEY_READ, &key), ERROR_SUCCESS);
  for (int v : {0, 777, kValues - 1}) {
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_EQ(Query(key, ("VALUE" + std::to_string(v)).c_str(), &type, &data), ERROR_SUCCESS) << v;
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(data, (std::vector<BYTE>{BYTE(v), BYTE(v >> 8), 0, 0}));
  }
  // An empty value read into a real buffer copies nothing and reports size 0.
  BYTE buffer[4] = {7, 7, 7, 7};
  DWORD size = sizeof buffer, type = 0;
  ASSERT_EQ(RegQueryValueEx(key, "Empty", nullptr, &type, buffer, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(buffer[0], 7);
  RegCloseKey(key);
}

// Names that differ only in case are one name: a store repeating one is damaged there.
TEST_F(RegistryTest, CaseFoldedDuplicatesMarkDamage) {
  std::filesystem::create_directories(temp_.path() / "lumora/registry");
  std::ofstream(StoreFile()) << "LUMORA REGISTRY 1\n[A]\n\"x\"=dword:00000001\n\"X\"=dword:00000002\n[B]\n";
  HKEY key;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "a", 0, KEY_READ, &key), ERROR_SUCCESS);
  std::vector<BYTE> data;
  DWORD type;
  ASSERT_EQ(Query(key, "X", &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(data[0], 1);
  RegCloseKey(key);
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "B", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  std::ofstream(StoreFile()) << "LUMORA REGISTRY 1\n[A]\n[C]\n[a]\n[B]\n";
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "C", 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "B", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

}  // namespace
