// A renderer plug-in loaded through the platform's LoadLibrary from a temporary current folder
// that holds the parameter file under test, and the debugger output of the process.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "imaging/image.h"
#include "platform/files.h"
#include "platform/modules.h"
#include "platform/system.h"
#include "testsupport/temp_dir.h"

namespace renderer_test {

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
  // Writes `ini` (unless null) as `iniName` into a fresh current folder and loads the plug-in.
  PluginHost(const char* modulePath, const char* iniName, const char* ini) : folder_(dir_.str()) {
    // The image library stays loaded with the test: unloading it with the plug-in would
    // drop what its thread runtime keeps for the process.
    imaging::Initialize();
    if (ini) dir_.write(iniName, ini);
    module_ = LoadLibrary(modulePath);
    error_ = module_ ? 0 : GetLastError();
  }
  ~PluginHost() {
    if (module_) FreeLibrary(module_);
  }
  PluginHost(const PluginHost&) = delete;
  PluginHost& operator=(const PluginHost&) = delete;

  HMODULE module() const { return module_; }
  DWORD error() const { return error_; }
  const testsupport::TempDir& dir() const { return dir_; }

  template <typename F>
  void Bind(F& slot, const char* name) {
    slot = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
    EXPECT_NE(reinterpret_cast<void*>(slot), nullptr) << name;
  }

 private:
  testsupport::TempDir dir_;
  ScopedCurrentFolder folder_;
  HMODULE module_ = nullptr;
  DWORD error_ = 0;
};

}  // namespace renderer_test
