// Loads inkline.pxr through the platform's LoadLibrary, from a temporary current folder that
// holds the parameter file under test, and binds the ten renderer functions.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "imaging/image.h"
#include "platform/files.h"
#include "platform/modules.h"
#include "platform/system.h"
#include "renderer_common/param_value.h"
#include "renderer_common/px_records.h"
#include "test_scenes/renderer_plugin.h"
#include "renderer_testsupport/plugin_host.h"
#include "testsupport/temp_dir.h"

namespace inkline_test {

using Inkline = testscenes::RendererFunctions;

inline std::string ShippedParameterFile() {
  std::ifstream in(std::string(LUMORA_SOURCE_DIR) + "/assets/renderer_params/Inkline_par.ini", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

using renderer_test::DebugCapture;
using renderer_test::ScopedCurrentFolder;

class PluginHost : public renderer_test::PluginHost {
 public:
  explicit PluginHost(const char* ini) : renderer_test::PluginHost(INKLINE_MODULE_PATH, "Inkline_par.ini", ini) {}
  using renderer_test::PluginHost::Bind;

  Inkline Bind() {
    Inkline ri;
    std::string missing;
    EXPECT_TRUE(testscenes::BindRenderer(module(), ri, &missing)) << missing;
    return ri;
  }
};

inline int Bits(float value) { return BitsFromFloat(value); }

}  // namespace inkline_test
