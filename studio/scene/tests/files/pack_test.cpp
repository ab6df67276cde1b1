// Packed projects through the real cabinet tool and gcab: names, contents, the unpacked
// folder, refusals before anything reaches the target, and hostile cabinets.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "files_fixture.h"
#include "platform/process.h"
#include "platform/testing.h"
#include "scene/open_file.h"
#include "scene/project_file.h"
#include "shell/text_ids.h"

namespace fs = std::filesystem;

namespace {

// Every test begins with a project naming one scene and one background, both present as files in
// different folders, and with a link to the real cabinet tool.
class PackedProjects : public FilesFixture {
 protected:
  PackedProjects() {
    // The pack and Members both start the tool by this name. create_symlink throws when the path
    // exists, so a test that wants another tool must remove this link first.
    fs::create_symlink(fs::path(LUMORA_APP_DIR) / "cabarc.exe", folder / "cabarc.exe");
    Write(".\\scenes\\star.scx", "LSCX star");
    Write(".\\background\\sky.bmp", "BM sky");
    std::strcpy(m_oImageDesc.oSceneDesc.szModelPath, ".\\scenes\\star.scx");
    std::strcpy(m_oImageDesc.oSceneDesc.szBgImagePath, ".\\background\\sky.bmp");
    fs::create_directories(folder / "exports");
    // The ten looks at the tool follow the test clock, which only the hanging-tool test moves:
    // a slow machine makes the tool slower, never the pack fail.
    PlatformUseTestClock(TRUE);
  }
  ~PackedProjects() override { PlatformUseTestClock(FALSE); }

 public:
  // Public because setup functions get the fixture as a PackedProjects&, and C++ does not let a
  // derived test class reach protected members through a base reference.
  fs::path Folder() const { return folder.path(); }
  // gcab run in the program folder.
  static int Gcab(const std::vector<std::string>& args) {
    std::vector<const char*> argv{"gcab"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    DWORD id = PlatformStartProcess("/usr/bin/gcab", argv.data());
    // Process id 0 means that gcab did not start; the -1 then makes a caller's check for exit code
    // 0 fail.
    return id ? static_cast<int>(PlatformWaitProcess(id, 60000)) : -1;
  }
  // Unpacks the cabinet with the tool into an emptied listed folder and returns the sorted names
  // found there. The files stay until the next call, so a test can Read their contents from
  // .\listed afterwards.
  std::vector<std::string> Members(const std::string& cabinet) {
    const std::string listing = (folder / "listing.txt").string();
    std::vector<const char*> argv{"cabarc.exe", "-o", "x", cabinet.c_str(), ".\\listed\\", nullptr};
    fs::remove_all(folder / "listed");
    fs::create_directories(folder / "listed");
    DWORD id = PlatformStartProcess(".\\cabarc.exe", argv.data());
    EXPECT_EQ(PlatformWaitProcess(id, 60000), 0u);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder / "listed")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // A cabinet of the given program-folder files, each member named as given, with `from`
  // replaced by `to` in the names afterwards (same length).
  std::string HostileCabinet(const std::string& name, const std::vector<std::string>& files, const std::string& from,
                             const std::string& to) {
    std::vector<std::string> args{"-c", name};
    args.insert(args.end(), files.begin(), files.end());
    EXPECT_EQ(Gcab(args), 0);
    std::string bytes = Read(name);
    // Offsets inside the cabinet stay right only when the patch moves no bytes, as with aa\evil to
    // ..\evil, seven characters each. An empty `from` leaves the file as gcab wrote it.
    for (size_t at = bytes.find(from); !from.empty() && at != std::string::npos; at = bytes.find(from, at + 1))
      bytes.replace(at, from.size(), to);
    Write(name, bytes);
    return name;
  }
};

TEST_F(PackedProjects, ShowPakBecomesShowVppHoldingShowVpj) {
  ASSERT_EQ(PackProject(".\\exports\\show.pak"), 1) << testing::PrintToString(Boxes());
  EXPECT_TRUE(fs::exists(folder / "exports/show.vpp"));
  EXPECT_FALSE(fs::exists(folder / "exports/show.pak"));
  EXPECT_FALSE(fs::exists(folder / "show.vpp"));  // the local copy went once delivered
  // Both assets are stored without their folders: .\scenes\star.scx becomes star.scx. The project
  // file takes the cabinet's base name, and comparing the full list also rules out extra members.
  EXPECT_EQ(Members(".\\exports\\show.vpp"), (std::vector<std::string>{"show.vpj", "sky.bmp", "star.scx"}));
  EXPECT_EQ(Read(".\\listed\\sky.bmp"), "BM sky");
  EXPECT_EQ(Read(".\\listed\\show.vpj").size(), 17356u);
  EXPECT_EQ(IsProjectModified(), 0);
}

TEST_F(PackedProjects, AHostPathFromTheSaveDialogGetsItsCabinetThere) {
  const std::string target = (folder / "exports" / "host.vpp").string();
  ASSERT_EQ(PackProject(target.c_str()), 1) << testing::PrintToString(Boxes());
  EXPECT_TRUE(fs::exists(folder / "exports/host.vpp"));
  EXPECT_FALSE(fs::exists(folder / "host.vpp"));
  EXPECT_EQ(Members(".\\exports\\host.vpp"), (std::vector<std::string>{"host.vpj", "sky.bmp", "star.scx"}));
}

// Each cabinet unpacks into Project/Custom under its own base name, so unpacking logo after show
// must leave the show folder whole.
TEST_F(PackedProjects, UnpackedProjectsOpenAndASecondKeepsTheFirst) {
  ASSERT_EQ(PackProject(".\\exports\\show.vpp"), 1);
  ASSERT_EQ(PackProject(".\\exports\\logo.vpp"), 1);
  ASSERT_EQ(UnpackProject(".\\exports\\show.vpp"), 1) << testing::PrintToString(Boxes());
  ASSERT_EQ(UnpackProject(".\\exports\\logo.vpp"), 1) << testing::PrintToString(Boxes());
  for (const char* file : {"show/show.vpj", "show/star.scx", "show/sky.bmp", "show/show.vpp", "logo/logo.vpj"})
    EXPECT_TRUE(fs::exists(folder / "Project/Custom" / file)) << file;
  // Opening redirects the asset paths to the unpacked folder: the project was packed with
  // .\scenes\star.scx and comes back with .\Project\Custom\show\star.scx.
  ASSERT_EQ(OpenFileByKind(OPEN_PACKED_PROJECT, ".\\Project\\Custom\\show\\", "show.vpj"), 1)
      << testing::PrintToString(Boxes());
  EXPECT_STREQ(m_oImageDesc.oSceneDesc.szModelPath, ".\\Project\\Custom\\show\\star.scx");
  EXPECT_STREQ(m_oImageDesc.oSceneDesc.szBgImagePath, ".\\Project\\Custom\\show\\sky.bmp");
}

TEST_F(PackedProjects, AProjectFileOfAnotherNameTakesThePackedName) {
  ASSERT_EQ(WriteProjectFile(".\\other.vpj", 0, 0, 0), 1);
  // The -n switch makes gcab drop folders, so scenes/star.scx is stored as star.scx; a member with
  // a folder in its name would get the cabinet refused.
  ASSERT_EQ(Gcab({"-c", "-n", "mine.vpp", "other.vpj", "scenes/star.scx"}), 0);
  ASSERT_EQ(UnpackProject(".\\mine.vpp"), 1) << testing::PrintToString(Boxes());
  EXPECT_TRUE(fs::exists(folder / "Project/Custom/mine/mine.vpj"));
  EXPECT_FALSE(fs::exists(folder / "Project/Custom/mine/other.vpj"));
}

TEST_F(PackedProjects, HostileCabinetsAreRefusedWithNothingUnpacked) {
  ASSERT_EQ(WriteProjectFile(".\\evil.vpj", 0, 0, 0), 1);
  // The two-letter folder leaves room to overwrite aa with the two dots of a parent step, and Cx
  // in the next file does the same for a drive prefix.
  Write("aa/evil", "x");
  Write("Cxevil", "x");
  const std::vector<std::string> cabinets = {
      HostileCabinet("folder.vpp", {"evil.vpj", "aa/evil"}, "", ""),
      HostileCabinet("dots.vpp", {"evil.vpj", "aa/evil"}, "aa\\evil", "..\\evil"),
      HostileCabinet("drive.vpp", {"evil.vpj", "Cxevil"}, "Cxevil", "C:evil"),
      HostileCabinet("root.vpp", {"evil.vpj", "aa/evil"}, "aa\\evil", "\\\\evil"),
  };
  for (const std::string& cabinet : cabinets) {
    // Boxes hands over the messages so far and clears them, so the check after the unpack sees
    // just what that unpack raised.
    Boxes();
    EXPECT_EQ(UnpackProject((".\\" + cabinet).c_str()), 0) << cabinet;
    EXPECT_EQ(Boxes(), std::vector<std::string>{Text(resources::IDS_NO_PROJECT_UNPACKED)}) << cabinet;
    std::string base = cabinet.substr(0, cabinet.size() - 4);
    EXPECT_FALSE(fs::exists(folder / "Project/Custom" / base)) << cabinet;
    EXPECT_TRUE(fs::is_empty(folder / "System/UnPackTemp") || !fs::exists(folder / "System/UnPackTemp/aa")) << cabinet;
    // This is where ..\evil would land when resolved from System/UnPackTemp, one level up.
    EXPECT_FALSE(fs::exists(folder / "System/evil")) << cabinet;
  }
}

// Every file below `root` but those in System/UnPackTemp, as relative paths.
std::vector<std::string> FilesOutsideUnpackTemp(const fs::path& root) {
  std::vector<std::string> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string relative = fs::relative(it->path(), root).generic_string();
    if (relative == "System/UnPackTemp") {
      // A continue alone would not keep the iterator out of this folder: it descends on the next
      // increment unless told not to.
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_directory()) files.push_back(relative);
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Member names that climb out of the unpack folder, by "..", either slash, a drive or a root,
// each crafted into a real cabinet: the unpack is refused and nothing is written anywhere but
// System\UnPackTemp, neither in the program folder nor beside or above it.
TEST_F(PackedProjects, ClimbingMemberNamesWriteNothingOutsideTheUnpackFolder) {
  const std::string marker = "zq7evil1";
  const std::vector<std::string> hostile = {
      "..\\" + marker,
      "../" + marker,
      "..\\..\\..\\" + marker,
      "../../../" + marker,
      "System\\..\\..\\" + marker,
      "UnPackTemp/../../" + marker,
      "\\tmp\\" + marker,
      "/tmp/" + marker,
      "C:\\" + marker,
      "C:" + marker,
  };
  ASSERT_EQ(WriteProjectFile(".\\evil.vpj", 0, 0, 0), 1);
  // Places above or outside the program folder, which the listings before and after the unpack do
  // not cover. Three steps up from System/UnPackTemp lands beside the program folder.
  const fs::path outside[] = {Folder().parent_path() / marker, Folder().parent_path().parent_path() / marker,
                              fs::path("/tmp") / marker};
  for (const fs::path& path : outside) fs::remove(path);
  int number = 0;
  for (const std::string& name : hostile) {
    SCOPED_TRACE(name);
    // A member of the same length stored under a plain folder, its stored name then replaced.
    const std::string folderName(name.size() - marker.size() - 1, 'a');
    Write(folderName + "/" + marker, "climbed");
    const std::string cabinet = "climb" + std::to_string(++number) + ".vpp";
    HostileCabinet(cabinet, {"evil.vpj", folderName + "/" + marker}, folderName + "\\" + marker, name);
    ASSERT_NE(Read(cabinet).find(name), std::string::npos) << "the crafted name is in the cabinet";
    // Removed before the listing is taken, so that a member written back to this place counts as a
    // new file.
    fs::remove_all(folder / folderName);
    const std::vector<std::string> before = FilesOutsideUnpackTemp(Folder());
    Boxes();
    EXPECT_EQ(UnpackProject((".\\" + cabinet).c_str()), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{Text(resources::IDS_NO_PROJECT_UNPACKED)});
    EXPECT_EQ(FilesOutsideUnpackTemp(Folder()), before);
    for (const fs::path& path : outside) EXPECT_FALSE(fs::exists(path)) << path;
  }
}

TEST_F(PackedProjects, PacksThatCannotBeWholeLeaveNothingAtTheTarget) {
  // Each setup works on what the cases before it left behind, so their order matters: the no-tool
  // case removes the link, which frees the path for the failing tool's link.
  struct Case {
    const char* what;
    std::function<void(PackedProjects&)> setup;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"missing texture",
       [](PackedProjects&) { std::strcpy(m_oImageDesc.oSceneDesc.szTexturePath, ".\\map\\gone.bmp"); },
       Text(resources::IDS_PACK_COPY_FAILED) + " 3"},  // not even its folder exists
      {"two files of one name",
       [](PackedProjects& t) {
         // A second sky.bmp from another folder: with folders dropped in the cabinet, both files
         // would need the same member name.
         t.Write(".\\map\\sky.bmp", "another sky");
         std::strcpy(m_oImageDesc.oSceneDesc.szTexturePath, ".\\map\\sky.bmp");
       },
       Text(resources::IDS_PACK_COPY_FAILED) + " 80"},
      {"no tool", [](PackedProjects& t) { fs::remove(t.Folder() / "cabarc.exe"); }, Text(resources::IDS_ARCHIVER_MISSING)},
      {"tool fails",
       [](PackedProjects& t) { fs::create_symlink("/bin/false", t.Folder() / "cabarc.exe"); },
       Text(resources::IDS_NO_CABINET)},
  };
  for (const Case& c : cases) {
    c.setup(*this);
    Boxes();
    EXPECT_EQ(PackProject(".\\exports\\bad.vpp"), 0) << c.what;
    EXPECT_EQ(Boxes(), std::vector<std::string>{c.message}) << c.what;
    EXPECT_FALSE(fs::exists(folder / "exports/bad.vpp")) << c.what;
    // Clears the texture, so that the next case fails for its own reason and not for this one's.
    m_oImageDesc.oSceneDesc.szTexturePath[0] = '\0';
  }
}

TEST_F(PackedProjects, AToolStillRunningAtTheTenthLookIsEnded) {
  fs::remove(folder / "cabarc.exe");
  // The yes program writes without end and never exits by itself, so the test can finish only if
  // the pack gives up on it.
  fs::create_symlink("/usr/bin/yes", folder / "cabarc.exe");
  PlatformUseTestClock(TRUE);
  std::atomic<bool> done{false};
  // PackProject blocks the main thread while it looks at the tool, so another thread has to move
  // the test clock, or the wait would never run out.
  std::thread clock([&] {
    while (!done) {
      PlatformAdvanceTestClock(50);
      std::this_thread::yield();
    }
  });
  EXPECT_EQ(PackProject(".\\exports\\slow.vpp"), 0);
  done = true;
  clock.join();
  PlatformUseTestClock(FALSE);
  EXPECT_EQ(Boxes(), std::vector<std::string>{Text(resources::IDS_NO_CABINET)});
  EXPECT_FALSE(fs::exists(folder / "exports/slow.vpp"));
}

}  // namespace
