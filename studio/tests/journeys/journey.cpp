/*
 * Plays a user at the studio: starts the program from a private copy under a virtual X server,
 * moves the pointer and types with xdotool, and judges the outcome from the window log, the debug
 * output and screenshots compared by ImageMagick. SetUp must have made the server, the opener and
 * the window log before Start, because the environment of the started program is put together from
 * them. The clicking and typing helpers mostly repeat an action until a condition given by the
 * caller holds, so a slow machine delays a step rather than failing it. To tell a new event from
 * an old one, callers take the log's size or the count of a debug text before they act and pass it
 * on. Places come from the skin files and are relative to their panel, so they are added up until
 * they are relative to the window or the screen.
 */
#include "journey.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

// A file name of the test's own name: journeys of several tests never share artefacts.
std::string TestName() {
  // GoogleTest has a current test only while one runs, SetUp and TearDown included; at any other
  // time this pointer is null.
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  return std::string(info->test_suite_name()) + "." + info->name();
}

}  // namespace

void Journey::SetUp() {
  for (const char* tool : kTools) ASSERT_EQ(access(tool, X_OK), 0) << tool << " is needed (scripts/setup installs it)";
  server = std::make_unique<testsupport::XvfbServer>(kScreen);
  ASSERT_TRUE(server->running());
  app.CopyProgram("Q7LStudio");
  opener = std::make_unique<testsupport::RecordingOpener>(work);
  windows = std::make_unique<testsupport::WindowLog>((work / "windows.log").string());
  artefacts_ = std::string(LUMORA_JOURNEY_ARTEFACTS) + "/" + TestName();
  // Pictures of an earlier run are removed first, so what the folder holds afterwards comes from
  // this run.
  fs::remove_all(artefacts_);
  fs::create_directories(artefacts_);
}

void Journey::TearDown() {
  // The programs are stopped before the logs are copied, so that the copies hold their last lines.
  // A log that cannot be copied does not fail the test, as the error code is dropped.
  for (auto& studio : studios_) studio->Stop();
  studios_.clear();
  // The window log and the debug output stay beside the screenshots.
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(work.path(), ignored))
    if (entry.path().extension() == ".log" || entry.path().extension() == ".err")
      fs::copy_file(entry.path(), fs::path(artefacts_) / entry.path().filename(), fs::copy_options::overwrite_existing,
                    ignored);
}

// Gives the program its own configuration and temporary folders, and names the log file that
// `windows` reads and the opener's script. It dereferences server, windows and opener, so it
// cannot run before SetUp has made them.
std::vector<std::string> Journey::Environment() const {
  std::vector<std::string> env = server->Environment(runtime.str());
  env.insert(env.end(), {"XDG_CONFIG_HOME=" + config.str(), "TMPDIR=" + temp.str(), "LUMORA_DEBUG=1",
                         "LUMORA_WINDOW_LOG=" + windows->path(), "LUMORA_OPENER=" + opener->script().string()});
  return env;
}

// The returned index is the program's place in studios_ and also names its output files: the first
// one writes studio0.out and studio0.err, and Debug(0) reads the latter. Entries stay until
// TearDown, so an index remains valid for the whole test. A failed start is reported, but the
// index is returned all the same.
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

// An exit code other than 0 fails the test with the debug output as its message, but does not end
// it: the caller still gets the code.
int Journey::WaitExit(size_t index) {
  int code = studios_.at(index)->Wait(testsupport::kWaitBound, "the studio to end");
  if (code != 0) ADD_FAILURE() << "the studio ended with " << code << ":\n" << Debug(index);
  return code;
}

// A file that cannot be opened gives an empty string, the same as an empty file, so a caller may
// poll for a file that is yet to be written.
std::string FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::string Journey::ReadAll(const fs::path& file) { return FileBytes(file); }

std::string Journey::Debug(size_t index) const { return ReadAll(work / ("studio" + std::to_string(index) + ".err")); }

// Counts occurrences that do not overlap: "aa" is found twice in "aaaa", because the search goes
// on behind each find. `what` must not be empty, or the position would never advance.
size_t Journey::Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
  return n;
}

// `seen` is the count taken before the action; the wait ends at the first occurrence beyond it.
// With 0, a line written long ago is enough. The whole debug file is read again at each look.
bool Journey::WaitForDebug(const std::string& text, size_t seen, size_t index) {
  return testsupport::WaitUntil([&] { return Count(Debug(index), text) > seen; }, testsupport::kWaitBound,
                                "the debug line \"" + text + "\"");
}

// Waits for the window to show, then for that same window to paint, and then takes its current
// place from the log. An empty `event` in the result means the window did not come, which callers
// test before they use its coordinates. `from` keeps an earlier window of the same title from
// being taken for the new one.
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

// Waits for the window to go, where Gone looks at the log once. A window that is merely hidden
// counts as gone too.
bool Journey::WaitGone(const std::string& title, size_t from) {
  return !windows
              ->WaitFor([&](const testsupport::WindowEvent& e) {
                return e.title == title && (e.event == "hidden" || e.event == "destroyed");
              }, from, title + " gone")
              .event.empty();
}

// Asks the X server instead of the window log. The title becomes a regular expression, anchored so
// that "Quit" does not match a longer title; characters with a meaning in such expressions would
// act as that.
std::vector<std::string> Journey::XWindows(const std::string& title) {
  std::istringstream ids(server->Xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"}));
  std::vector<std::string> found;
  for (std::string id; ids >> id;) found.push_back(id);
  return found;
}

// Sends the keys again about every two seconds until `done` holds. Once the window has closed,
// Focus finds nothing and the later rounds merely poll, so no stray key reaches the window behind
// it.
bool Journey::KeysUntil(const std::string& title, const std::string& keys, const std::function<bool()>& done) {
  return testsupport::WaitUntil(
      [&] {
        if (Focus(title)) {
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

// The tips window opens over the main one and would take the input, so it is closed before any
// step. The first wait tells that the main window is there; the place returned is the one read
// after the tips have gone. `index` may be null.
testsupport::WindowEvent Journey::StartShown(size_t* index) {
  size_t started = Start();
  if (index) *index = started;
  WaitPainted(kStudioTitle);
  CloseTips();
  return WaitPainted(kStudioTitle);
}

// Reads the rectangle from the skin file in the program copy; it is relative to that skin, so the
// caller adds the place where the skin is shown. An unknown name fails the test and gives an empty
// rectangle, with which the caller goes on.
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
  // The pointer first stops three pixels off, so that it really moves onto the target even if it
  // already stood there. For a window at 100,50 and a click at 20,10 it goes to 117,57 and then to
  // 120,60.
  server->Xdotool({"mousemove", std::to_string(sx - 3), std::to_string(sy - 3)});
  server->Xdotool({"mousemove", std::to_string(sx), std::to_string(sy)});
  server->Xdotool({"click", "--repeat", std::to_string(clicks), "--delay", "80", "1"});
}

bool Journey::ClickUntil(const testsupport::WindowEvent& where, int x, int y, const std::function<bool()>& done,
                         int clicks) {
  // A loaded machine may take seconds to answer, and a second click on a switch undoes the
  // first: each try waits longer before clicking again.
  std::chrono::milliseconds patience = std::chrono::seconds(6);
  // Clicks at least once, even if `done` already holds. The tries wait 6, 12 and then 18 seconds
  // each, until the common bound ends them.
  return testsupport::WaitUntil(
      [&] {
        Click(where, x, y, clicks);
        bool taken = testsupport::PollUntil(done, patience);
        patience = std::min<std::chrono::milliseconds>(2 * patience, std::chrono::seconds(18));
        return taken;
      },
      testsupport::kWaitBound, "a click at " + std::to_string(x) + "," + std::to_string(y) + " to take effect");
}

// The running number keeps the pictures in the order they were taken: after six shots the step
// "moved" becomes 07-moved.png. The step is part of a file name, so it must not hold a slash.
std::string Journey::Shot(const std::string& step) {
  char number[8];
  std::snprintf(number, sizeof number, "%02d-", ++shots_);
  std::string path = artefacts_ + "/" + number + step + ".png";
  EXPECT_TRUE(server->Capture(path)) << path;
  return path;
}

// Leaves two pictures: the numbered one of the whole screen and the cut-out of the window. The
// cut-out has no number, so using the same step name twice in a test replaces it.
std::string Journey::ShotOf(const testsupport::WindowEvent& where, const std::string& step) {
  return Keep(Shot(step + "-screen"), where, step);
}

std::string Journey::Keep(const std::string& screen, const testsupport::WindowEvent& where, const std::string& step) {
  std::string path = artefacts_ + "/" + step + ".png";
  // ImageMagick's geometry is width x height + x + y: a window of 300 by 200 at 10,20 gives
  // "300x200+10+20". The +repage then drops the offset, so the saved picture starts at its own
  // corner.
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

// Compares the area pixel by pixel without a tolerance, so a single pixel of another shade makes
// it true. The count that compare prints goes to the error output, which Tool discards; the answer
// is taken from the exit code.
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

// Clicks a single time, unlike OpenDialog, which clicks until the window shows. The log's size is
// taken before the click, or a window that opens at once could be missed.
testsupport::WindowEvent Journey::Opens(const testsupport::WindowEvent& where, int x, int y,
                                        const std::string& title) {
  size_t from = windows->size();
  Click(where, x, y);
  return WaitPainted(title, from);
}

// The text goes first and the keys after it, so a closing Return or Tab belongs in `keys`. If the
// window is not there, the assertion ends this method alone and the calling test runs on.
void Journey::TypeInto(const std::string& title, const std::vector<std::string>& keys, const std::string& text) {
  ASSERT_TRUE(Focus(title)) << title;
  if (!text.empty()) server->Xdotool({"type", "--delay", "30", text});
  std::vector<std::string> args{"key", "--delay", "60"};
  args.insert(args.end(), keys.begin(), keys.end());
  if (!keys.empty()) server->Xdotool(args);
}

bool Journey::ShownSince(const std::string& title, size_t from) {
  std::vector<testsupport::WindowEvent> events = windows->Events();
  for (size_t i = from; i < events.size(); ++i)
    if (events[i].title == title && events[i].event == "shown") return true;
  return false;
}

// Returns the X window id, which AnswerFileDialog needs for the focus, or an empty string if no
// visible window bears the title. Of several the last is taken, as in Focus.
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
  // The chosen path is read back from the debug line of the answered dialog. With the title "Save"
  // and the name "a.vpj", the line "] Save: /tmp/x/a.vpj -> 1" is cut between "] Save: " and
  // "/a.vpj -> 1", which leaves "/tmp/x", and the name is added again.
  const std::string line = "] " + title + ": ", answer = "/" + name + " -> 1\n";
  // Counted before anything is typed, so that an earlier dialog answered with the same name does
  // not end the wait below.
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

// Takes a file as written once two looks in a row find the same size above zero. Sizes of 0, 4096,
// 9000 and 9000 succeed at the fourth look; a missing file sets the remembered size back to 0.
bool Journey::WaitWritten(const std::string& path, const std::string& what) {
  uintmax_t last = 0;
  return testsupport::WaitUntil(
      [&] {
        std::error_code error;
        uintmax_t size = fs::file_size(path, error);
        bool same = !error && size > 0 && size == last;
        last = error ? 0 : size;
        return same;
      },
      testsupport::kWaitBound, what);
}

}  // namespace journeys

namespace journeys {

// For windows without a title, such as menus, which cannot be looked up by name. The minimum sizes
// tell the wanted one from smaller untitled windows, and 0 sets no limit.
testsupport::WindowEvent Journey::WaitUntitled(size_t from, int minWidth, int minHeight, const std::string& what) {
  testsupport::WindowEvent shown = windows->WaitFor(
      [&](const testsupport::WindowEvent& e) {
        return e.event == "shown" && e.title.empty() && e.width >= minWidth && e.height >= minHeight;
      },
      from, what + " shown");
  if (shown.event.empty()) return shown;
  windows->WaitFor([&](const testsupport::WindowEvent& e) { return e.window == shown.window && e.event == "painted"; },
                   from, what + " painted");
  // The window is followed by its id through the whole log, and the last event that carries a
  // place wins, so a move after the first showing is taken in.
  testsupport::WindowEvent now = shown;
  for (const testsupport::WindowEvent& e : windows->Events())
    if (e.window == shown.window && (e.event == "shown" || e.event == "moved" || e.event == "painted")) now = e;
  return now;
}

// Goes by the window's id and not by its title, because another window, like the question in
// ExitConfirmed, may bear the same title.
bool Journey::Closed(const testsupport::WindowEvent& shown, size_t from) {
  std::vector<testsupport::WindowEvent> events = windows->Events();
  for (size_t i = from; i < events.size(); ++i)
    if (events[i].window == shown.window && (events[i].event == "hidden" || events[i].event == "destroyed"))
      return true;
  return false;
}

// The result is relative to the main window: with the place at 600,40, a `top` of 60 and the child
// at 10,5, it is 610,105.
HitRect Journey::OnPanel(const std::string& skin, const std::string& name, int top, const std::string& place) {
  HitRect at = Child("Effect2", place), child = Child(skin, name);
  return {at.x + child.x, at.y + top + child.y, child.width, child.height};
}

// Success means that the panels look different after the click, so the step must not be the one
// already shown, or the wait runs to its bound. The tab's name needs at least two characters:
// "@1Object" loses its first two for the picture "step-Object".
bool Journey::Step(const testsupport::WindowEvent& main, const std::string& tab, const std::string& place) {
  HitRect at = Child("Effect2", tab), oper = Child("Effect2", place);
  HitRect panels{main.x + oper.x, main.y + oper.y, oper.width, oper.height};
  std::string before = (work / (tab + ".before.png")).string(), probe = (work / "probe.png").string();
  if (!server->Capture(before)) return false;
  bool shown = ClickUntil(main, at.centreX(), at.centreY(),
                          [&] { return server->Capture(probe) && Differs(before, probe, panels); });
  // The first change may be a part of the repaint. Watched below the Operation panel, whose
  // text field may blink its caret.
  HitRect below{panels.x, panels.y + kOperationHeight, panels.width, panels.height - kOperationHeight};
  shown = shown && CaptureStill(probe, below);
  ShotOf(main, "step-" + tab.substr(2));
  return shown;
}

// Other colours are painted black first and the wanted one white after that, so the mean
// brightness times the area is the number of its pixels: 25 of 100 give a mean of 0.25 and a count
// of 25. The colour must differ from black, which stands for the rest here. A failed tool gives
// -1.
int Journey::ColourPixels(const std::string& picture, const HitRect& area, const std::string& colour) {
  std::string crop = std::to_string(area.width) + "x" + std::to_string(area.height) + "+" + std::to_string(area.x) +
                     "+" + std::to_string(area.y);
  int code = -1;
  std::string counted = Tool({"/usr/bin/convert", picture, "-crop", crop, "+repage", "-fill", "black", "+opaque",
                              colour, "-fill", "white", "-opaque", colour, "-format", "%[fx:round(mean*w*h)]", "info:"},
                             &code);
  return code == 0 && !counted.empty() ? std::atoi(counted.c_str()) : -1;
}

// Clicks Exit, confirms the Quit box, answers the question about the changed project if
// `changedKeys` is not empty, and returns the exit code. `from` is taken before the first click
// and serves all the checks, so they see just the events of this exit.
int Journey::ExitConfirmed(const testsupport::WindowEvent& main, size_t index,
                           const std::vector<std::string>& changedKeys) {
  constexpr char kQuit[] = "Quit";
  HitRect exit = Child("Effect2", "Exit");
  size_t from = windows->size();
  // `besides` is the id of a window to pass over; without it the main window's own events would be
  // taken for those of the question that shares its title.
  auto after = [&](const std::string& title, const char* event, const std::string& besides = "") {
    std::vector<testsupport::WindowEvent> events = windows->Events();
    for (size_t i = from; i < events.size(); ++i)
      if (events[i].title == title && events[i].event == event && events[i].window != besides) return true;
    return false;
  };
  EXPECT_TRUE(ClickUntil(main, exit.centreX(), exit.centreY(), [&] { return after(kQuit, "shown"); }));
  // The box on the screen, not just shown to the window table, for its picture.
  WaitPainted(kQuit, from);
  EXPECT_TRUE(testsupport::WaitUntil([&] { return !XWindows(kQuit).empty(); }, testsupport::kWaitBound,
                                     "the Quit box on the screen"));
  Shot("exit-asked");
  KeysUntil(kQuit, "Return", [&] { return after(kQuit, "destroyed"); });
  EXPECT_TRUE(WaitForDebug("Quit: Do you want to quit Lumora Studio? -> 1", 0, index)) << Debug(index);
  if (!changedKeys.empty()) {
    // The question bears the main window's title: it is the other window of that title. Being
    // modal it holds the keyboard.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return after(kStudioTitle, "painted", main.window); },
                                       testsupport::kWaitBound, "the question about the changed project"));
    Shot("exit-changed-asked");
    EXPECT_TRUE(testsupport::WaitUntil(
        [&] {
          std::vector<std::string> args{"key", "--delay", "80"};
          args.insert(args.end(), changedKeys.begin(), changedKeys.end());
          // No window is focused first, since a search by title could pick the main window instead
          // of the question. The keys are sent again until the question is destroyed.
          server->Xdotool(args);
          return testsupport::PollUntil([&] { return after(kStudioTitle, "destroyed", main.window); },
                                        std::chrono::seconds(2));
        },
        testsupport::kWaitBound, "the answer to the question about the changed project"));
  }
  EXPECT_TRUE(testsupport::WaitUntil([&] { return Closed(main, from); }, testsupport::kWaitBound,
                                     "the main window gone"));
  return WaitExit(index);
}

// Reads the number behind the last occurrence: "n = 12" followed by "n = 30" gives 30 for the key
// "n = ". It is -1 without the key and 0 if no number follows it.
int Journey::LastNumberAfter(const std::string& text, const std::string& key) {
  size_t at = text.rfind(key);
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + key.size());
}

bool Journey::WaitStable(const fs::path& file) { return WaitWritten(file.string(), file.string() + " written"); }

// `r` is relative to a panel that stands at dx,dy in the window: a window at x 100, a dx of 10 and
// an r.x of 5 give 115 on the screen.
HitRect Journey::OnScreen(const testsupport::WindowEvent& where, const HitRect& r, int dx, int dy) {
  return {where.x + dx + r.x, where.y + dy + r.y, r.width, r.height};
}

bool Journey::Gone(const std::string& title, size_t from) const {
  std::vector<testsupport::WindowEvent> events = windows->Events();
  for (size_t i = from; i < events.size(); ++i)
    if (events[i].title == title && (events[i].event == "hidden" || events[i].event == "destroyed")) return true;
  return false;
}

// Here x and y are relative to the window, but `area` is on the screen, since it is cut from a
// screenshot. Without a first picture nothing is clicked.
bool Journey::ClickChanges(const testsupport::WindowEvent& where, int x, int y, const HitRect& area, int clicks) {
  std::string before = (work / "before.png").string(), probe = (work / "probe.png").string();
  if (!server->Capture(before)) return false;
  return ClickUntil(where, x, y, [&] { return server->Capture(probe) && Differs(before, probe, area); }, clicks);
}

// `from` must be the log's size from before the dialog was opened, both to find it and to see it
// go.
void Journey::SaveAs(const std::string& title, const fs::path& path, size_t from) {
  testsupport::WindowEvent dialog = WaitPainted(title, from);
  ASSERT_FALSE(dialog.event.empty()) << Debug();
  // The name field of the file dialog, in its window.
  const HitRect field{93, 193, 232, 18};
  const HitRect fieldOnScreen = OnScreen(dialog, field);
  std::string probe = (work / "probe.png").string();
  EXPECT_TRUE(testsupport::WaitUntil(
      [&] {
        // Each try focuses, clicks and empties the field anew, so that a name half typed before is
        // replaced and not added to. The try counts once the field is no longer blank.
        Focus(title);
        Click(dialog, field.centreX(), field.centreY());
        server->Xdotool({"key", "ctrl+a", "BackSpace"});
        server->Xdotool({"type", "--delay", "20", path.string()});
        return server->Capture(probe) && Spread(probe, fieldOnScreen) > 0.05;
      },
      testsupport::kWaitBound, "the typed name in " + title));
  Shot("save-" + path.filename().string());
  KeysUntil(title, "Return", [&] { return Gone(title, from); });
}

// Returns the frame count the studio reports for the template, or -1 if it reported none. One
// rectangle serves for both double clicks, because the example projects and the templates appear
// in the same gallery.
int Journey::PickFirstTemplate(const testsupport::WindowEvent& main, size_t studio) {
  HitRect galleryPlace = Child("Effect2", "#Gallery");
  HitRect gallery = OnScreen(main, galleryPlace);
  // An example project gives the scene to animate (the Animation step waits for one).
  HitRect first = Child("Gallery", "#TP1");
  HitRect preview = OnScreen(main, Child("Effect2", "#Display"));
  std::string probe = (work / "probe.png").string();
  EXPECT_TRUE(ClickUntil(main, galleryPlace.x + first.centreX(), galleryPlace.y + first.centreY(), [&] {
    return server->Capture(probe) && Spread(probe, preview) > 0.02;
  }, 2)) << Debug(studio);
  // The Animation step: its gallery shows the templates; a double click picks the first.
  HitRect tab = Child("Effect2", "@1Animat");
  EXPECT_TRUE(ClickChanges(main, tab.centreX(), tab.centreY(), gallery));
  Shot("animation-step");
  const std::string picked = "3602 m_oImageDesc.oAnmDesc.iFrameCount = ";
  EXPECT_TRUE(ClickUntil(main, galleryPlace.x + first.centreX(), galleryPlace.y + first.centreY(),
                         [&] { return Count(Debug(studio), picked) > 0; }, 2))
      << Debug(studio);
  return LastNumberAfter(Debug(studio), picked);
}

// Relative to the main window: a gallery at 700,100 puts the options at 702,162. The size is the
// gallery's own, uncut; the methods here use the position alone.
HitRect Journey::ExportOptionsPlace() {
  // Below the step's 60 high tab panel (Op10 at "#Gallery"), inset by the host's frame.
  constexpr int kTabsHeight = 60, kInset = 2;
  HitRect gallery = Child("Effect2", "#Gallery");
  return {gallery.x + kInset, gallery.y + kTabsHeight + kInset, gallery.width, gallery.height};
}

// The tab must not be the one already shown, since success is a change within the "#Pos" area.
bool Journey::ShowExportPanel(const testsupport::WindowEvent& main, const std::string& tab) {
  HitRect options = ExportOptionsPlace();
  HitRect button = Child("Op10", tab);
  HitRect gallery = Child("Effect2", "#Gallery");
  return ClickChanges(main, gallery.x + button.centreX(), gallery.y + button.centreY(),
                      OnScreen(main, Child("Advance10", "#Pos"), options.x, options.y));
}

void Journey::SetBmpRange(const testsupport::WindowEvent& main, int first, int last) {
  HitRect options = ExportOptionsPlace();
  HitRect range = Child("output-bmp", "@1range3");
  // The range choice is clicked before its two boxes are filled, and its look has to change, so it
  // must not be chosen already.
  EXPECT_TRUE(ClickChanges(main, options.x + range.centreX(), options.y + range.centreY(),
                           OnScreen(main, range, options.x, options.y)));
  for (const auto& [box, value] : {std::pair{"#range3a", first}, std::pair{"#range3b", last}}) {
    HitRect place = Child("output-bmp", box);
    Focus(kStudioTitle);
    Click(main, options.x + place.centreX(), options.y + place.centreY());
    // A box holds up to four digits; its text is wiped from the end.
    server->Xdotool({"key", "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace"});
    server->Xdotool({"type", "--delay", "40", std::to_string(value)});
  }
}

// The log's size is taken before the click, so SaveAs finds the dialog's showing even though it
// begins after the dialog has come up.
void Journey::ExportAs(const testsupport::WindowEvent& main, const std::string& skin, const std::string& title,
                       const fs::path& path) {
  HitRect options = ExportOptionsPlace();
  HitRect button = Child(skin, "Export");
  size_t opened = windows->size();
  EXPECT_TRUE(ClickUntil(main, options.x + button.centreX(), options.y + button.centreY(),
                         [&] { return !windows->Current(title).event.empty(); }));
  SaveAs(title, path, opened);
}

// The count is taken once, before the first click, so any new line ends the wait. On a button such
// as Undo each further try is a further action.
bool Journey::ClickUntilSaid(const testsupport::WindowEvent& where, const HitRect& at, const std::string& said,
                             size_t index) {
  size_t before = Count(Debug(index), said);
  return ClickUntil(where, at.centreX(), at.centreY(), [&] { return Count(Debug(index), said) > before; });
}

// Gives the keyboard to the last visible window of the title and waits until it has it; false if
// there is none. xdotool keys sent afterwards without a window go there.
bool Journey::Focus(const std::string& title) {
  std::vector<std::string> ids = XWindows(title);
  if (ids.empty()) return false;
  server->Xdotool({"windowfocus", "--sync", ids.back()});
  return true;
}

// Focuses whatever window lies under the point, which also works for one without a title. xdotool
// prints its id as "WINDOW=" and a number, and the 7 skips that prefix.
void Journey::FocusAt(const testsupport::WindowEvent& where, int x, int y) {
  server->Xdotool({"mousemove", std::to_string(where.x + x), std::to_string(where.y + y)});
  std::istringstream location(server->Xdotool({"getmouselocation", "--shell"}));
  for (std::string line; std::getline(location, line);)
    if (line.rfind("WINDOW=", 0) == 0) server->Xdotool({"windowfocus", "--sync", line.substr(7)});
}

// The Down keys count from the entry marked when the list opens, so 0 confirms that one. `down`
// must not be negative, and nothing here checks the choice.
void Journey::ChooseInList(const testsupport::WindowEvent& main, const HitRect& at, int down) {
  Focus(kStudioTitle);
  Click(main, at.centreX(), at.centreY());
  std::vector<std::string> keys{"key", "--delay", "80"};
  keys.insert(keys.end(), down, "Down");
  keys.push_back("Return");
  server->Xdotool(keys);
}

// Looks once and exactly; where the picture may still be changing, the caller repeats it in a
// wait.
bool Journey::Shows(const std::string& like, const HitRect& area) {
  std::string probe = (work / "probe.png").string();
  return server->Capture(probe) && !Differs(like, probe, area);
}

// Waits for a picture of the area that is both still and not blank, since an area not yet painted
// is still as well. The returned file is meant as the reference for Shows and Differs, so a name
// used again overwrites it.
std::string Journey::Settled(const std::string& name, const HitRect& area) {
  std::string path = (work / (name + ".png")).string();
  EXPECT_TRUE(testsupport::WaitUntil([&] { return CaptureStill(path, area) && Spread(path, area) > 0.02; },
                                     testsupport::kWaitBound, "a settled picture for " + name));
  return path;
}

// Leaves at `path` a screenshot whose area has not changed for a full second. Each difference
// makes the newer picture the reference and starts the second again. Changes outside the area are
// ignored, so that part of the picture may be older than the screen.
bool Journey::CaptureStill(const std::string& path, const HitRect& area) {
  // A loaded machine may pause for a while between the parts of one repaint.
  constexpr auto kQuiet = std::chrono::seconds(1);
  const std::string probe = path + ".probe.png";
  if (!server->Capture(path)) return false;
  auto since = std::chrono::steady_clock::now();
  return testsupport::WaitUntil(
      [&] {
        if (!server->Capture(probe)) return false;
        if (Differs(path, probe, area)) {
          fs::copy_file(probe, path, fs::copy_options::overwrite_existing);
          since = std::chrono::steady_clock::now();
          return false;
        }
        return std::chrono::steady_clock::now() - since >= kQuiet;
      },
      testsupport::kWaitBound, "a still picture");
}

}  // namespace journeys
