// The real program under Xvfb, driven with xdotool: the centred skinned window, moving it by
// its top strip, page keys, a second start, and the refusals of a broken program folder.
// Screenshots stay beside the tests for a look.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "imaging/image.h"
#include "testsupport/app_copy.h"
#include "support/studio_process.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait_until.h"
#include "testsupport/xvfb_server.h"

namespace fs = std::filesystem;

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
// The caption of the tips of the day, shown once the main window is up.
constexpr char kTips[] = "Tip of the day";

// Polls `ready` until it holds or the bound passes.
template <typename Ready>
bool Eventually(Ready ready, int seconds = 30) {
  return testsupport::PollUntil(ready, std::chrono::seconds(seconds));
}

class StudioUnderXvfb : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(access("/usr/bin/xdotool", X_OK), 0) << "xdotool is needed (scripts/setup installs it)";
    ASSERT_EQ(access("/usr/bin/import", X_OK), 0) << "ImageMagick's import is needed (scripts/setup installs it)";
    std::string screen = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
    server = std::make_unique<testsupport::XvfbServer>(screen);
    ASSERT_TRUE(server->running());
    display = server->display();
    app.CopyProgram("Q7LStudio");
  }
  std::vector<std::string> Env() const {
    return {"DISPLAY=" + display, "LUMORA_DISPLAY=sdl", "SDL_FRAMEBUFFER_ACCELERATION=0", "LUMORA_DEBUG=1",
            "XDG_RUNTIME_DIR=" + runtime.str(),
            "XDG_CONFIG_HOME=" + config.str(), "TMPDIR=" + temp.str(), "ASAN_OPTIONS=detect_leaks=0"};
  }
  std::string Tool(const std::vector<std::string>& args) { return server->Xdotool(args); }
  std::vector<std::string> Windows(const std::string& name) {
    std::istringstream ids(Tool({"search", "--onlyvisible", "--name", name}));
    std::vector<std::string> found;
    for (std::string id; ids >> id;) found.push_back(id);
    return found;
  }
  // Window position and size.
  bool Geometry(const std::string& id, int* x, int* y, int* w, int* h) {
    std::string text = Tool({"getwindowgeometry", "--shell", id});
    return sscanf(text.c_str(), "WINDOW=%*d\nX=%d\nY=%d\nWIDTH=%d\nHEIGHT=%d", x, y, w, h) == 4;
  }
  std::string Screenshot(const std::string& name) {
    std::string path = std::string(LUMORA_APP_DIR) + "/../tests/" + name;
    server->Capture(path);
    return path;
  }
  // Pixels of the 256 x 256 square at (left, top) of a screenshot that are not (r, g, b); -1
  // when the picture cannot be read.
  static int CountNot(const std::string& shot, int left, int top, uint8_t r, uint8_t g, uint8_t b) {
    imaging::Initialize();
    imaging::Image* picture = imaging::ReadImage(shot.c_str());
    if (!picture) return -1;
    std::vector<uint8_t> view(256 * 256 * 4);
    bool read = imaging::ExportPixels(picture, left, top, 256, 256, "BGRA", view.data());
    imaging::DestroyImage(picture);
    if (!read) return -1;
    int other = 0;
    for (size_t i = 0; i < view.size(); i += 4) other += !(view[i] == b && view[i + 1] == g && view[i + 2] == r);
    return other;
  }
  // Presses Return on the newest window named `name` other than `except`.
  bool DismissBox(const std::string& name, const std::string& except) {
    std::string box;
    bool found = Eventually([&] {
      for (const std::string& id : Windows(name))
        if (id != except) box = id;
      return !box.empty();
    });
    if (found) {
      Tool({"windowfocus", "--sync", box});
      Tool({"key", "--window", box, "Return"});
    }
    return found;
  }


  // The tips of the day open at start over the main window; Escape closes them.
  bool CloseTips() {
    std::vector<std::string> tips;
    if (!Eventually([&] { return !(tips = Windows(kTips)).empty(); }, 60)) return false;
    Tool({"windowfocus", "--sync", tips.front()});
    Tool({"key", "--window", tips.front(), "Escape"});
    return Eventually([&] { return Windows(kTips).empty(); });
  }

  std::string display;
  std::unique_ptr<testsupport::XvfbServer> server;  // the X server for the life of the test
  testsupport::AppCopy app;
  testsupport::TempDir runtime, config, temp;
};

TEST_F(StudioUnderXvfb, ShowsItsWindowCentredAndAnswersKeysAndHandOver) {
  StudioProcess studio(app.str(), Env(), {});
  ASSERT_TRUE(CloseTips()) << studio.Output();
  std::vector<std::string> windows;
  ASSERT_TRUE(Eventually([&] { return !(windows = Windows("Lumora Studio")).empty(); }));
  std::string main = windows.front();
  int x = 0, y = 0, w = 0, h = 0;
  // Shown where it was placed (the window appears first and is then centred).
  ASSERT_TRUE(Eventually([&] { return Geometry(main, &x, &y, &w, &h) && x == (kScreenWidth - w) / 2; }));
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_EQ(x, (kScreenWidth - w) / 2) << Tool({"getwindowgeometry", "--shell", main});
  EXPECT_EQ(y, (kScreenHeight - h) / 2);
  // The skinned window is drawn: its preview shows the empty grey view.
  EXPECT_TRUE(Eventually([&] { return CountNot(Screenshot("studio_xvfb_start.png"), x + 17, y + 77, 0x64, 0x74, 0x70) == 0; }));

  // Dragging the top strip moves the window with the pointer.
  Tool({"mousemove", std::to_string(x + 400), std::to_string(y + 12)});
  Tool({"mousedown", "1"});
  int nx = x, ny = y, step = 0;
  bool moved = Eventually([&] {
    ++step;
    Tool({"mousemove", std::to_string(x + 400 + step), std::to_string(y + 12 + step)});
    return Geometry(main, &nx, &ny, &w, &h) && (nx != x || ny != y);
  }, 20);
  Tool({"mouseup", "1"});
  EXPECT_TRUE(moved);
  EXPECT_GT(nx, x);
  EXPECT_GT(ny, y);
  EXPECT_LE(nx - x, step);
  Screenshot("studio_xvfb_moved.png");

  // The page-5 key needs a scene: its message; the page-2 key presses the Object tab.
  // Keys reach the window once it has the focus: the key is repeated until the box shows.
  bool boxShown = Eventually([&] {
    Tool({"windowfocus", "--sync", main});
    Tool({"key", "--window", main, "ctrl+5"});
    return Eventually([&] { return Windows("Lumora Studio").size() > 1; }, 2);
  }, 20);
  EXPECT_TRUE(boxShown);
  EXPECT_TRUE(DismissBox("Lumora Studio", main));
  EXPECT_TRUE(studio.WaitFor("Open a project or a model first.", 20)) << studio.Output();
  // The Object tab opens its Advance panel (open in a fresh settings file) by its command.
  auto clicks = [&] {
    size_t n = 0;
    for (size_t at = 0; (at = studio.Output().find("advance panel of step 2 ", at)) != std::string::npos; ++at) ++n;
    return n;
  };
  size_t before = clicks();
  // The focus may still be on its way back from the closed box: the key is repeated until it lands.
  EXPECT_TRUE(Eventually([&] {
    Tool({"windowfocus", "--sync", main});
    Tool({"key", "--window", main, "ctrl+2"});
    return Eventually([&] { studio.WaitFor("\x01", 1); return clicks() > before; }, 2);
  }, 20)) << studio.Output();
  Screenshot("studio_xvfb_object_tab.png");

  // A second start hands its file over and ends without a window.
  testsupport::TempDir work;
  work.write("Logo.scx", "x");
  std::string name = (work.path() / "Logo.scx").string();
  StudioProcess second(app.str(), Env(), {name});
  EXPECT_EQ(second.WaitExit(60), 0);
  EXPECT_EQ(second.Output().find(kTips), std::string::npos) << second.Output();
  std::string lowered = name;
  for (char& c : lowered) c = static_cast<char>(tolower(c));
  EXPECT_TRUE(studio.WaitFor("OpenFileByName \"" + lowered + "\"", 20)) << studio.Output();
  // The file is no model: its refusal has a box of its own, closed by Return once it has the
  // focus (the key is repeated until it lands).
  EXPECT_TRUE(Eventually([&] {
    if (Windows("Lumora Studio").size() == 1u) return true;
    DismissBox("Lumora Studio", main);
    return false;
  }, 40)) << studio.Output();
}

TEST_F(StudioUnderXvfb, AMissingParameterFileEndsTheStartWithItsNumber) {
  fs::remove(app.path() / "Lustre_par.ini");
  StudioProcess studio(app.str(), Env(), {});
  EXPECT_TRUE(DismissBox("Lumora Studio", ""));
  EXPECT_EQ(studio.WaitExit(60), 0);
  EXPECT_NE(studio.Output().find("(19) !"), std::string::npos) << studio.Output();
}

TEST_F(StudioUnderXvfb, WithoutItsPlugInTheEngineIsReportedAndTheViewStaysEmpty) {
  fs::remove(app.path() / "lustre.pxr");
  StudioProcess studio(app.str(), Env(), {});
  EXPECT_TRUE(DismissBox("Lumora Studio", ""));
  // The box's text is logged once it is answered.
  EXPECT_TRUE(studio.WaitFor("The image engine could not be started.", 30)) << studio.Output();
  ASSERT_TRUE(CloseTips()) << studio.Output();
  std::vector<std::string> windows;
  ASSERT_TRUE(Eventually([&] { return !(windows = Windows("Lumora Studio")).empty(); }));
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(Eventually([&] { return Geometry(windows.front(), &x, &y, &w, &h) && x == (kScreenWidth - w) / 2; }));
  // The preview (256 x 256 at (16, 76) in the client area, inside the one-pixel border) is the plain grey view once shown.
  int other = -1;
  Eventually([&] {
    other = CountNot(Screenshot("studio_xvfb_no_engine.png"), x + 17, y + 77, 0x64, 0x74, 0x70);
    return other == 0;
  });
  EXPECT_EQ(other, 0);
}

// The step tabs in skin order: PageId and the left edge of the tab (63 x 28 at y 36).
struct TabSpot {
  int page;
  int left;
};
const TabSpot kTabs[] = {{2, 74},  {3, 139}, {4, 204}, {5, 269},  {6, 334},  {7, 399},
                         {8, 464}, {9, 529}, {10, 594}, {1, 8}};

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
  return n;
}

TEST_F(StudioUnderXvfb, EveryTabShowsItsStepAndTheDialogTabsComeBack) {
  StudioProcess steps(app.str(), Env(), {app.str()}, STEPS_VIEW);
  ASSERT_TRUE(steps.WaitFor("ready", 60)) << steps.Output();
  std::vector<std::string> windows;
  ASSERT_TRUE(Eventually([&] { return !(windows = Windows("Lumora Studio")).empty(); }));
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(Eventually([&] { return Geometry(windows.front(), &x, &y, &w, &h) && x == (kScreenWidth - w) / 2; }));
  // The pointer enters the child before the press, as a hand moves it there.
  auto click = [&](int cx, int cy) {
    Tool({"mousemove", std::to_string(x + cx - 3), std::to_string(y + cy - 3)});
    Tool({"mousemove", std::to_string(x + cx), std::to_string(y + cy)});
    Tool({"mousedown", "1"});
    Tool({"mouseup", "1"});
  };
  for (const TabSpot& tab : kTabs) {
    std::string line = "page " + std::to_string(tab.page) + "\n";
    size_t before = Count(steps.Output(), line);
    // The first events may reach the window before the pointer is known inside it: the
    // click is repeated until the step changes (a second click on the current tab is no-op).
    EXPECT_TRUE(Eventually([&] {
      click(tab.left + 31, 50);
      return Eventually([&] { steps.WaitFor("\x01", 1); return Count(steps.Output(), line) > before; }, 2);
    }, 30)) << tab.page << "\n" << steps.Output();
    Screenshot("studio_step_" + std::to_string(tab.page) + ".png");
  }
  // The Object step's Advance toggle twice: closed, then open again.
  click(74 + 31, 50);
  ASSERT_TRUE(Eventually([&] { steps.WaitFor("\x01", 1); return Count(steps.Output(), "page 2\n") >= 2; }, 20));
  size_t closes = Count(steps.Output(), "advance panel of step 2 closed");
  click(372 + 362 + 25, 316 + 6 + 12);
  EXPECT_TRUE(Eventually([&] {
    steps.WaitFor("\x01", 1);
    return Count(steps.Output(), "advance panel of step 2 closed") > closes;
  }, 20)) << steps.Output();
  Screenshot("studio_step_2_closed.png");
  click(372 + 362 + 25, 316 + 6 + 12);
  Screenshot("studio_step_2_open.png");
  // The web and composer tabs run their dialogs and leave the step as it was.
  size_t pages = Count(steps.Output(), "page ");
  click(659 + 31, 50);
  EXPECT_TRUE(steps.WaitFor("web dialog opened", 20)) << steps.Output();
  Screenshot("studio_web_dialog.png");
  Tool({"key", "Escape"});
  EXPECT_TRUE(steps.WaitFor("web dialog closed", 20)) << steps.Output();
  click(724 + 31, 50);
  EXPECT_TRUE(steps.WaitFor("composer dialog opened", 20)) << steps.Output();
  Screenshot("studio_composer_dialog.png");
  Tool({"key", "Escape"});
  EXPECT_TRUE(steps.WaitFor("composer dialog closed", 20)) << steps.Output();
  steps.WaitFor("\x01", 1);
  EXPECT_EQ(Count(steps.Output(), "page "), pages);
  Screenshot("studio_step_after_dialogs.png");
}

}  // namespace
