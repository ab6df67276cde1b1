// Web: the user saves three pictures of three texts (PNG, JPG and BMP), makes a slideshow web
// page of them on the Web page and saves it; headless Chromium decodes every picture of the
// saved page and reports no console error. On the Composer page the user joins two GIF clips
// with a dissolve and saves the animation; identify reads its frames and delays.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "journey.h"

namespace fs = std::filesystem;

namespace journeys {
namespace {

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Lines of `text` that start with `head`, without it.
std::vector<std::string> LinesStarting(const std::string& text, const std::string& head) {
  std::vector<std::string> found;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with(head)) found.push_back(line.substr(head.size()));
  return found;
}

class WebJourney : public Journey {
 protected:
  // The main window up, the tips closed, the Text step shown (the pointer is then known in the
  // main window: a single click opens a page dialog, and a second one never waits behind it).
  void Begin() {
    WaitPainted(kStudioTitle);
    CloseTipsByTheirButton();
    main_ = WaitPainted(kStudioTitle);
    HitRect tab = Child("Effect2", "@1Text");
    EXPECT_TRUE(ClickUntil(main_, tab.centreX(), tab.centreY(),
                           [&] { return Count(Debug(), "advance panel of step 3 opened") > 0; }))
        << Debug();
  }

  // Closes the tips of the day by their Close button (242, 164 dialog units, 50 x 16, of 300
  // across): after Escape closed them, an Escape key-down was seen to reach a dialog opened
  // seconds later and cancel it.
  void CloseTipsByTheirButton() {
    testsupport::WindowEvent tips = WaitPainted(kTipsTitle);
    const double unit = tips.width / 300.0;
    EXPECT_TRUE(ClickUntil(tips, static_cast<int>(267 * unit), static_cast<int>(172 * unit) + 20,
                           [&] { return windows->Current(kTipsTitle).event.empty(); }));
  }

  // Types `text` on the Text step and applies it: the preview changes.
  void ApplyText(const std::string& text) {
    HitRect oper = Child("Effect2", "#Oper");
    HitRect preview = Child("Effect2", "#Display");
    HitRect onScreen{main_.x + preview.x, main_.y + preview.y, preview.width, preview.height};
    int top = oper.y - 1;  // the text step's panel sits one pixel above the step place
    HitRect input = Child("Operation3", "#TextIn");
    HitRect inputOnScreen{main_.x + oper.x + input.x, main_.y + top + input.y, input.width, input.height};
    std::string probe = (work / "probe.png").string(), before = (work / "before.png").string();
    ASSERT_TRUE(server->Capture(before));
    EXPECT_TRUE(testsupport::WaitUntil(
        [&] {
          // After a dialog closed the keyboard goes nowhere until a window takes it again.
          FocusNewest(kStudioTitle);
          ReplaceText(main_, oper.x + input.centreX(), top + input.centreY(), text, 24);
          return server->Capture(probe) && Differs(before, probe, inputOnScreen) && Spread(probe, inputOnScreen) > 0.05;
        },
        testsupport::kWaitBound, "the typed text \"" + text + "\" in the text field"));
    HitRect apply = Child("Operation3", "apply");
    EXPECT_TRUE(ClickUntil(main_, oper.x + apply.centreX(), top + apply.centreY(), [&] {
      return server->Capture(probe) && Differs(before, probe, onScreen) && Spread(probe, onScreen) > 0.02;
    })) << Debug();
  }

  // Clicks the child at (x, y) of `where` until the file dialog titled `title` is painted, types
  // `path` into its name field and accepts it; true when the studio was given the path.
  bool ChooseFile(const testsupport::WindowEvent& where, int x, int y, const std::string& title,
                  const std::string& path) {
    size_t from = windows->size();
    const std::string answer = "] " + title + ": " + path + " -> 1";
    size_t answered = Count(Debug(), answer);
    if (!ClickUntil(where, x, y, [&] { return !windows->Current(title).event.empty(); })) return false;
    testsupport::WindowEvent dialog = WaitPainted(title, from);
    ShotOf(dialog, fs::path(path).filename().string() + "-dialog");
    // The name field: 60, 114 dialog units from the corner of the 280-unit wide dialog, below
    // its caption; a dialog unit is about as high as it is wide in the dialog font.
    const double unit = dialog.width / 280.0;
    const int nameX = static_cast<int>(137 * unit), nameY = static_cast<int>(120 * unit) + 20;
    return testsupport::WaitUntil(
        [&] {
          std::vector<std::string> ids = XWindows(title);
          if (ids.size() > 1) {  // a warning of the same caption over the dialog: a mistyped name
            FocusNewest(title);
            server->Xdotool({"key", "Return"});
            return false;
          }
          if (!ids.empty()) {
            FocusNewest(title);
            ReplaceText(dialog, nameX, nameY, path, 2 * path.size());
            server->Xdotool({"key", "Return"});
          }
          return testsupport::PollUntil([&] { return Count(Debug(), answer) > answered; }, std::chrono::seconds(5));
        },
        testsupport::kWaitBound, title + " to take " + path);
  }

  // Clicks into a text field at (x, y) of `where` and replaces up to `held` characters in it
  // with `text`, by keys without modifiers: the next try mends what a lost key spoilt.
  void ReplaceText(const testsupport::WindowEvent& where, int x, int y, const std::string& text, size_t held) {
    Click(where, x, y);
    server->Xdotool({"key", "End"});
    server->Xdotool({"key", "--repeat", std::to_string(held), "--delay", "5", "BackSpace"});
    server->Xdotool({"type", "--delay", "20", text});
  }

  // Gives the keyboard to the newest window titled `title`.
  bool FocusNewest(const std::string& title) {
    std::vector<std::string> ids = XWindows(title);
    if (ids.empty()) return false;
    server->Xdotool({"windowfocus", "--sync", ids.back()});
    return true;
  }

  // Clicks the tab of a page dialog once and waits for the dialog to say it opened.
  testsupport::WindowEvent OpenPageDialog(const std::string& tab, const std::string& opened, int width) {
    size_t from = windows->size(), before = Count(Debug(), opened);
    HitRect place = Child("Effect2", tab);
    Click(main_, place.centreX(), place.centreY());
    EXPECT_TRUE(WaitForDebug(opened, before)) << Debug();
    return WaitUntitled(from, width, 0, "a page dialog");
  }

  // Clicks (x, y) of `where` until the rectangle `area` of the window changes on the screen.
  bool ClickUntilChanged(const testsupport::WindowEvent& where, int x, int y, const HitRect& area) {
    std::string before = (work / "unchanged.png").string(), probe = (work / "probe.png").string();
    HitRect onScreen{where.x + area.x, where.y + area.y, area.width, area.height};
    return server->Capture(before) &&
           ClickUntil(where, x, y, [&] { return server->Capture(probe) && Differs(before, probe, onScreen); });
  }

  // Waits until `file` exists with a size that stays the same between two looks.
  bool WaitWritten(const fs::path& file) {
    std::uintmax_t last = 0;
    return testsupport::WaitUntil(
        [&] {
          std::error_code error;
          std::uintmax_t size = fs::file_size(file, error);
          bool stable = !error && size > 0 && size == last;
          last = error ? 0 : size;
          return stable;
        },
        testsupport::kWaitBound, file.string() + " written");
  }

  testsupport::WindowEvent main_;
};

TEST_F(WebJourney, ThreeSavedPicturesMakeASlideshowPageThatChromiumShows) {
  Start();
  Begin();
  fs::path stills = work / "stills", site = work / "site";
  fs::create_directories(stills);
  fs::create_directories(site);

  // Three texts, each saved as a picture of its own format.
  struct Still {
    const char* text;
    const char* name;
    const char* format;  // how identify's name of the format begins
  };
  const Still kStills[] = {{"sun", "sun.png", "PNG"}, {"moon", "moon.jpg", "JPEG"}, {"star", "star.bmp", "BMP"}};
  HitRect save = Child("Effect2", "Save");
  for (const Still& still : kStills) {
    ApplyText(still.text);
    ShotOf(main_, std::string("text-") + still.text);
    fs::path file = stills / still.name;
    ASSERT_TRUE(ChooseFile(main_, save.centreX(), save.centreY(), "Save the picture", file.string())) << Debug();
    ASSERT_TRUE(WaitWritten(file));
    int code = -1;
    std::string format = Tool({"/usr/bin/identify", "-format", "%m %w %h", file.string()}, &code);
    EXPECT_EQ(code, 0) << file;
    EXPECT_TRUE(format.starts_with(still.format)) << file << ": " << format;
  }
  // Three different looks.
  for (size_t a = 0; a < 3; ++a)
    for (size_t b = a + 1; b < 3; ++b) {
      int code = -1;
      Tool({"/usr/bin/compare", "-metric", "AE", (stills / kStills[a].name).string(),
            (stills / kStills[b].name).string(), "null:"},
           &code);
      EXPECT_EQ(code, 1) << kStills[a].name << " and " << kStills[b].name << " look the same";
    }

  // The Web page: the slideshow with the three pictures, saved into a folder of its own.
  testsupport::WindowEvent web = OpenPageDialog("@1Web", "web dialog opened", 500);
  ShotOf(web, "web-dialog");
  HitRect effects = Child("Web", "inter1"), effectFace = Child("Web", "#inter");
  Click(web, effects.centreX(), effects.centreY());
  ShotOf(web, "web-effects-open");
  // The list opens below the effect's face, a row of the dialog font (13 pixels) an effect; the
  // slideshow is the fifth.
  constexpr int kSlideshowRow = 4, kRowHeight = 13;
  Click(web, effectFace.x + 20, effectFace.y + effectFace.height + 2 + kSlideshowRow * kRowHeight + kRowHeight / 2);
  ShotOf(web, "web-slideshow");
  HitRect add = Child("Web", "Add");
  for (const Still& still : kStills)
    ASSERT_TRUE(ChooseFile(web, add.centreX(), add.centreY(), "Choose a picture", (stills / still.name).string()))
        << Debug();
  ShotOf(web, "web-three-pictures");
  fs::path page = site / "slides.htm";
  HitRect savePage = Child("Web", "save");
  ASSERT_TRUE(ChooseFile(web, savePage.centreX(), savePage.centreY(), "Save the web page", page.string())) << Debug();
  ASSERT_TRUE(WaitWritten(page));
  for (const Still& still : kStills) EXPECT_TRUE(WaitWritten(site / still.name)) << still.name;
  EXPECT_NE(ReadText(page).find("nextbtn"), std::string::npos) << "not a slideshow:\n" << ReadText(page);

  // Chromium decodes every picture of the page and reports no console error.
  std::vector<std::string> check{"/usr/bin/python3", LUMORA_CHECK_PAGE, page.string()};
  for (const Still& still : kStills) check.insert(check.end(), {"--image", still.name});
  int code = -1;
  std::string report = Tool(check, &code);
  EXPECT_EQ(code, 0) << report;
  std::vector<std::string> images = LinesStarting(report, "image ");
  EXPECT_GE(images.size(), 4u) << report;  // the page's own img element and the three pictures
  for (const std::string& image : images) EXPECT_GT(std::atoi(image.substr(image.rfind(' ') + 1).c_str()), 0) << image;
  EXPECT_TRUE(LinesStarting(report, "error ").empty()) << report;
}

TEST_F(WebJourney, TwoClipsJoinedByADissolveSaveAsOneAnimation) {
  Start();
  Begin();
  // The clips: four frames of 20 hundredths of a second and three of 30, all 64 x 48.
  fs::path clips = work / "clips";
  fs::create_directories(clips);
  const fs::path first = clips / "colours.gif", second = clips / "greys.gif";
  int code = -1;
  Tool({"/usr/bin/convert", "-delay", "20", "-size", "64x48", "xc:red", "xc:green", "xc:blue", "xc:yellow",
        first.string()},
       &code);
  ASSERT_EQ(code, 0);
  Tool({"/usr/bin/convert", "-delay", "30", "-size", "64x48", "xc:white", "xc:gray50", "xc:black", second.string()},
       &code);
  ASSERT_EQ(code, 0);

  testsupport::WindowEvent composer = OpenPageDialog("@1Comp", "composer dialog opened", 540);
  HitRect add = Child("Composer", "Add");
  for (const fs::path& clip : {first, second})
    ASSERT_TRUE(ChooseFile(composer, add.centreX(), add.centreY(), "Choose a picture", clip.string())) << Debug();
  ShotOf(composer, "composer-two-clips");

  // The join is the list's second line (a row of the dialog font, 13 pixels): a dissolve, two
  // frames long.
  HitRect list = Child("Composer", "#List");
  constexpr int kRowHeight = 13;
  EXPECT_TRUE(ClickUntilChanged(composer, list.x + 40, list.y + 1 + kRowHeight + kRowHeight / 2, list));
  HitRect dissolve = Child("Composer", "@2Diss"), longer = Child("Composer", "DisLen1");
  HitRect length = Child("Composer", "#DisLen");
  EXPECT_TRUE(ClickUntilChanged(composer, dissolve.centreX(), dissolve.centreY(), dissolve));
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(ClickUntilChanged(composer, longer.centreX(), longer.centreY(), length));
  ShotOf(composer, "composer-dissolve");

  fs::path result = work / "joined.gif";
  HitRect save = Child("Composer", "SaveRe");
  ASSERT_TRUE(ChooseFile(composer, save.centreX(), save.centreY(), "Save the composed animation", result.string()))
      << Debug();
  ASSERT_TRUE(WaitWritten(result));
  // Two frames of the first clip, the two of the dissolve (a second each), the last of the second.
  std::string frames = Tool({"/usr/bin/identify", "-format", "%m %wx%h %T\n", result.string()}, &code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(frames, "GIF 64x48 20\nGIF 64x48 20\nGIF 64x48 100\nGIF 64x48 100\nGIF 64x48 30\n");
}

}  // namespace
}  // namespace journeys
