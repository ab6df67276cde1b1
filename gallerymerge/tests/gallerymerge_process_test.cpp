// gallerymerge run as a program: command lines, messages, exit codes and files.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gallerymerge/gallery_merge_main.h"
#include "testsupport/temp_dir.h"

namespace {

using namespace gallerymerge;

struct ProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the program in `folder` with the given arguments.
ProcessResult RunMerge(const testsupport::TempDir& folder, const std::vector<std::string>& args) {
  const std::string program = std::string(LUMORA_APP_DIR) + "/gallerymerge";
  const std::string outPath = (folder / ".stdout").string(), errPath = (folder / ".stderr").string();
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.str().c_str()) != 0) _exit(126);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0) _exit(126);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  ProcessResult run;
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  run.out = folder.read(".stdout");
  run.err = folder.read(".stderr");
  std::filesystem::remove(folder / ".stdout");
  std::filesystem::remove(folder / ".stderr");
  return run;
}

std::string Gallery(const std::string& name, const std::vector<std::string>& groups) {
  std::string text = "[gallery]\nname=" + name + "\ndesc=\ngroup_count=" + std::to_string(groups.size()) + "\n";
  for (size_t i = 0; i < groups.size(); ++i) {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "group%03zu_", i + 1);
    text += std::string(prefix) + "name=" + groups[i] + "\n" + prefix + "desc=\n" + prefix + "entry_count=0\n" +
            prefix + "kind=" + (groups[i][0] == 'U' ? "1" : groups[i][0] == 'X' ? "2" : "0") + "\n";
  }
  for (size_t i = 0; i < groups.size(); ++i) {
    char header[32];
    std::snprintf(header, sizeof header, "[group%03zu]\n", i + 1);
    text += header;
  }
  return text;
}

class GalleryMergeProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(std::string(LUMORA_APP_DIR) + "/gallerymerge"));
    dir.write("first.cfg", kFirst);
    dir.write("second.cfg", kSecond);
  }
  bool OutputExists() const { return std::filesystem::exists(dir / "out.cfg"); }

  testsupport::TempDir dir;
  // Group names starting with U are user groups, with X of kind 2.
  const std::string kFirst = Gallery("First", {"Users", "Fixed"});
  const std::string kSecond = Gallery("Second", {"fixed", "More"});
};

TEST_F(GalleryMergeProgram, MergesAndWritesFixedGroupsFirst) {
  const ProcessResult run = RunMerge(dir, {"1,first,second,out"});
  EXPECT_EQ(run.exitCode, kMergeOk) << run.err;
  EXPECT_NE(run.err.find("Success!"), std::string::npos) << run.err;
  EXPECT_EQ(dir.read("out.cfg"), Gallery("First", {"Fixed", "More", "Users"}));
  EXPECT_EQ(dir.read("first.cfg"), kFirst) << "inputs are only read";
  EXPECT_EQ(dir.read("second.cfg"), kSecond);
  EXPECT_FALSE(std::filesystem::exists(dir / "out.cfg.~0"));
}

TEST_F(GalleryMergeProgram, FlagZeroIsSilentAndNamesMaySpanLines) {
  const struct {
    std::vector<std::string> args;
  } kCases[] = {{{"0,first.cfg,second.cfg,out.cfg"}}, {{"0\nfirst\nsecond\nout"}}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args[0]);
    std::filesystem::remove(dir / "out.cfg");
    const ProcessResult run = RunMerge(dir, c.args);
    EXPECT_EQ(run.exitCode, kMergeOk) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(OutputExists());
  }
}

TEST_F(GalleryMergeProgram, FailuresExitNonZeroWithTheirMessage) {
  dir.write("nokey.cfg", "[gallery]\nname=x\ngroup_count=0\n");
  dir.write("long.cfg", "[gallery]\nname=" + std::string(300, 'x') + "\ndesc=\ngroup_count=0\n");
  dir.write("kind2.cfg", Gallery("K", {"Xtra", "Fixed"}));
  std::filesystem::create_directories(dir / "busy.cfg");
  const struct {
    const char* what;
    std::vector<std::string> args;
    int exitCode;
    const char* err;  // part of stderr
    const char* out;  // all of stdout
    bool written;
  } kCases[] = {
      {"no arguments", {}, kMergeBadCommandLine, "CommandLine is error!", "", false},
      {"two names", {"1,first,second"}, kMergeBadCommandLine, "CommandLine is error!", "", false},
      {"four names", {"1,first,second,out,more"}, kMergeBadCommandLine, "CommandLine is error!", "", false},
      {"blanks do not separate", {"1", "first", "second", "out"}, kMergeBadCommandLine, "CommandLine is error!", "",
       false},
      {"missing first file", {"1,absent,second,out"}, kMergeInputMissing, "Input File Error!!", "", false},
      {"arguments join with a blank that stays in the name", {"1,", "first,second,out"}, kMergeInputMissing,
       "\" first.cfg\"", "", false},
      {"missing second file", {"1,first,absent,out"}, kMergeInputMissing, "Input File Error!!", "", false},
      {"missing key", {"1,first,nokey,out"}, kMergeBadInputKey, "desc", "gallery desc\xA6\xB3\xB0\xDD\xC3\x44\n",
       false},
      {"over-long value", {"1,long,second,out"}, kMergeBadInputKey, "longer than 255",
       "gallery name\xA6\xB3\xB0\xDD\xC3\x44\n", false},
      {"output cannot be written", {"1,first,second,busy.cfg"}, kMergeOutputFailed, "Output File Error!!", "", false},
      {"groups of other kinds", {"1,kind2,second,out"}, kMergeGroupsLeftOut, "\"Xtra\" (kind 2)", "", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir / "out.cfg");
    const ProcessResult run = RunMerge(dir, c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Success!"), std::string::npos);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(OutputExists(), c.written);
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir / "busy.cfg"));
}

}  // namespace
