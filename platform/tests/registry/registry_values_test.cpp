#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "registry_fixture.h"

namespace {

namespace fs = std::filesystem;

std::vector<BYTE> Bytes(const char* text, size_t size) { return std::vector<BYTE>(text, text + size); }
// A text with its terminating zero.
template <size_t N>
std::vector<BYTE> Sz(const char (&text)[N]) {
  return Bytes(text, N);
}

const char kProductKey[] = "Software\\Maker\\Lumora Studio\\1.0";

TEST_F(RegistryTest, ValuesRoundTripThroughTheStore) {
  struct {
    const char* name;
    DWORD type;
    std::vector<BYTE> data;
  } cases[] = {
      {"SHOWTIPS", REG_SZ, Sz("1")},
      {"Product Build", REG_SZ, Sz("2.0 \"beta\" \\ build")},
      {"NoTerminator", REG_SZ, Bytes("abc", 3)},
      {"Embedded", REG_SZ, Bytes("a\0b", 4)},
      {"Count", REG_DWORD, {0x2a, 0, 0, 0x80}},
      {"ShortDword", REG_DWORD, {1, 2}},
      {"Blob", REG_BINARY, {0, 1, 0xff, '\n', '"'}},
      {"EmptyBlob", REG_BINARY, {}},
      {"Path", REG_EXPAND_SZ, Sz("%HOME%\\x")},
      {"Multi", REG_MULTI_SZ, Bytes("a\0b\0", 5)},
      {"odd \"name\" \\ with\ttab", REG_SZ, Sz("v")},
      {"", REG_SZ, Sz("default")},
  };
  HKEY key;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, kProductKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                           nullptr, &key, nullptr),
            ERROR_SUCCESS);
  for (const auto& c : cases) {
    ASSERT_EQ(RegSetValueEx(key, c.name, 0, c.type, c.data.data(), static_cast<DWORD>(c.data.size())), ERROR_SUCCESS)
        << c.name;
  }
  RegCloseKey(key);

  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\maker\\LUMORA STUDIO\\1.0", 0, KEY_READ, &key), ERROR_SUCCESS);
  for (const auto& c : cases) {
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_EQ(Query(key, c.name, &type, &data), ERROR_SUCCESS) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
    EXPECT_EQ(data, c.data) << c.name;
  }
  RegCloseKey(key);

  std::ifstream in(StoreFile());
  std::string text(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(text.find("[Software\\Maker\\Lumora Studio\\1.0]\n"), std::string::npos);
  EXPECT_NE(text.find("\"SHOWTIPS\"=sz:\"1\"\n"), std::string::npos);
  EXPECT_NE(text.find("\"Count\"=dword:8000002a\n"), std::string::npos);
  EXPECT_NE(text.find("@=sz:\"default\"\n"), std::string::npos);
}

TEST_F(RegistryTest, OpeningNeverCreates) {
  HKEY key = reinterpret_cast<HKEY>(1);
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kProductKey, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);
  EXPECT_FALSE(fs::exists(StoreFile()));

  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kProductKey, 0, nullptr, 0, KEY_READ | KEY_SET_VALUE, nullptr, &key,
                           &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  RegCloseKey(key);
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "software\\MAKER\\lumora studio\\1.0\\", 0, nullptr, 0, KEY_READ,
                           nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  RegCloseKey(key);
  EXPECT_FALSE(fs::exists(StoreFile()));  // HKEY_CURRENT_USER has a store of its own

  // Every key along the path exists; a key opened from another works as a base.
  HKEY maker, product;
  ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software\\Maker", &maker), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyEx(maker, "Lumora Studio\\1.0", 0, KEY_READ, &product), ERROR_SUCCESS);
  RegCloseKey(product);
  EXPECT_EQ(RegOpenKeyEx(maker, "Other", 0, KEY_READ, &product), ERROR_FILE_NOT_FOUND);
  RegCloseKey(maker);

  struct {
    const char* path;
    LONG status;
  } bad[] = {{"\\Software", ERROR_BAD_PATHNAME}, {"Software\\\\Maker", ERROR_BAD_PATHNAME}};
  for (const auto& b : bad) EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, b.path, 0, KEY_READ, &key), b.status) << b.path;
  EXPECT_EQ(RegOpenKeyEx(reinterpret_cast<HKEY>(0x1234), "x", 0, KEY_READ, &key), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(0x1234)), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, QuerySizesAndErrors) {
  HKEY key;
  ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, kProductKey, &key), ERROR_SUCCESS);
  const char build[] = "1234";
  ASSERT_EQ(RegSetValueEx(key, "Product Build", 0, REG_SZ, reinterpret_cast<const BYTE*>(build), sizeof build),
            ERROR_SUCCESS);

  DWORD type = 0, size = 0;
  EXPECT_EQ(RegQueryValueEx(key, "product build", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(type, REG_SZ);
  char small[3] = {'#', '#', '#'};
  size = sizeof small;
  EXPECT_EQ(RegQueryValueEx(key, "Product Build", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, 5u);  // the size needed
  EXPECT_EQ(RegQueryValueEx(key, "Product Build", nullptr, nullptr, reinterpret_cast<BYTE*>(small), nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegQueryValueEx(key, "Check Update", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);

  EXPECT_EQ(RegDeleteValue(key, "PRODUCT BUILD"), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueEx(key, "Product Build", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteValue(key, "Product Build"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);

  // Access rights of the handle are kept.
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kProductKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueEx(key, "x", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValue(key, "x"), ERROR_ACCESS_DENIED);
  RegCloseKey(key);
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kProductKey, 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueEx(key, "x", nullptr, nullptr, nullptr, &size), ERROR_ACCESS_DENIED);
  RegCloseKey(key);
}

TEST_F(RegistryTest, ShortQueryFormReadsDefaultValues) {
  HKEY key;
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Classes\\.vpj", &key), ERROR_SUCCESS);
  char text[32];
  LONG size = sizeof text;
  EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, "Software\\Classes\\.vpj", text, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 1);  // no default value: an empty string
  EXPECT_STREQ(text, "");
  ASSERT_EQ(RegSetValueEx(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("Project"), 8), ERROR_SUCCESS);
  size = sizeof text;
  EXPECT_EQ(RegQueryValue(key, nullptr, text, &size), ERROR_SUCCESS);
  EXPECT_STREQ(text, "Project");
  EXPECT_EQ(size, 8);
  size = 4;
  EXPECT_EQ(RegQueryValue(key, "", text, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 8);
  EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, "Software\\None", text, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

}  // namespace

namespace {

TEST(RegistryLocation, FallsBackToTheHomeConfigFolder) {
  testsupport::TempDir home;
  testsupport::ScopedEnv noConfig("XDG_CONFIG_HOME", "relative/ignored");
  testsupport::ScopedEnv homeFolder("HOME", home.str());
  HKEY key;
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Maker", &key), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_TRUE(std::filesystem::exists(home.path() / ".config/lumora/registry/HKEY_CURRENT_USER.reg"));
  EXPECT_FALSE(std::filesystem::exists("relative"));
}

}  // namespace
