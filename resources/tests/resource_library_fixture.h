// Tests of Q7LStudioRes load the library from the program folder, as the studio does.
#pragma once

#include <gtest/gtest.h>
#include <platform/win32.h>

#include <string>

#include "testsupport/temp_dir.h"

namespace restest {

class ResourceLibraryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    library_ = LoadLibrary((std::string(LUMORA_APP_DIR) + "/Q7LStudioRes.dll").c_str());
  }
  static void TearDownTestSuite() {
    if (library_) FreeLibrary(library_);
    library_ = nullptr;
  }
  void SetUp() override { ASSERT_NE(library_, nullptr) << "Q7LStudioRes.so is not in " << LUMORA_APP_DIR; }
  static HINSTANCE library() { return library_; }

 private:
  static inline HMODULE library_ = nullptr;
};

}  // namespace restest
