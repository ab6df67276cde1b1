// Points the registry store at a temporary folder for the life of a test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry.h"
#include "testsupport/temp_dir.h"

class RegistryTest : public ::testing::Test {
 protected:
  std::string StoreFile(const char* root = "HKEY_LOCAL_MACHINE") const {
    return (temp_.path() / "lumora/registry" / (std::string(root) + ".reg")).string();
  }

  // Reads a value whole; the status when it cannot.
  static LONG Query(HKEY key, const char* name, DWORD* type, std::vector<BYTE>* data) {
    DWORD size = 0;
    LONG status = RegQueryValueEx(key, name, nullptr, type, nullptr, &size);
    if (status != ERROR_SUCCESS) return status;
    data->assign(size, 0xCC);
    return RegQueryValueEx(key, name, nullptr, type, data->data(), &size);
  }

  testsupport::TempDir temp_;
  testsupport::ScopedEnv config_{"XDG_CONFIG_HOME", temp_.str()};
};
