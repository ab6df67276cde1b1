// The studio program's start as separate processes: the display and required-file checks,
// the engine that does not start, and a second start handing its command line over.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/modules.h"
#include "records/project_image.h"
#include "platform/resources.h"
#include "shell/text_ids.h"
#include "testsupport/app_copy.h"
#include "support/studio_process.h"
#include "testsupport/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The step after the window is shown and the command line opened: the tips of the day, which a
// headless run closes unanswered and logs.
constexpr char kStarted[] = "Tip of the day";

// Gives each test its own copy of the program and its own runtime, configuration and temporary
// folders, shared by the processes that test starts. The expected messages are loaded from the
// copy's resource library, so the tests follow the shipped wording. A test then starts one or two
// studios and judges them by their output, with kStarted marking a start that got through its
// checks.
class StudioStart : public testing::Test {
 protected:
  StudioStart() {
    app.CopyProgram("Q7LStudio");
    HMODULE texts = LoadLibrary((app.str() + "/Q7LStudioRes.so").c_str());
    auto text = [texts](int id) {
      // Starts empty, so a text that cannot be loaded may show up as an empty string, which
      // TextsAreThere looks for.
      char buffer[256] = "";
      LoadString(texts, id, buffer, sizeof buffer);
      return std::string(buffer);
    };
    screenTooSmall = text(resources::IDS_SCREEN_TOO_SMALL);
    graphicsTooOld = text(resources::IDS_GRAPHICS_TOO_OLD);
    missingFile = text(resources::IDS_REQUIRED_FILE_MISSING);
    engineFailed = text(resources::IDS_ENGINE_FAILED);
    unknownKind = text(resources::IDS_UNKNOWN_FILE_KIND);
    projectRefused = text(resources::IDS_PROJECT_NOT_LOADED);
    // The texts are already copied into strings, so the library can go.
    FreeLibrary(texts);
  }
  // The screen is given as "1024x768" and the colour depth separately as "32". Two processes of
  // one test get the same folders through this.
  std::vector<std::string> Env(const std::string& screen, const std::string& bits) const {
    return {"LUMORA_DISPLAY=headless", "LUMORA_DEBUG=1", "LUMORA_SCREEN=" + screen, "LUMORA_DISPLAY_BPP=" + bits,
            "XDG_RUNTIME_DIR=" + runtime.str(), "XDG_CONFIG_HOME=" + config.str(), "TMPDIR=" + temp.str()};
  }
  static bool Has(const std::string& output, const std::string& text) { return output.find(text) != std::string::npos; }

  testsupport::AppCopy app;
  testsupport::TempDir runtime, config, temp;
  std::string screenTooSmall, graphicsTooOld, missingFile, engineFailed, unknownKind, projectRefused;
};

// An empty text is found in any output, so the checks for these messages would pass without
// proving anything.
TEST_F(StudioStart, TextsAreThere) {
  EXPECT_FALSE(screenTooSmall.empty());
  EXPECT_FALSE(graphicsTooOld.empty());
  EXPECT_FALSE(missingFile.empty());
}

// A refused start also exits with 0, so only the output tells it from a normal run: the message is
// there and the tips are not.
TEST_F(StudioStart, ASmallScreenIsRefusedWithItsMessage) {
  StudioProcess studio(app.str(), Env("640x480", "32"), {});
  EXPECT_EQ(studio.WaitExit(), 0);
  EXPECT_TRUE(Has(studio.Output(), screenTooSmall)) << studio.Output();
  EXPECT_FALSE(Has(studio.Output(), kStarted)) << studio.Output();
}

// The screen is large enough here, so the depth alone stops the start, and the size message must
// not appear.
TEST_F(StudioStart, EightBitsFailTheGraphicsProbeFirst) {
  StudioProcess studio(app.str(), Env("1024x768", "8"), {});
  EXPECT_EQ(studio.WaitExit(), 0);
  EXPECT_TRUE(Has(studio.Output(), graphicsTooOld)) << studio.Output();
  EXPECT_TRUE(Has(studio.Output(), "Update DirectX"));
  EXPECT_FALSE(Has(studio.Output(), screenTooSmall));
}

class StartingScreens : public StudioStart, public testing::WithParamInterface<const char*> {};

// Together with the refused 640x480, these modes show that a width of 640 or a height of 480 is
// not refused on its own.
TEST_P(StartingScreens, Start) {
  std::string mode = GetParam();
  // Splits at the last x: "800x480x16" gives "800x480" and "16".
  std::string size = mode.substr(0, mode.rfind('x'));
  std::string bits = mode.substr(mode.rfind('x') + 1);
  StudioProcess studio(app.str(), Env(size, bits), {});
  EXPECT_TRUE(studio.WaitFor(kStarted)) << studio.Output();
  EXPECT_FALSE(Has(studio.Output(), screenTooSmall));
}

INSTANTIATE_TEST_SUITE_P(Modes, StartingScreens, testing::Values("800x480x16", "640x600x32"));

TEST_F(StudioStart, AMissingParameterFileIsNumber19) {
  fs::remove(app.path() / "Lustre_par.ini");
  StudioProcess studio(app.str(), Env("1024x768", "32"), {});
  EXPECT_EQ(studio.WaitExit(), 0);
  // The file's number follows the message text directly, so the match covers both the wording and
  // which file was reported.
  EXPECT_TRUE(Has(studio.Output(), missingFile + "(19) !")) << studio.Output();
  EXPECT_FALSE(Has(studio.Output(), kStarted)) << studio.Output();
}

// Unlike a missing parameter file, this does not end the start: the message is logged and the tips
// still come.
TEST_F(StudioStart, AnEngineWithoutItsPlugInIsReportedAndTheStudioGoesOn) {
  fs::remove(app.path() / "lustre.pxr");
  StudioProcess studio(app.str(), Env("1024x768", "32"), {});
  EXPECT_TRUE(studio.WaitFor(kStarted)) << studio.Output();
  EXPECT_TRUE(Has(studio.Output(), engineFailed)) << studio.Output();
}

TEST_F(StudioStart, ASecondStartHandsItsFileOverAndEnds) {
  StudioProcess first(app.str(), Env("1024x768", "32"), {});
  // The first studio must be up before the second starts, or there may be nothing running to take
  // the file.
  ASSERT_TRUE(first.WaitFor(kStarted)) << first.Output();
  testsupport::TempDir work;
  // The space in the name checks that the path survives the handover as one argument.
  work.write("My Logo.scx", "x");
  std::string name = (work.path() / "My Logo.scx").string();
  StudioProcess second(app.str(), Env("1024x768", "32"), {name});
  EXPECT_EQ(second.WaitExit(), 0);
  EXPECT_FALSE(Has(second.Output(), kStarted)) << second.Output();
  // The first studio logs the name in lower case, so the expected text is lowered too, folders
  // included.
  std::string lowered = name;
  for (char& c : lowered) c = static_cast<char>(tolower(c));
  EXPECT_TRUE(first.WaitFor("OpenFileByName \"" + lowered + "\"")) << first.Output();
  // The .scx file is opened as kind 2; the .vpj project further down is kind 1.
  EXPECT_TRUE(first.WaitFor("OpenFileByKind(2, \"" + lowered + "\"")) << first.Output();
}

// The path has 5 + 300 + 4 = 309 characters. The second studio reports it itself, and the first
// must log no open at all, not even of a shortened name.
TEST_F(StudioStart, ALineTooLongToHandOverIsRefusedNotCut) {
  StudioProcess first(app.str(), Env("1024x768", "32"), {});
  ASSERT_TRUE(first.WaitFor(kStarted)) << first.Output();
  std::string name = "/tmp/" + std::string(300, 'x') + ".scx";
  StudioProcess second(app.str(), Env("1024x768", "32"), {name});
  EXPECT_EQ(second.WaitExit(), 0);
  EXPECT_TRUE(Has(second.Output(), unknownKind)) << second.Output();
  EXPECT_FALSE(first.WaitFor("OpenFileByName", 3));
}

// A project naming a shipped text model, written the way the project writer lays it out.
std::string ProjectBytes() {
  std::vector<uint8_t> raw(sizeof(ImageDesc), 0);  // raw: an ImageDesc object frees slot buffers
  ImageDesc& d = *reinterpret_cast<ImageDesc*>(raw.data());
  // The image record and the scene and animation records inside it each carry their own size and
  // version, so all three pairs are filled in.
  d.iSize = ImageDesc::kSize;
  d.iVersion = d.oSceneDesc.iVersion = d.oAnmDesc.iVersion = kRecordVersion;
  d.oSceneDesc.iSize = SceneDesc::kSize;
  d.oAnmDesc.iSize = AnmDesc::kSize;
  d.oSceneDesc.iWidth = d.oSceneDesc.iHeight = d.oSceneDesc.iRenderWidth = d.oSceneDesc.iRenderHeight = 128;
  d.oSceneDesc.iRenderFlags = RENDER_NORMAL;
  d.oSceneDesc.fCamDistance = 100;
  // The buffer starts zeroed, so the scale has to be set to 1 on each axis; whatever is not
  // assigned here stays 0.
  d.oAnmDesc.fScale[0] = d.oAnmDesc.fScale[1] = d.oAnmDesc.fScale[2] = 1;
  std::strcpy(d.oSceneDesc.szModelPath, ".\\textanim\\textw_still.scx");
  // Sized in full beforehand, because the conversion writes straight into the string's buffer.
  std::string bytes(kProjectFileSize, '\0');
  ProjectImageFromRecord(d, reinterpret_cast<uint8_t*>(bytes.data()));
  return bytes;
}

TEST_F(StudioStart, AProjectOnTheCommandLineOpensAndATruncatedOneIsRefused) {
  testsupport::TempDir work;
  const std::string bytes = ProjectBytes();
  work.write("good.vpj", bytes);
  work.write("cut.vpj", bytes.substr(0, 17000));
  StudioProcess good(app.str(), Env("1024x768", "32"), {(work.path() / "good.vpj").string()});
  ASSERT_TRUE(good.WaitFor(kStarted)) << good.Output();
  EXPECT_TRUE(Has(good.Output(), "OpenFileByKind(1, ")) << good.Output();
  // Checked before the cut file is handed over, since this same studio is expected to print that
  // very text afterwards.
  EXPECT_FALSE(Has(good.Output(), projectRefused)) << good.Output();
  // A second start hands the truncated file to the running studio, which refuses it.
  StudioProcess cut(app.str(), Env("1024x768", "32"), {(work.path() / "cut.vpj").string()});
  EXPECT_EQ(cut.WaitExit(), 0);
  // The refusal is looked for in the first studio's output: the second only passes the name on and
  // ends with 0.
  EXPECT_TRUE(good.WaitFor(projectRefused)) << good.Output();
}

}  // namespace
