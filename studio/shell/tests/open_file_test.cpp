// OpenFileByName: which opener a command line reaches, with which name, and the messages.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/dialogs.h"
#include "support/debug_capture.h"
#include "support/frame_fixture.h"
#include "shell/main_frame.h"
#include "shell/open_file.h"

namespace {

// Runs OpenFileByName on the fixture's frame and judges it from outside: DebugCapture collects the
// trace lines of the opener, and the growth of the dialog log counts the message boxes. Each
// OpenCase row feeds one run of the parameterised test. Two further tests look at what a failed
// open leaves behind, and the last one checks CollectFileName by itself.
struct OpenCase {
  const char* line;
  const char* expected;  // the opener's trace line; "" for none
  bool unknownKind;      // message 5195 shown and 0 returned
};

class OpenFileByNameTest : public FrameFixture, public testing::WithParamInterface<OpenCase> {};

TEST_P(OpenFileByNameTest, ReachesTheOpenerOfTheNamesExtension) {
  const OpenCase& c = GetParam();
  DebugCapture debug;
  UINT boxes = PlatformGetDialogLogCount();
  int result = OpenFileByName(frame.get(), c.line);
  std::vector<std::string> opened = debug.LinesStarting("OpenFileByKind");
  // No trace line gives an empty string, which matches the rows that expect no opener.
  std::string reached = !opened.empty() ? opened[0] : "";
  EXPECT_EQ(reached, c.expected) << c.line;
  // Every named file is missing here: each open answers with one box of its own.
  EXPECT_EQ(PlatformGetDialogLogCount() - boxes, c.line[0] ? 1u : 0u) << c.line;
  // Zero marks the unknown kind alone: the empty line and the failing packed project both answer
  // 1.
  EXPECT_EQ(result, c.unknownKind ? 0 : 1) << c.line;
}

// The rows also fix how a name is read: it comes out in lower case, a run of spaces shrinks to
// one, a drive path after another word replaces that word, and ".scx" inside a folder name does
// not decide the kind.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, OpenFileByNameTest,
    testing::Values(
        OpenCase{"", "", false},
        OpenCase{"C:\\My Files\\logo.vpj", "OpenFileByKind(1, \"c:\\my files\\logo.vpj\", \"\")", false},
        OpenCase{"\"C:\\My Files\\a.scx\"", "OpenFileByKind(2, \"c:\\my files\\a.scx\", \"\")", false},
        OpenCase{"readme.txt C:\\x.bmp", "OpenFileByKind(7, \"c:\\x.bmp\", \"\")", false},
        OpenCase{"c:\\x.scx.d\\pic.bmp", "OpenFileByKind(7, \"c:\\x.scx.d\\pic.bmp\", \"\")", false},
        OpenCase{"/home/u/Models/Ship.3DS", "OpenFileByKind(2, \"/home/u/models/ship.3ds\", \"\")", false},
        OpenCase{"/tmp/a  b/logo.GIF", "OpenFileByKind(7, \"/tmp/a b/logo.gif\", \"\")", false},
        OpenCase{"C:\\web\\site.vpa", "", true},
        OpenCase{"notes.txt", "", true},
        OpenCase{"C:\\packs\\Logo.vpp", "", false}));

TEST_F(FrameFixture, AFailingPackedProjectOpensNoOlderUnpackedOne) {
  DebugCapture debug;
  EXPECT_EQ(OpenFileByName(frame.get(), "C:\\packs\\Logo.vpp"), 1);
  EXPECT_TRUE(debug.LinesStarting("OpenFileByKind").empty());
}

TEST_F(FrameFixture, AFailedOpenLeavesTheEditingButtonsOff) {
  OpenFileByName(frame.get(), "C:\\a.scx");
  EXPECT_EQ(frame->sceneLoaded, 0);
}

TEST(CollectFileName, LongInputIsCutTo287Characters) {
  // Prefix, letters and extension make 3 + 400 + 4 = 407 characters, so the cut falls among the
  // letters and the extension is lost.
  std::string line = "c:\\" + std::string(400, 'a') + ".scx";
  char name[300];
  CollectFileName(line.c_str(), name, sizeof name);
  EXPECT_EQ(std::string(name).size(), 287u);
}

}  // namespace
