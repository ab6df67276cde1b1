// Play: an animation template plays, the first pass renders every frame into the cache while
// the player bar's render indicator fills, later passes only copy; two positions show two
// pictures; the Export step's panels are looked at; a BMP series over older numbered files is
// asked about, listing them, and Cancel leaves them as they were.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "journey.h"
#include "testsupport/wait_until.h"

namespace fs = std::filesystem;

namespace journeys {
namespace {

constexpr char kFromCache[] = " from the cache";
constexpr char kRendered[] = " rendered";
constexpr char kReplaceTitle[] = "Replace files";
constexpr HitRect kQuestionUnits{0, 0, 240, 150};
// The Animation step's timing panel (Advance6) lies below its operation panel.
constexpr int kSlowRate = 2;

class PlayJourney : public Journey {
 protected:
  // The render indicator's cells fill with the accent colour; cell 0 is empty.
  static int FilledPixels(const std::string& picture, const HitRect& area) {
    return ColourPixels(picture, area, kAccent);
  }

  // Clicks a child of the player bar skin (placed at the main window's "#MPP") until `done` holds.
  bool ClickBar(const std::string& name, const std::function<bool()>& done) {
    HitRect bar = Child("Effect2", "#MPP"), button = Child("Mpp", name);
    return ClickUntil(main, bar.x + button.centreX(), bar.y + button.centreY(), done);
  }

  HitRect OnBar(const std::string& name) {
    HitRect bar = Child("Effect2", "#MPP");
    return OnScreen(main, Child("Mpp", name), bar.x, bar.y);
  }

  size_t Lines(const std::string& what, size_t studio = 0) const { return Count(Debug(studio), what); }

  // The frame numbers of the debug lines "frame N<what>" in `text`, in order.
  static std::vector<int> FrameNumbers(const std::string& text, const std::string& what) {
    std::vector<int> numbers;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      int frame = -1, end = 0;
      if (std::sscanf(line.c_str(), "frame %d%n", &frame, &end) == 1 && line.substr(static_cast<size_t>(end)) == what)
        numbers.push_back(frame);
    }
    return numbers;
  }

  testsupport::WindowEvent main;
};

TEST_F(PlayJourney, FirstPassFillsTheCacheThenPlaysWithoutRenderingAndCancelKeepsOldFrames) {
  size_t studio = 0;
  main = StartShown(&studio);
  const int frames = PickFirstTemplate(main, studio);
  ASSERT_GT(frames, 5) << Debug(studio);
  const HitRect preview = OnScreen(main, Child("Effect2", "#Display"));
  const HitRect indicator = OnBar("#render");
  std::string probe = (work / "probe.png").string();

  // A slow rate leaves the screenshots time to see the indicator fill during the first pass.
  const HitRect oper = Child("Effect2", "#Oper");
  const HitRect rate = Child("Advance6", "#FRSpin");
  const HitRect seconds = OnScreen(main, Child("Advance6", "#DData"), oper.x, oper.y + kOperationHeight);
  std::string before = Shot("rate-before");
  Focus(kStudioTitle);
  Click(main, oper.x + rate.centreX(), oper.y + kOperationHeight + rate.centreY());
  // A box holds up to four digits; its text is wiped from the end.
  server->Xdotool({"key", "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace"});
  server->Xdotool({"type", "--delay", "40", std::to_string(kSlowRate)});
  server->Xdotool({"key", "Return"});
  EXPECT_TRUE(testsupport::WaitUntil([&] { return server->Capture(probe) && Differs(before, probe, seconds); },
                                     testsupport::kWaitBound, "the duration at the slow rate"));
  ShotOf(main, "slow-rate");

  // 1. Play: the first pass renders each position's frame; the indicator fills while it does.
  const size_t playedAt = Debug(studio).size();
  auto renderedSincePlay = [&] { return FrameNumbers(Debug(studio).substr(playedAt), kRendered); };
  ASSERT_TRUE(ClickBar("Play", [&] { return !renderedSincePlay().empty(); })) << Debug(studio);
  // The first pass is over when its first frame comes round again, from the cache.
  const std::string firstAgain = "frame " + std::to_string(renderedSincePlay().front()) + kFromCache;
  bool filling = false;
  EXPECT_TRUE(testsupport::WaitUntil(
      [&] {
        bool done = Count(Debug(studio).substr(playedAt), firstAgain) > 0;
        if (!filling && !done && server->Capture(probe) && FilledPixels(probe, indicator) > 0) {
          filling = true;
          Shot("indicator-filling");
        }
        return done;
      },
      testsupport::kWaitBound, "the second pass"))
      << Debug(studio);
  EXPECT_TRUE(filling) << "the indicator showed the first pass";

  // 2. After the first pass: the indicator is back at its empty cell and a whole pass plays from the cache.
  const std::vector<int> rendered = renderedSincePlay();
  EXPECT_EQ(rendered.size(), static_cast<size_t>(frames)) << "one render a position\n" << Debug(studio);
  EXPECT_EQ(std::set<int>(rendered.begin(), rendered.end()).size(), rendered.size()) << Debug(studio);
  const size_t cachedBefore = Lines(kFromCache, studio);
  EXPECT_TRUE(testsupport::WaitUntil([&] { return Lines(kFromCache, studio) >= cachedBefore + frames; },
                                     testsupport::kWaitBound, "a whole pass from the cache"));
  EXPECT_EQ(FilledPixels(Shot("indicator-empty"), indicator), 0) << "the indicator is back at cell 0";
  EXPECT_EQ(renderedSincePlay(), rendered) << "a pass from the cache renders nothing\n" << Debug(studio);

  // 3. Stopped, then two positions stepped to with Next: two pictures, both from the cache.
  HitRect bar = Child("Effect2", "#MPP"), stop = Child("Mpp", "Stop");
  ASSERT_TRUE(ClickChanges(main, bar.x + stop.centreX(), bar.y + stop.centreY(), indicator))
      << "Stop puts the indicator away";
  std::string shown = Shot("stopped");
  for (const char* step : {"position-a", "position-b"}) {
    size_t cached = Lines(kFromCache, studio);
    ASSERT_TRUE(ClickBar("Next", [&] { return Lines(kFromCache, studio) > cached; })) << Debug(studio);
    std::string next;
    EXPECT_TRUE(testsupport::WaitUntil([&] { return Differs(shown, next = Shot(step), preview); },
                                       testsupport::kWaitBound, std::string(step) + " in the preview"));
    shown = next;
  }
  EXPECT_EQ(renderedSincePlay(), rendered) << Debug(studio);

  // 4. The Export step's panels.
  HitRect exportTab = Child("Effect2", "@1Export");
  EXPECT_TRUE(ClickChanges(main, exportTab.centreX(), exportTab.centreY(), OnScreen(main, Child("Effect2", "#Gallery"))));
  ShotOf(main, "export-gif");
  for (const char* tab : {"@1BMP", "@1JPG", "@1prj", "@1scx"}) {
    EXPECT_TRUE(ShowExportPanel(main, tab)) << tab;
    ShotOf(main, std::string("export-") + (tab + 2));
  }

  // 5. Frames 2 to 5 as BMP over older files of those numbers: the question lists them, Cancel keeps them.
  fs::path folder = work / "series";
  fs::create_directories(folder);
  std::vector<fs::path> old;
  std::vector<std::string> bytes;
  for (int frame = 2; frame <= 5; ++frame) {
    old.push_back(folder / ("frame00" + std::to_string(frame) + ".bmp"));
    int code = -1;
    Tool({"/usr/bin/convert", "-size", "8x6", "xc:#" + std::string(6, static_cast<char>('0' + frame)), old.back()},
         &code);
    ASSERT_EQ(code, 0) << old.back();
    bytes.push_back(ReadAll(old.back()));
  }
  EXPECT_TRUE(ShowExportPanel(main, "@1BMP"));
  SetBmpRange(main, 2, 5);
  size_t asked = windows->size();
  ExportAs(main, "output-bmp", "Export a BMP picture", folder / "frame.bmp");
  testsupport::WindowEvent question = WaitPainted(kReplaceTitle, asked);
  ASSERT_FALSE(question.event.empty()) << Debug(studio);
  std::string asking = ShotOf(question, "replace-asked");
  // Places in the question's template (240 x 150 dialog units), scaled to its window.
  auto place = [&](int x, int y, int w, int h) {
    return HitRect{x * question.width / kQuestionUnits.width, y * question.height / kQuestionUnits.height,
                   w * question.width / kQuestionUnits.width, h * question.height / kQuestionUnits.height};
  };
  EXPECT_GT(Spread(asking, place(10, 64, 80, 26)), 0.05) << "the list names the files";
  EXPECT_EQ(Spread(asking, place(214, 64, 14, 54)), 0) << "four names need no scroll bar";
  HitRect cancel = place(182, 130, 50, 14);
  EXPECT_TRUE(ClickUntil(question, cancel.centreX(), cancel.centreY(), [&] { return Gone(kReplaceTitle, asked); }));
  // The studio is back: a click on the BMP tab's neighbour changes the panel.
  EXPECT_TRUE(ShowExportPanel(main, "@1JPG"));
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  EXPECT_EQ(names.size(), old.size()) << testing::PrintToString(names);
  for (size_t i = 0; i < old.size(); ++i) EXPECT_EQ(ReadAll(old[i]), bytes[i]) << old[i] << " changed";
}

}  // namespace
}  // namespace journeys
