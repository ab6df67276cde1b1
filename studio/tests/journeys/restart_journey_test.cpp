// Restart: the user closes the Advance panel of the Object step, leaves by Exit and confirms;
// the settings file keeps the session's folders, file types and panel states, the work folder
// is gone, and the next start shows the panel as it was left.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "journey.h"

namespace fs = std::filesystem;

namespace journeys {
namespace {

// The value of `key` in `section` of a settings file's text; "\x01" when absent.
std::string IniValue(const std::string& text, const std::string& section, const std::string& key) {
  std::istringstream lines(text);
  bool inSection = false;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("[")) inSection = line == "[" + section + "]";
    else if (inSection && line.starts_with(key + "=")) return line.substr(key.size() + 1);
  }
  return "\x01";
}

class RestartJourney : public Journey {
 protected:
  // The main window up, the tips closed.
  testsupport::WindowEvent Begin(size_t from) {
    testsupport::WindowEvent main = WaitPainted(kStudioTitle, from);
    CloseTips();
    return WaitPainted(kStudioTitle, from);
  }
  // Clicks the Object tab: the step shows and says whether its Advance panel is open.
  void ObjectStep(const testsupport::WindowEvent& main, size_t studio) {
    HitRect tab = Child("Effect2", "@1Object");
    size_t before = Count(Debug(studio), "advance panel of step 2 ");
    EXPECT_TRUE(ClickUntil(main, tab.centreX(), tab.centreY(),
                           [&] { return Count(Debug(studio), "advance panel of step 2 ") > before; }))
        << Debug(studio);
  }
};

TEST_F(RestartJourney, ExitKeepsTheSessionAndTheNextStartShowsIt) {
  size_t first = Start();
  testsupport::WindowEvent main = Begin(0);
  // The work folder of the run is made in the temporary folder.
  EXPECT_TRUE(testsupport::WaitUntil([&] { return !fs::is_empty(temp.path()); }, testsupport::kWaitBound,
                                     "the work folder"));
  ShotOf(main, "started");

  ObjectStep(main, first);
  EXPECT_NE(Debug(first).find("advance panel of step 2 opened"), std::string::npos) << "open in a fresh settings file";
  HitRect oper = Child("Effect2", "#Oper");
  HitRect toggle = Child("Operation2", "PopAdv");
  size_t closed = Count(Debug(first), "advance panel of step 2 closed");
  EXPECT_TRUE(ClickUntil(main, oper.x + toggle.centreX(), oper.y + toggle.centreY(),
                         [&] { return Count(Debug(first), "advance panel of step 2 closed") > closed; }));
  ShotOf(main, "object-step-closed");

  EXPECT_EQ(ExitConfirmed(main, first), 0);
  EXPECT_TRUE(fs::is_empty(temp.path())) << "the work folder stays behind";
  std::string ini;
  {
    std::ifstream in(app.path() / "q7l2.ini");
    ini.assign(std::istreambuf_iterator<char>(in), {});
  }
  EXPECT_EQ(IniValue(ini, "PageDown", "Ad2"), "0") << ini;
  for (const char* open : {"Ad1", "Ad3", "Ad8"}) {
    std::string value = IniValue(ini, "PageDown", open);
    EXPECT_TRUE(value != "0" && value != "\x01") << open << " stays open\n" << ini;
  }
  // Folders never chosen in this session are the program folder's.
  EXPECT_EQ(IniValue(ini, "SavePath", "Path"), app.str()) << ini;
  EXPECT_EQ(IniValue(ini, "SavePath", "Model"), app.str()) << ini;
  EXPECT_EQ(IniValue(ini, "SavePath", "Project"), app.str() + "\\Project") << ini;
  EXPECT_EQ(IniValue(ini, "Settings", "Image"), "1") << ini;
  EXPECT_EQ(IniValue(ini, "Settings", "Project"), "1") << ini;
  EXPECT_EQ(IniValue(ini, "Settings", "Model"), "1") << ini;

  // The next start: the Object step's Advance panel was left closed, so its toggle opens it.
  size_t from = windows->size();
  size_t second = Start();
  main = Begin(from);
  EXPECT_TRUE(Step(main, "@1Object"));
  EXPECT_TRUE(ClickUntilSaid(main, {oper.x + toggle.x, oper.y + toggle.y, toggle.width, toggle.height},
                             "advance panel of step 2 ", second));
  EXPECT_EQ(Count(Debug(second), "advance panel of step 2 opened"), 1u) << Debug(second);
  EXPECT_EQ(Count(Debug(second), "advance panel of step 2 closed"), 0u) << Debug(second);
  ShotOf(main, "restarted-object-step");

  // On the Project step an example project from the gallery, opened by a double click, fills
  // the preview. (Leaving now would ask whether to keep the opened project: the run simply ends
  // with the test.)
  HitRect projectTab = Child("Effect2", "@1Project");
  HitRect gallery = Child("Effect2", "#Gallery");
  HitRect galleryOnScreen{main.x + gallery.x, main.y + gallery.y, gallery.width, gallery.height};
  std::string objects = (work / "objects.png").string(), probe = (work / "probe.png").string();
  ASSERT_TRUE(server->Capture(objects));
  // The gallery turns from models to projects.
  EXPECT_TRUE(ClickUntil(main, projectTab.centreX(), projectTab.centreY(),
                         [&] { return server->Capture(probe) && Differs(objects, probe, galleryOnScreen); }));
  HitRect example = Child("Gallery", "#TP1");
  HitRect preview = Child("Effect2", "#Display");
  HitRect onScreen{main.x + preview.x, main.y + preview.y, preview.width, preview.height};
  EXPECT_TRUE(ClickUntil(main, gallery.x + example.centreX(), gallery.y + example.centreY(), [&] {
    return server->Capture(probe) && Spread(probe, onScreen) > 0.02;
  }, 2)) << Debug(second);
  ShotOf(main, "example-project");  // the README's picture
}

}  // namespace
}  // namespace journeys
