// The renderer's state reached in process: the shipped parameter file loaded as at load time
// and the kit started.
#pragma once

#include <gtest/gtest.h>

#include "imaging/image.h"
#include "inkline_params.h"
#include "parameter_file.h"
#include "renderer_lifecycle.h"

namespace inkline_internal {

class InklineInternal : public ::testing::Test {
 protected:
  void SetUp() override {
    imaging::Initialize();
    ResetInklineState();
    RegisterParameterHandles();
    ASSERT_TRUE(LoadParameterFile(LUMORA_SOURCE_DIR "/assets/renderer_params/Inkline_par.ini"));
    ASSERT_EQ(InitRenderer(32, 32, 32), 1);
  }
  void TearDown() override {
    CloseRenderer();
    ReleaseParameterHandles();
  }
};

}  // namespace inkline_internal
