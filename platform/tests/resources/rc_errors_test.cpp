// The resource compiler's reports on faulty scripts: a failure exit, the script's name and
// line, and no output file left behind.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "testsupport/temp_dir.h"

extern char** environ;

namespace {

struct RunResult {
  int exitCode;
  std::string errors;
};

RunResult RunCompiler(const testsupport::TempDir& dir, const std::string& script) {
  std::string scriptPath = dir.write("script.rc", script).string();
  std::string output = (dir / "out.cpp").string();
  std::string errorPath = (dir / "errors.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const char* argv[] = {LUMORA_RC_PATH, scriptPath.c_str(), output.c_str(), nullptr};
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, LUMORA_RC_PATH, &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return {-1, "cannot start the compiler"};
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, dir.read("errors.txt")};
}

TEST(ResourceCompiler, FaultyScriptsAreReportedWithTheirLine) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"STRINGTABLE\n  1 \"open\n END\n", "script.rc:2: text not closed"},
      {"STRINGTABLE\n  1 \"a\\q\"\nEND\n", "script.rc:2: unknown escape"},
      {"STRINGTABLE\n  1 \"a\"\n", "script.rc:2: unexpected end"},
      {"STRINGTABLE\n  70000 \"a\"\nEND\n", "script.rc:2: an id must lie between"},
      {"STRINGTABLE\n  1x \"a\"\nEND\n", "script.rc:2: not a number"},
      {"\n\nFONTTABLE 1\n", "script.rc:3: expected a resource statement"},
      {"BITMAP 1 \"missing.bmp\"\n", "script.rc:1: cannot read"},
      {"BITMAP 1 \"script.rc\"\n", "is not a BMP file"},
      {"MENU 1\n  POPUP \"a\"\n  END\nEND\n", "a POPUP needs at least one item"},
      {"MENU 1\n  ITEM \"a\" 1\nEND\n", "script.rc:2: expected MENUITEM"},
      {"DIALOG 1 0 0 40000 10\nEND\n", "must fit 16 bits"},
      {"ACCELERATORS 1\n  \"ab\" 1\nEND\n", "one character or ^"},
      {"STRINGTABLE\n  1 \"a\"\n  1 \"b\"\nEND\n", "two STRINGTABLE resources have the id 1"},
  };
  for (const Case& c : cases) {
    testsupport::TempDir dir;
    RunResult run = RunCompiler(dir, c.script);
    EXPECT_EQ(run.exitCode, 1) << c.script;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.script << "\n--> " << run.errors;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.cpp")) << c.script;
  }
}

TEST(ResourceCompiler, AnEmptyScriptMakesAnEmptyDirectory) {
  testsupport::TempDir dir;
  RunResult run = RunCompiler(dir, "// nothing yet\n");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_NE(dir.read("out.cpp").find("LumoraResources"), std::string::npos);
}

}  // namespace
