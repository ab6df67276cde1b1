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
#include "testsupport/temp_dir.h"

namespace inkline_test {

using Inkline = testscenes::RendererFunctions;

inline std::string ShippedParameterFile() {
  std::ifstream in(std::string(LUMORA_SOURCE_DIR) + "/assets/renderer_params/Inkline_par.ini", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Collects the debugger output of the process.
class DebugCapture {
 public:
  DebugCapture() { PlatformSetDebugOutputHook(&DebugCapture::Collect, this); }
  ~DebugCapture() { PlatformSetDebugOutputHook(nullptr, nullptr); }
  const std::string& text() const { return text_; }
  bool has(const std::string& piece) const { return text_.find(piece) != std::string::npos; }
  void clear() { text_.clear(); }

 private:
  static void Collect(const char* piece, void* self) { static_cast<DebugCapture*>(self)->text_ += piece; }
  std::string text_;
};

// The current folder for the object's lifetime.
class ScopedCurrentFolder {
 public:
  explicit ScopedCurrentFolder(const std::string& folder) {
    char previous[MAX_PATH] = {};
    GetCurrentDirectory(sizeof previous, previous);
    previous_ = previous;
    SetCurrentDirectory(folder.c_str());
  }
  ~ScopedCurrentFolder() { SetCurrentDirectory(previous_.c_str()); }

 private:
  std::string previous_;
};

class PluginHost {
 public:
  // Writes `ini` (unless null) into a fresh current folder and loads the plug-in.
  explicit PluginHost(const char* ini) : folder_(dir_.str()) {
    // The image library stays loaded with the test: unloading it with the plug-in would
    // drop what its thread runtime keeps for the process.
    imaging::Initialize();
    if (ini) dir_.write("Inkline_par.ini", ini);
    module_ = LoadLibrary(INKLINE_MODULE_PATH);
    error_ = module_ ? 0 : GetLastError();
  }
  ~PluginHost() {
    if (module_) FreeLibrary(module_);
  }

  HMODULE module() const { return module_; }
  DWORD error() const { return error_; }
  const testsupport::TempDir& dir() const { return dir_; }

  Inkline Bind() {
    Inkline ri;
    std::string missing;
    EXPECT_TRUE(testscenes::BindRenderer(module_, ri, &missing)) << missing;
    return ri;
  }

 private:
  testsupport::TempDir dir_;
  ScopedCurrentFolder folder_;
  HMODULE module_ = nullptr;
  DWORD error_ = 0;
};

inline int Bits(float value) { return BitsFromFloat(value); }

}  // namespace inkline_test
