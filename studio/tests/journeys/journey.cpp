#include "journey.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "testsupport/program_output.h"
#include "testsupport/wait_until.h"

namespace fs = std::filesystem;

namespace journeys {

namespace {

constexpr char kScreen[] = "1024x768x24";
constexpr const char* kTools[] = {"/usr/bin/xdotool", "/usr/bin/import", "/usr/bin/identify", "/usr/bin/compare"};

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A file name of the test's own name: journeys of several tests never share artefacts.
std::string TestName() {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  return std::string(info->test_suite_name()) + "." + info->name();
}

}  // namespace

std::string FileBytes(const std::string& path) { return ReadAll(path); }

void Journey::SetUp() {
  for (const char* tool : kTools) ASSERT_EQ(access(tool, X_OK), 0) << tool << " is needed (scripts/setup installs it)";
  server = std::make_unique<testsupport::XvfbServer>(kScreen);
  ASSERT_TRUE(server->running());
  app.CopyProgram("Q7LStudio");
  opener = std::make_unique<testsupport::RecordingOpener>(work);
  windows = std::make_unique<testsupport::WindowLog>((work / "windows.log").string());
  artefacts_ = std::string(LUMORA_JOURNEY_ARTEFACTS) + "/" + TestName();
  fs::remove_all(artefacts_);
  fs::create_directories(artefacts_);
}

void Journey::TearDown() {
  for (auto& studio : studios_) studio->Stop();
  studios_.clear();
  // The window log and the debug output stay beside the screenshots.
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(work.path(), ignored))
    if (entry.path().extension() == ".log" || entry.path().extension() == ".err")
      fs::copy_file(entry.path(), fs::path(artefacts_) / entry.path().filename(), fs::copy_options::overwrite_existing,
                    ignored);
}

std::vector<std::string> Journey::Environment() const {
  std::vector<std::string> env = server->Environment(runtime.str());
  env.insert(env.end(), {"XDG_CONFIG_HOME=" + config.str(), "TMPDIR=" + temp.str(), "LUMORA_DEBUG=1",
                         "LUMORA_WINDOW_LOG=" + windows->path(), "LUMORA_OPENER=" + opener->script().string()});
  return env;
}

size_t Journey::Start(const std::vector<std::string>& args) {
  size_t index = studios_.size();
  testsupport::ChildOptions options(Environment());
  options.out = (work / ("studio" + std::to_string(index) + ".out")).string();
  options.err = (work / ("studio" + std::to_string(index) + ".err")).string();
  std::vector<std::string> command{(app.path() / "Q7LStudio").string()};
  command.insert(command.end(), args.begin(), args.end());
  studios_.push_back(std::make_unique<testsupport::ChildProcess>(command, options));
  EXPECT_TRUE(studios_.back()->started());
  return index;
}

int Journey::WaitExit(size_t index) {
  int code = studios_.at(index)->Wait(testsupport::kWaitBound, "the studio to end");
  if (code != 0) ADD_FAILURE() << "the studio ended with " << code << ":\n" << Debug(index);
  return code;
}

std::string Journey::Debug(size_t index) const { return ReadAll(work / ("studio" + std::to_string(index) + ".err")); }

size_t Journey::Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
  return n;
}

bool Journey::WaitForDebug(const std::string& text, size_t seen, size_t index) {
  return testsupport::WaitUntil([&] { return Count(Debug(index), text) > seen; }, testsupport::kWaitBound,
                                "the debug line \"" + text + "\"");
}

testsupport::WindowEvent Journey::WaitPainted(const std::string& title, size_t from) {
  testsupport::WindowEvent shown = windows->WaitFor(testsupport::EventOf("shown", title), from, title + " shown");
  if (shown.event.empty()) return shown;
  windows->WaitFor(
      [&](const testsupport::WindowEvent& e) { return e.window == shown.window && e.event == "painted"; }, from,
      title + " painted");
  // Where it stands once placed (a window may be moved right after it shows).
  testsupport::WindowEvent now;
  testsupport::WaitUntil([&] { return !(now = windows->Current(title)).event.empty(); }, testsupport::kWaitBound,
                         title + " on the screen");
  return now;
}

bool Journey::WaitGone(const std::string& title, size_t from) {
  return !windows
              ->WaitFor([&](const testsupport::WindowEvent& e) {
                return e.title == title && (e.event == "hidden" || e.event == "destroyed");
              }, from, title + " gone")
              .event.empty();
}

std::vector<std::string> Journey::XWindows(const std::string& title) {
  std::istringstream ids(server->Xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"}));
  std::vector<std::string> found;
  for (std::string id; ids >> id;) found.push_back(id);
  return found;
}

bool Journey::KeysUntil(const std::string& title, const std::string& keys, const std::function<bool()>& done) {
  return testsupport::WaitUntil(
      [&] {
        std::vector<std::string> ids = XWindows(title);
        if (!ids.empty()) {
          server->Xdotool({"windowfocus", "--sync", ids.back()});
          // Through XTEST to the focused window, press and release alike: with --window, xdotool
          // sends the release as a synthetic event once the press has closed the window, the
          // server keeps the key down and its auto-repeat reaches the next window shown.
          server->Xdotool({"key", keys});
        }
        return testsupport::PollUntil(done, std::chrono::seconds(2));
      },
      testsupport::kWaitBound, "\"" + keys + "\" to take effect in " + title);
}

void Journey::CloseTips() {
  size_t from = 0;
  WaitPainted(kTipsTitle, from);
  KeysUntil(kTipsTitle, "Escape", [&] {
    testsupport::WindowEvent tips = windows->Current(kTipsTitle);
    return tips.event.empty();
  });
}

HitRect Journey::Child(const std::string& skin, const std::string& name) {
  std::map<std::string, HitRect> children = SkinChildren((app.path() / "CntData" / (skin + ".cnt")).string());
  auto found = children.find(name);
  if (found == children.end()) {
    ADD_FAILURE() << "no child " << name << " in " << skin << ".cnt";
    return {};
  }
  return found->second;
}

void Journey::Click(const testsupport::WindowEvent& where, int x, int y, int clicks) {
  int sx = where.x + x, sy = where.y + y;
  server->Xdotool({"mousemove", std::to_string(sx - 3), std::to_string(sy - 3)});
  server->Xdotool({"mousemove", std::to_string(sx), std::to_string(sy)});
  server->Xdotool({"click", "--repeat", std::to_string(clicks), "--delay", "80", "1"});
}

bool Journey::ClickUntil(const testsupport::WindowEvent& where, int x, int y, const std::function<bool()>& done,
                         int clicks) {
  return testsupport::WaitUntil(
      [&] {
        Click(where, x, y, clicks);
        return testsupport::PollUntil(done, std::chrono::seconds(3));
      },
      testsupport::kWaitBound, "a click at " + std::to_string(x) + "," + std::to_string(y) + " to take effect");
}

std::string Journey::Shot(const std::string& step) {
  char number[8];
  std::snprintf(number, sizeof number, "%02d-", ++shots_);
  std::string path = artefacts_ + "/" + number + step + ".png";
  EXPECT_TRUE(server->Capture(path)) << path;
  return path;
}

std::string Journey::ShotOf(const testsupport::WindowEvent& where, const std::string& step) {
  std::string screen = Shot(step + "-screen");
  std::string path = artefacts_ + "/" + step + ".png";
  std::string crop = std::to_string(where.width) + "x" + std::to_string(where.height) + "+" + std::to_string(where.x) +
                     "+" + std::to_string(where.y);
  int code = -1;
  Tool({"/usr/bin/convert", screen, "-crop", crop, "+repage", path}, &code);
  EXPECT_EQ(code, 0) << "cropping " << screen;
  return path;
}

double Journey::Spread(const std::string& picture, const HitRect& area) {
  // The edges of a child carry its frame: only what lies inside counts.
  constexpr int kInset = 4;
  std::string crop = std::to_string(area.width - 2 * kInset) + "x" + std::to_string(area.height - 2 * kInset) + "+" +
                     std::to_string(area.x + kInset) + "+" + std::to_string(area.y + kInset);
  int code = -1;
  std::string text = Tool({"/usr/bin/convert", picture, "-crop", crop, "+repage", "-colorspace", "Gray", "-format",
                           "%[fx:standard_deviation]", "info:"},
                          &code);
  if (code != 0 || text.empty()) return -1;
  // ImageMagick says "-nan" for the deviation of a picture of one colour.
  double spread = std::atof(text.c_str());
  return std::isnan(spread) ? 0 : spread;
}

bool Journey::Differs(const std::string& before, const std::string& after, const HitRect& area) {
  std::string crop = std::to_string(area.width) + "x" + std::to_string(area.height) + "+" + std::to_string(area.x) +
                     "+" + std::to_string(area.y);
  int code = -1;
  Tool({"/usr/bin/compare", "-metric", "AE", "-extract", crop, before, after, "null:"}, &code);
  return code == 1;  // 0: equal, 1: different, 2: an error
}

std::string Journey::Tool(const std::vector<std::string>& args, int* code) {
  testsupport::ChildOptions options;
  options.err = "/dev/null";
  return testsupport::ProgramOutput(args, options, code);
}

HitRect Journey::OnPanel(const std::string& skin, const std::string& name, int top, const std::string& place) {
  HitRect at = Child("Effect2", place), child = Child(skin, name);
  return {at.x + child.x, at.y + top + child.y, child.width, child.height};
}

bool Journey::ShownSince(const std::string& title, size_t from) {
  std::vector<testsupport::WindowEvent> events = windows->Events();
  for (size_t i = from; i < events.size(); ++i)
    if (events[i].title == title && events[i].event == "shown") return true;
  return false;
}

bool Journey::ClickUntilSaid(const testsupport::WindowEvent& where, const HitRect& at, const std::string& said,
                             size_t index) {
  size_t before = Count(Debug(index), said);
  return ClickUntil(where, at.centreX(), at.centreY(), [&] { return Count(Debug(index), said) > before; });
}

std::string Journey::OpenDialog(const testsupport::WindowEvent& where, const HitRect& button,
                                const std::string& title) {
  size_t from = windows->size();
  EXPECT_TRUE(ClickUntil(where, button.centreX(), button.centreY(), [&] { return ShownSince(title, from); }))
      << title;
  WaitPainted(title, from);
  std::vector<std::string> ids = XWindows(title);
  return ids.empty() ? "" : ids.back();
}

std::string Journey::AnswerFileDialog(const std::string& id, const std::string& title, const std::string& name,
                                      const std::vector<std::string>& keys, size_t index) {
  const std::string line = "] " + title + ": ", answer = "/" + name + " -> 1\n";
  size_t answered = Count(Debug(index), answer);
  server->Xdotool({"windowfocus", "--sync", id});
  server->Xdotool({"key", "Tab"});
  server->Xdotool({"type", "--delay", "20", name});
  for (const std::string& key : keys) server->Xdotool({"key", key});
  Shot(title + "-typed");
  server->Xdotool({"key", "Return"});
  EXPECT_TRUE(WaitForDebug(answer, answered, index)) << Debug(index);
  const std::string debug = Debug(index);
  size_t end = debug.rfind(answer), begin = debug.rfind(line, end);
  if (end == std::string::npos || begin == std::string::npos) return {};
  begin += line.size();
  return debug.substr(begin, end - begin) + "/" + name;
}

bool Journey::OpenStep(const testsupport::WindowEvent& main, const std::string& tab) {
  HitRect at = Child("Effect2", tab), oper = Child("Effect2", "#Oper");
  HitRect panels{main.x + oper.x, main.y + oper.y, oper.width, oper.height};
  std::string before = (work / (tab + ".before.png")).string(), probe = (work / "probe.png").string();
  if (!server->Capture(before)) return false;
  bool shown = ClickUntil(main, at.centreX(), at.centreY(),
                          [&] { return server->Capture(probe) && Differs(before, probe, panels); });
  ShotOf(main, "step-" + tab.substr(2));
  return shown;
}

bool Journey::Shows(const std::string& like, const HitRect& area) {
  std::string probe = (work / "probe.png").string();
  return server->Capture(probe) && !Differs(like, probe, area);
}

std::string Journey::Settled(const std::string& name, const HitRect& area) {
  std::string path = (work / (name + ".png")).string();
  EXPECT_TRUE(testsupport::WaitUntil(
      [&] { return server->Capture(path) && Spread(path, area) > 0.02 && Shows(path, area); },
      testsupport::kWaitBound, "a settled picture for " + name));
  return path;
}

}  // namespace journeys
