// Web: the user saves three pictures of three texts (PNG, JPG and BMP), makes a slideshow web
// page of them on the Web page, previews it through the desktop's opener and saves it; headless
// Chromium decodes every picture of the previewed and the saved page and reports no console
// error. On the Composer page the user joins two GIF clips with a dissolve, plays, pauses and
// plays again, and saves the animation; identify reads its frames and delays.
#include <chrono>
#include <cstdio>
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

// A picture the user saves of a text.
struct Still {
  const char* text;
  const char* name;
  const char* format;  // how identify's name of the format begins
};

class WebJourney : public Journey {
 protected:
  // Chromium decodes every picture of the page, each by its name beside the page, and reports
  // no console error.
  template <size_t N>
  void ExpectPageShowsPictures(const fs::path& page, const Still (&stills)[N]) {
    std::vector<std::string> check{"/usr/bin/python3", LUMORA_CHECK_PAGE, page.string()};
    for (const Still& still : stills) {
      EXPECT_TRUE(fs::exists(page.parent_path() / still.name)) << still.name << " beside " << page;
      EXPECT_NE(ReadText(page).find(still.name), std::string::npos) << page << " never names " << still.name;
      check.insert(check.end(), {"--image", still.name});
    }
    int code = -1;
    std::string report = Tool(check, &code);
    EXPECT_EQ(code, 0) << page << ": " << report;
    std::vector<std::string> images = LinesStarting(report, "image ");
    EXPECT_GE(images.size(), N + 1) << report;  // the page's own img element and the pictures
    for (const std::string& image : images)
      EXPECT_GT(std::atoi(image.substr(image.rfind(' ') + 1).c_str()), 0) << page << ": " << image;
    EXPECT_TRUE(LinesStarting(report, "error ").empty()) << report;
  }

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
            Focus(title);
            server->Xdotool({"key", "Return"});
            return false;
          }
          if (!ids.empty()) {
            Focus(title);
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
    FocusAt(where, x, y);
    Click(where, x, y);
    server->Xdotool({"key", "End"});
    server->Xdotool({"key", "--repeat", std::to_string(held), "--delay", "5", "BackSpace"});
    server->Xdotool({"type", "--delay", "20", text});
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

  // Play: the composition plays in the preview, which shows different frames at two moments
  // (a capture may take longer than a frame shows: a composition that ended first plays again).
  void PlayChangesThePreview(const testsupport::WindowEvent& composer) {
    const HitRect play = Child("Composer", "Play"), preview = PreviewInWindow();
    const HitRect onScreen{composer.x + preview.x, composer.y + preview.y, preview.width, preview.height};
    const std::string before = (work / "before.png").string(), moment = (work / "moment.png").string(),
                      later = (work / "later.png").string();
    bool changed = false;
    for (int attempt = 0; attempt < 3 && !changed; ++attempt) {
      const size_t ended = Count(Debug(), kPlayedToItsEnd);
      ASSERT_TRUE(server->Capture(before));
      ASSERT_TRUE(ClickUntil(composer, play.centreX(), play.centreY(),
                             [&] { return server->Capture(moment) && Differs(before, moment, onScreen); }))
          << Debug();
      changed = testsupport::PollUntil(
          [&] {
            const bool over = Count(Debug(), kPlayedToItsEnd) > ended;
            return (server->Capture(later) && Differs(moment, later, onScreen)) || over;
          },
          testsupport::kWaitBound) && Differs(moment, later, onScreen);
      EXPECT_TRUE(WaitForDebug(kPlayedToItsEnd, ended)) << Debug();
    }
    EXPECT_TRUE(changed) << "the preview kept one frame while the composition played";
    Keep(moment, composer, "composer-playing-first");
    Keep(later, composer, "composer-playing-later");
    ShotOf(composer, "composer-played");
  }

  // Pause while the dissolve shows, then Play: the composition starts over and shows only the
  // frames from the paused one to its end.
  void PauseAndPlayResumeAtThePausedFrame(const testsupport::WindowEvent& composer) {
    const HitRect play = Child("Composer", "Play"), pause = Child("Composer", "Pause");
    const std::string kDissolveShown = std::string(kFrameShown) + "3\n";
    int paused = 0;
    // A pause that lands after the composition ended pauses at its first frame: play once more.
    for (int attempt = 0; attempt < 3 && paused < 2; ++attempt) {
      const size_t dissolves = Count(Debug(), kDissolveShown), pauses = Count(Debug(), kPausedAt);
      ASSERT_TRUE(ClickUntil(composer, play.centreX(), play.centreY(),
                             [&] { return Count(Debug(), kDissolveShown) > dissolves; }))
          << Debug();
      Click(composer, pause.centreX(), pause.centreY());
      if (testsupport::PollUntil([&] { return Count(Debug(), kPausedAt) > pauses; }, std::chrono::seconds(10)))
        paused = LastNumberAfter(Debug(), kPausedAt);
    }
    ASSERT_GE(paused, 2) << "no pause while the composition played:\n" << Debug();
    // The paused frame is shown and stays.
    const std::string still = (work / "still.png").string();
    EXPECT_TRUE(testsupport::WaitUntil([&] { return PreviewShows(composer, paused, still); }, testsupport::kWaitBound,
                                       "the paused frame in the preview"));
    Keep(still, composer, "composer-paused");

    const size_t from = Debug().size(), ended = Count(Debug(), kPlayedToItsEnd);
    ASSERT_TRUE(ClickUntil(composer, play.centreX(), play.centreY(),
                           [&] { return Count(Debug().substr(from), kFrameShown) > 0; }))
        << Debug();
    ASSERT_TRUE(WaitForDebug(kPlayedToItsEnd, ended)) << Debug();
    const std::string last = (work / "last.png").string();
    EXPECT_TRUE(testsupport::WaitUntil([&] { return PreviewShows(composer, kComposedFrames, last); },
                                       testsupport::kWaitBound, "the last frame in the preview"));
    Keep(last, composer, "composer-resumed-to-the-end");
    std::vector<int> frames;
    for (const std::string& number : LinesStarting(Debug().substr(from), kFrameShown))
      frames.push_back(std::atoi(number.c_str()));
    std::vector<int> expected;
    for (int frame = paused; frame <= kComposedFrames; ++frame) expected.push_back(frame);
    EXPECT_EQ(frames, expected) << "paused at frame " << paused;
  }

  // The preview's place in the composer page.
  HitRect PreviewInWindow() { return Child("Composer", "#PrevView"); }

  // Whether a capture (kept in `shot`) has the composition's frame `frame` (1-based) in the
  // middle of the preview, within a rounding of the dissolve's blends.
  bool PreviewShows(const testsupport::WindowEvent& composer, int frame, const std::string& shot) {
    struct Rgb {
      int r, g, b;
    };
    // Red and green of the first clip, the dissolve's blends of blue with white and of yellow
    // with grey, the second clip's black.
    static constexpr Rgb kFrames[kComposedFrames] = {
        {255, 0, 0}, {0, 128, 0}, {85, 85, 255}, {170, 170, 85}, {0, 0, 0}};
    const HitRect preview = PreviewInWindow();
    if (!server->Capture(shot)) return false;
    const std::string pixel = Tool({"/usr/bin/convert", shot, "-crop",
                                    "1x1+" + std::to_string(composer.x + preview.centreX()) + "+" +
                                        std::to_string(composer.y + preview.centreY()),
                                    "+repage", "-depth", "8", "txt:-"});
    Rgb seen{-1, -1, -1};
    const size_t at = pixel.find("0,0: (");
    if (at == std::string::npos ||
        std::sscanf(pixel.c_str() + at, "0,0: (%d,%d,%d", &seen.r, &seen.g, &seen.b) != 3)
      return false;
    const Rgb& want = kFrames[frame - 1];
    return std::abs(seen.r - want.r) <= 4 && std::abs(seen.g - want.g) <= 4 && std::abs(seen.b - want.b) <= 4;
  }

  static constexpr char kFrameShown[] = "composer shows frame ";
  static constexpr char kPausedAt[] = "composer paused at frame ";
  static constexpr char kPlayedToItsEnd[] = "composition played to its end";
  static constexpr int kComposedFrames = 5;  // two of the first clip, two of the dissolve, one of the second

  testsupport::WindowEvent main_;
};

TEST_F(WebJourney, ThreeSavedPicturesMakeASlideshowPageThatPreviewsAndChromiumShows) {
  Start();
  Begin();
  fs::path stills = work / "stills", site = work / "site";
  fs::create_directories(stills);
  fs::create_directories(site);

  // Three texts, each saved as a picture of its own format.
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

  // Preview hands the page written with its pictures to the desktop's opener.
  const fs::path openerLog = opener->script().string() + ".log";
  HitRect preview = Child("Web", "Preview");
  ASSERT_TRUE(ClickUntil(web, preview.centreX(), preview.centreY(), [&] { return fs::exists(openerLog); })) << Debug();
  const std::vector<testsupport::RecordingOpener::Call> calls = opener->Calls(1);
  ASSERT_FALSE(calls.back().empty());
  const fs::path previewed = calls.back().back();
  EXPECT_EQ(previewed, app.path() / "System" / "WebTemp" / "script.htm") << "the page's preview file";
  ASSERT_TRUE(WaitWritten(previewed));
  ShotOf(web, "web-previewed");
  ExpectPageShowsPictures(previewed, kStills);
  fs::path page = site / "slides.htm";
  HitRect savePage = Child("Web", "save");
  ASSERT_TRUE(ChooseFile(web, savePage.centreX(), savePage.centreY(), "Save the web page", page.string())) << Debug();
  ASSERT_TRUE(WaitWritten(page));
  for (const Still& still : kStills) EXPECT_TRUE(WaitWritten(site / still.name)) << still.name;
  EXPECT_NE(ReadText(page).find("nextbtn"), std::string::npos) << "not a slideshow:\n" << ReadText(page);

  ExpectPageShowsPictures(page, kStills);
}

TEST_F(WebJourney, TwoClipsJoinedByADissolvePlayAndSaveAsOneAnimation) {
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
  PlayChangesThePreview(composer);
  PauseAndPlayResumeAtThePausedFrame(composer);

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
