#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "modules/command_line.h"
#include "platform/modules.h"
#include "platform/system.h"
#include "testsupport/temp_dir.h"

namespace {

// Collects what modules report through the debug output during one test.
class Modules : public ::testing::Test {
 protected:
  void SetUp() override { PlatformSetDebugOutputHook(Record, &log_); }
  void TearDown() override { PlatformSetDebugOutputHook(nullptr, nullptr); }
  std::vector<std::string> TakeLog() { return std::exchange(log_, {}); }

  static std::string ProgramFolder() {
    char path[PATH_MAX];
    DWORD length = GetModuleFileName(nullptr, path, sizeof(path));
    return std::string(path, length).substr(0, std::string(path, length).rfind('/'));
  }
  static bool Resident(const std::string& fileName) {
    void* native = dlopen((ProgramFolder() + "/" + fileName).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (native) dlclose(native);
    return native != nullptr;
  }
  template <typename T>
  static T Proc(HMODULE module, const char* name) {
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  }

 private:
  static void Record(const char* text, void* log) { static_cast<std::vector<std::string>*>(log)->push_back(text); }
  std::vector<std::string> log_;
};

const char kAttach[] = "lumora_attach_module";
const char kAttachFile[] = "lumora_attach_module.so";

TEST_F(Modules, AttachNotifiesAndExportsResolve) {
  HMODULE module = LoadLibrary(kAttach);
  ASSERT_NE(module, nullptr) << GetLastError();
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"attach"});
  EXPECT_EQ(Proc<HINSTANCE (*)()>(module, "AttachedInstance")(), module);
  EXPECT_EQ(Proc<HMODULE (*)()>(module, "OwnHandle")(), module) << "a module finds its own handle";
  EXPECT_EQ(Proc<int (*)()>(module, "TestModuleAnswer")(), 42);

  struct Missing {
    const char* name;
    DWORD error;
  };
  // GetTickCount is only reachable through the module's dependency on the platform.
  const Missing missing[] = {{"NoSuchExport", ERROR_PROC_NOT_FOUND}, {"GetTickCount", ERROR_PROC_NOT_FOUND},
                             {MAKEINTRESOURCE(1), ERROR_PROC_NOT_FOUND}};
  for (const Missing& m : missing) {
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(module, m.name), nullptr);
    EXPECT_EQ(GetLastError(), m.error);
  }
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"detach"});
}

TEST_F(Modules, ReferenceCountingUnloadsWithTheLastFree) {
  HMODULE first = LoadLibrary(kAttach);
  HMODULE second = LoadLibrary("lumora_attach_module.dll");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(second, first);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"attach"}) << "attached once";
  EXPECT_EQ(GetModuleHandle(kAttach), first);
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_TRUE(Resident(kAttachFile));
  EXPECT_EQ(Proc<int (*)()>(first, "TestModuleAnswer")(), 42);
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"detach"});
  EXPECT_FALSE(Resident(kAttachFile));
  EXPECT_EQ(GetProcAddress(first, "TestModuleAnswer"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(FreeLibrary(first));
  EXPECT_EQ(GetModuleHandle(kAttach), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
}

TEST_F(Modules, RefusedAttachUnloadsTheModule) {
  SetLastError(0);
  EXPECT_EQ(LoadLibrary("lumora_guarded_module"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_DLL_INIT_FAILED));
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"guarded attach"});
  EXPECT_FALSE(Resident("lumora_guarded_module.so"));

  testsupport::ScopedEnv open("LUMORA_TEST_GUARD_OPEN", "1");
  HMODULE module = LoadLibrary("lumora_guarded_module");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(Proc<int (*)()>(module, "GuardedAnswer")(), 7);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_FALSE(Resident("lumora_guarded_module.so"));
}

TEST_F(Modules, NamesMapToFilesBesideTheProgram) {
  struct Case {
    std::string name;
    DWORD error;  // 0: loads
  };
  const std::string folder = ProgramFolder();
  const Case cases[] = {
      {"lumora_attach_module", 0},
      {"lumora_attach_module.so", 0},
      {"lumora_attach_module.dll", 0},
      {"LUMORA_Attach_Module.DLL", 0},
      {"lumora_attach_module.", ERROR_MOD_NOT_FOUND},  // no extension: the file "lumora_attach_module"
      {folder + "/lumora_attach_module.so", 0},
      {folder + "\\lumora_attach_module.dll", 0},
      {"lumora_plain_plugin.pxr", 0},
      {"lumora_plain_plugin", ERROR_MOD_NOT_FOUND},
      {"lumora_attach_module.pxr", ERROR_MOD_NOT_FOUND},
      {"DDRAW.DLL", ERROR_MOD_NOT_FOUND},
      {"", ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    HMODULE module = LoadLibrary(c.name.c_str());
    if (c.error == 0) {
      EXPECT_NE(module, nullptr) << c.name << " error " << GetLastError();
      EXPECT_TRUE(FreeLibrary(module)) << c.name;
    } else {
      EXPECT_EQ(module, nullptr) << c.name;
      EXPECT_EQ(GetLastError(), c.error) << c.name;
    }
  }
  HMODULE plugin = LoadLibraryEx("lumora_plain_plugin.pxr", nullptr, 0);
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(Proc<int (*)()>(plugin, "PluginAnswer")(), 3);
  FreeLibrary(plugin);
}

TEST_F(Modules, LoadedModulesAreFoundByTheirFileName) {
  testsupport::TempDir dir;
  const std::filesystem::path copy = dir / "bin" / "Other_Plugin.flt";
  std::filesystem::create_directories(copy.parent_path());
  std::filesystem::copy_file(ProgramFolder() + "/lumora_plain_plugin.pxr", copy);
  EXPECT_EQ(GetModuleHandle("other_plugin.flt"), nullptr);
  HMODULE module = LoadLibraryEx(copy.c_str(), nullptr, 0);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(GetModuleHandle("other_plugin.flt"), module);
  EXPECT_EQ(LoadLibrary("OTHER_PLUGIN.FLT"), module) << "a bare name finds the loaded module";
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_NE(GetProcAddress(module, "PluginAnswer"), nullptr);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(GetModuleHandle("other_plugin.flt"), nullptr);
}

TEST_F(Modules, DataFileLoadsSkipTheNotification) {
  testsupport::ScopedEnv closed("LUMORA_TEST_GUARD_OPEN", "");
  HMODULE module = LoadLibraryEx("lumora_guarded_module", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(Modules, FilesThatAreNotModulesAreRefused) {
  testsupport::TempDir dir;
  const std::string text = dir.write("bogus.so", "not a shared object").string();
  const std::string empty = dir.write("empty.dll", "").string();
  for (const std::string& path : {text, empty}) {
    SetLastError(0);
    EXPECT_EQ(LoadLibrary(path.c_str()), nullptr) << path;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_EXE_FORMAT)) << path;
  }
}

TEST_F(Modules, ModuleHandlesAndFileNames) {
  char path[PATH_MAX];
  char expected[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", expected, sizeof(expected) - 1);
  ASSERT_GT(length, 0);
  expected[length] = '\0';
  HMODULE program = GetModuleHandle(nullptr);
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(GetModuleFileName(program, path, sizeof(path)), DWORD(length));
  EXPECT_STREQ(path, expected);

  // The platform itself was linked at start: found, never unloaded by FreeLibrary.
  HMODULE platform = GetModuleHandle("platform");
  ASSERT_NE(platform, nullptr);
  DWORD size = GetModuleFileName(platform, path, sizeof(path));
  EXPECT_TRUE(std::string(path, size).ends_with("/platform.so")) << path;
  EXPECT_TRUE(FreeLibrary(platform));
  EXPECT_EQ(GetModuleHandle("platform.dll"), platform);
  EXPECT_NE(GetProcAddress(platform, "GetTickCount"), nullptr);
  HMODULE fromAddress = nullptr;
  ASSERT_TRUE(GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                reinterpret_cast<LPCSTR>(&GetTickCount), &fromAddress));
  EXPECT_EQ(fromAddress, platform);

  HMODULE module = LoadLibrary(kAttach);
  ASSERT_NE(module, nullptr);
  size = GetModuleFileName(module, path, sizeof(path));
  const std::string full(path, size);
  EXPECT_EQ(full, ProgramFolder() + "/" + kAttachFile);
  char small[8];
  SetLastError(0);
  EXPECT_EQ(GetModuleFileName(module, small, sizeof(small)), DWORD(sizeof(small)));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(std::string(small), full.substr(0, sizeof(small) - 1));
  FreeLibrary(module);
  EXPECT_EQ(GetModuleFileName(module, path, sizeof(path)), 0u);
}

TEST(CommandLine, ArgumentsAreQuotedByWindowsRules) {
  struct Case {
    const char* argument;
    const char* quoted;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"", "\"\""},
      {"two words", "\"two words\""},
      {"C:\\Program Files\\", "\"C:\\Program Files\\\\\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\\\b", "a\\\\b"},
      {"x\\\"y", "\"x\\\\\\\"y\""},
      {"tab\there", "\"tab\there\""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::QuoteCommandLineArgument(c.argument), c.quoted) << c.argument;
  EXPECT_EQ(platform::JoinCommandLine({"prog", "a b", "c"}), "prog \"a b\" c");
}

TEST(CommandLine, StartsWithTheProgram) {
  const std::string line = GetCommandLine();
  EXPECT_NE(line.find("platform_modules_tests"), std::string::npos) << line;
  EXPECT_EQ(GetCommandLine(), GetCommandLine()) << "one process-owned string";
}

}  // namespace
