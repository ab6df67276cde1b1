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

class MotionJourney : public Journey {
 protected:
  // A child's rectangle on the screen, for a skin placed at (dx, dy) in the main window.
  HitRect OnScreen(const HitRect& r, int dx, int dy) const { return Journey::OnScreen(main, r, dx, dy); }

  bool ClickChanges(int x, int y, const HitRect& area) { return Journey::ClickChanges(main, x, y, area); }

  testsupport::WindowEvent main;
};

TEST_F(MotionJourney, TemplatePlaysAndExportsALoopingGifAndAReplacedBmpSeries) {
  size_t studio = 0;
  main = StartShown(&studio);
  HitRect galleryPlace = Child("Effect2", "#Gallery");
  HitRect gallery = OnScreen(galleryPlace, 0, 0);

  // 1. An example project gives the scene to animate; the Animation step's first template.
  const int frames = PickFirstTemplate(main, studio);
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
  const HitRect options = ExportOptionsPlace();
  const int optionX = options.x, optionY = options.y;
  // The GIF panel may be the one shown already: one click, then its picture once still.
  HitRect gifTab = Child("Op10", "@1GIF");
  Click(main, galleryPlace.x + gifTab.centreX(), galleryPlace.y + gifTab.centreY());
  HitRect loop = Child("output-gif", "%loop");
  HitRect loopOnScreen = OnScreen(loop, optionX, optionY);
  // The switch is judged by its face, the accent colour when on: a loaded machine may paint the
  // panel late or in parts, so no earlier picture of it is trusted.
  const std::string loopProbe = (work / "loop.png").string();
  auto loopShows = [&](bool on) {
    if (!server->Capture(loopProbe)) return false;
    const int lit = ColourPixels(loopProbe, loopOnScreen, kAccent), all = loop.width * loop.height;
    return on ? lit > all / 2 : lit >= 0 && lit < all / 10;
  };
  EXPECT_TRUE(testsupport::WaitUntil([&] { return loopShows(true); }, testsupport::kWaitBound, "the loop switch on"));
  Shot("export-gif");
  const int loopX = optionX + loop.centreX(), loopY = optionY + loop.centreY();
  EXPECT_TRUE(ClickUntil(main, loopX, loopY, [&] { return loopShows(false); })) << "the loop switch turns off";
  EXPECT_TRUE(ClickUntil(main, loopX, loopY, [&] { return loopShows(true); })) << "and on again";
  Shot("loop-on");

  fs::path gif = work / "motion.gif";
  ExportAs(main, "output-gif", "Export a GIF animation", gif);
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
  EXPECT_TRUE(ShowExportPanel(main, "@1BMP"));
  SetBmpRange(main, 2, 5);
  Shot("bmp-range");
  std::vector<fs::path> series;
  for (int frame = 2; frame <= 5; ++frame) series.push_back(folder / ("frame00" + std::to_string(frame) + ".bmp"));
  auto exportSeries = [&] { ExportAs(main, "output-bmp", "Export a BMP picture", folder / "frame.bmp"); };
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
