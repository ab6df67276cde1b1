// Motion: the user picks an animation template on the Animation step, plays it, exports an
// animated GIF that loops, and a BMP series of frames 2 to 5 twice into the same place,
// agreeing the second time to replace the files.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "journey.h"
#include "testsupport/wait_until.h"

namespace fs = std::filesystem;

namespace journeys {
namespace {

// A fresh studio plays at 10 frames a second; GIF delays are in hundredths of a second.
constexpr int kFrameRate = 10;
// The picture size of the first example project (its Size list shows 256X192).
constexpr char kExampleSize[] = "256x192";
// The export step's option panels lie below its 60 high tab panel, inset by the host's frame.
constexpr int kExportTabsHeight = 60;
constexpr int kOptionInset = 2;

// The number after `key` in the newest debug line holding it; -1 when there is none.
int LastNumberAfter(const std::string& text, const std::string& key) {
  size_t at = text.rfind(key);
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + key.size());
}

// Waits until the file exists and keeps its size between two looks.
bool WaitStable(const fs::path& file) {
  std::uintmax_t last = static_cast<std::uintmax_t>(-1);
  return testsupport::WaitUntil(
      [&] {
        std::error_code error;
        std::uintmax_t size = fs::file_size(file, error);
        bool stable = !error && size > 0 && size == last;
        last = error ? static_cast<std::uintmax_t>(-1) : size;
        return stable;
      },
      testsupport::kWaitBound, file.string() + " written");
}

class MotionJourney : public Journey {
 protected:
  // A child's rectangle on the screen, for a skin placed at (dx, dy) in the main window.
  HitRect OnScreen(const HitRect& r, int dx, int dy) const {
    return {main.x + dx + r.x, main.y + dy + r.y, r.width, r.height};
  }

  // Whether the window titled `title` was hidden or destroyed after event `from` (no wait).
  bool Gone(const std::string& title, size_t from) const {
    std::vector<testsupport::WindowEvent> events = windows->Events();
    for (size_t i = from; i < events.size(); ++i)
      if (events[i].title == title && (events[i].event == "hidden" || events[i].event == "destroyed")) return true;
    return false;
  }

  // Clicks a point of the main window until the area (screen coordinates) looks different.
  bool ClickChanges(int x, int y, const HitRect& area, int clicks = 1) {
    std::string before = (work / "before.png").string(), probe = (work / "probe.png").string();
    if (!server->Capture(before)) return false;
    return ClickUntil(main, x, y, [&] { return server->Capture(probe) && Differs(before, probe, area); }, clicks);
  }

  // A save dialog titled `title`: the path typed into its name field and accepted.
  void SaveAs(const std::string& title, const fs::path& path, size_t from) {
    testsupport::WindowEvent dialog = WaitPainted(title, from);
    ASSERT_FALSE(dialog.event.empty()) << Debug();
    // The name field of the file dialog, in its window.
    const HitRect field{93, 193, 232, 18};
    const HitRect fieldOnScreen{dialog.x + field.x, dialog.y + field.y, field.width, field.height};
    std::string probe = (work / "probe.png").string();
    EXPECT_TRUE(testsupport::WaitUntil(
        [&] {
          Click(dialog, field.centreX(), field.centreY());
          server->Xdotool({"key", "ctrl+a", "BackSpace"});
          server->Xdotool({"type", "--delay", "20", path.string()});
          return server->Capture(probe) && Spread(probe, fieldOnScreen) > 0.05;
        },
        testsupport::kWaitBound, "the typed name in " + title));
    Shot("save-" + path.filename().string());
    KeysUntil(title, "Return", [&] { return Gone(title, from); });
  }

  // Clicks a child of an export option panel (skin `skin`) until `done` holds.
  bool ClickOption(const std::string& skin, const std::string& name, const std::function<bool()>& done) {
    HitRect child = Child(skin, name);
    return ClickUntil(main, optionX + child.centreX(), optionY + child.centreY(), done);
  }

  testsupport::WindowEvent main;
  int optionX = 0, optionY = 0;
};

TEST_F(MotionJourney, TemplatePlaysAndExportsALoopingGifAndAReplacedBmpSeries) {
  size_t studio = Start();
  WaitPainted(kStudioTitle);
  CloseTips();
  main = WaitPainted(kStudioTitle);
  HitRect galleryPlace = Child("Effect2", "#Gallery");
  HitRect gallery = OnScreen(galleryPlace, 0, 0);

  // 1. An example project gives the scene to animate (the Animation step waits for one).
  HitRect first = Child("Gallery", "#TP1");
  HitRect preview = OnScreen(Child("Effect2", "#Display"), 0, 0);
  std::string probe = (work / "probe.png").string();
  EXPECT_TRUE(ClickUntil(main, galleryPlace.x + first.centreX(), galleryPlace.y + first.centreY(), [&] {
    return server->Capture(probe) && Spread(probe, preview) > 0.02;
  }, 2)) << Debug(studio);
  // The Animation step: its gallery shows the templates; a double click picks the first.
  HitRect tab = Child("Effect2", "@1Animat");
  EXPECT_TRUE(ClickChanges(tab.centreX(), tab.centreY(), gallery));
  Shot("animation-step");
  const std::string picked = "3602 m_oImageDesc.oAnmDesc.iFrameCount = ";
  EXPECT_TRUE(ClickUntil(main, galleryPlace.x + first.centreX(), galleryPlace.y + first.centreY(),
                         [&] { return Count(Debug(studio), picked) > 0; }, 2))
      << Debug(studio);
  const int frames = LastNumberAfter(Debug(studio), picked);
  ASSERT_GT(frames, 5) << Debug(studio);
  ShotOf(main, "template-picked");

  // 2. Play: the player bar's frame number moves.
  HitRect bar = Child("Effect2", "#MPP");
  HitRect play = Child("Mpp", "Play");
  HitRect number = OnScreen(Child("Mpp", "#CText"), bar.x, bar.y);
  EXPECT_TRUE(ClickChanges(bar.x + play.centreX(), bar.y + play.centreY(), number)) << Debug(studio);
  ShotOf(main, "playing");

  // 3. The Export step, GIF: loop switched off and on again, all frames exported.
  HitRect exportTab = Child("Effect2", "@1Export");
  EXPECT_TRUE(ClickChanges(exportTab.centreX(), exportTab.centreY(), gallery));
  optionX = galleryPlace.x + kOptionInset;
  optionY = galleryPlace.y + kExportTabsHeight + kOptionInset;
  HitRect gifTab = Child("Op10", "@1GIF");
  Click(main, galleryPlace.x + gifTab.centreX(), galleryPlace.y + gifTab.centreY());
  Shot("export-gif");
  HitRect loop = Child("output-gif", "%loop");
  HitRect loopOnScreen = OnScreen(loop, optionX, optionY);
  std::string loopOn = Shot("loop-default");
  EXPECT_TRUE(ClickChanges(optionX + loop.centreX(), optionY + loop.centreY(), loopOnScreen));
  EXPECT_TRUE(ClickChanges(optionX + loop.centreX(), optionY + loop.centreY(), loopOnScreen));
  std::string loopAgain = Shot("loop-on");
  EXPECT_FALSE(Differs(loopOn, loopAgain, loopOnScreen)) << "the loop toggle is back as it started";

  fs::path gif = work / "motion.gif";
  size_t from = windows->size();
  const std::string gifTitle = "Export a GIF animation";
  EXPECT_TRUE(ClickOption("output-gif", "Export", [&] { return !windows->Current(gifTitle).event.empty(); }));
  SaveAs(gifTitle, gif, from);
  ASSERT_TRUE(WaitStable(gif)) << Debug(studio);
  std::string identified = Tool({"/usr/bin/identify", "-format", "%wx%h\n", gif.string()});
  std::string expected;
  for (int i = 0; i < frames; ++i) expected += std::string(kExampleSize) + "\n";
  EXPECT_EQ(identified, expected) << "every frame of the animation at the project's size";
  std::string info = Tool({"/usr/bin/gifsicle", "--info", gif.string()});
  EXPECT_NE(info.find("loop forever"), std::string::npos) << info;
  char delay[32];
  std::snprintf(delay, sizeof delay, "delay %d.%02ds", 100 / kFrameRate / 100, 100 / kFrameRate % 100);
  EXPECT_EQ(Count(info, "delay "), static_cast<size_t>(frames)) << info;
  EXPECT_EQ(Count(info, delay), static_cast<size_t>(frames)) << info;

  // 4. BMP, frames 2 to 5, into a folder of its own; then the same again, replacing them.
  fs::path folder = work / "series";
  fs::create_directories(folder);
  HitRect bmpTab = Child("Op10", "@1BMP");
  const HitRect options = OnScreen(Child("Advance10", "#Pos"), galleryPlace.x, galleryPlace.y + kExportTabsHeight);
  EXPECT_TRUE(ClickChanges(galleryPlace.x + bmpTab.centreX(), galleryPlace.y + bmpTab.centreY(), options));
  HitRect range = Child("output-bmp", "@1range3");
  EXPECT_TRUE(ClickChanges(optionX + range.centreX(), optionY + range.centreY(), OnScreen(range, optionX, optionY)));
  for (const auto& [box, value] : {std::pair{"#range3a", "2"}, std::pair{"#range3b", "5"}}) {
    HitRect place = Child("output-bmp", box);
    Click(main, optionX + place.centreX(), optionY + place.centreY());
    // A box holds up to four digits; its text is wiped from the end.
    server->Xdotool({"key", "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace"});
    server->Xdotool({"type", "--delay", "40", value});
  }
  Shot("bmp-range");
  const std::string bmpTitle = "Export a BMP picture";
  std::vector<fs::path> series;
  for (int frame = 2; frame <= 5; ++frame) series.push_back(folder / ("frame00" + std::to_string(frame) + ".bmp"));
  auto exportSeries = [&] {
    size_t opened = windows->size();
    EXPECT_TRUE(ClickOption("output-bmp", "Export", [&] { return !windows->Current(bmpTitle).event.empty(); }));
    SaveAs(bmpTitle, folder / "frame.bmp", opened);
  };
  exportSeries();
  for (const fs::path& file : series) {
    ASSERT_TRUE(WaitStable(file)) << Debug(studio);
    EXPECT_TRUE(Tool({"/usr/bin/identify", "-format", "%m", file.string()}).starts_with("BMP")) << file;
  }
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  EXPECT_EQ(names.size(), 4u) << testing::PrintToString(names);

  // Marked old, so that a replaced file shows by its time.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const fs::path& file : series) fs::last_write_time(file, old);
  size_t asked = windows->size();
  exportSeries();
  testsupport::WindowEvent question = WaitPainted("Replace files", asked);
  ASSERT_FALSE(question.event.empty()) << Debug(studio);
  Shot("replace-asked");
  KeysUntil("Replace files", "Return", [&] { return Gone("Replace files", asked); });
  for (const fs::path& file : series)
    EXPECT_TRUE(testsupport::WaitUntil([&] { return fs::last_write_time(file) > old && WaitStable(file); },
                                       testsupport::kWaitBound, file.string() + " replaced"));
  ShotOf(main, "series-replaced");
}

}  // namespace
}  // namespace journeys
