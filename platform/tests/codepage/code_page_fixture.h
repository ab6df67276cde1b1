#pragma once

#include <gtest/gtest.h>

#include "platform/codepage.h"

// Restores the process-wide code page after each test.
class CodePageTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = GetACP(); }
  void TearDown() override { PlatformSetActiveCodePage(saved_); }
  void Use(UINT codePage) { ASSERT_TRUE(PlatformSetActiveCodePage(codePage)) << codePage; }

 private:
  UINT saved_ = 1252;
};
