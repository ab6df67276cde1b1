// One journey: the real studio from a private copy of the program folder, shown on an X server
// of its own, driven only by xdotool, with its own configuration, runtime and temporary
// folders and a recording opener. Waits are bounded conditions on the window log, on files and
// on the studio's debug lines; screenshots of named steps stay under the build folder.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "skin_children.h"
#include "testsupport/app_copy.h"
#include "testsupport/child_process.h"
#include "testsupport/recording_opener.h"
#include "testsupport/temp_dir.h"
#include "testsupport/window_log.h"
#include "testsupport/xvfb_server.h"

namespace journeys {

inline constexpr char kStudioTitle[] = "Lumora Studio";
inline constexpr char kTipsTitle[] = "Tip of the day";

class Journey : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the studio (a further start runs beside a running one) and answers its index.
  size_t Start(const std::vector<std::string>& args = {});
  // Waits for studio `index` to end: its exit code.
  int WaitExit(size_t index = 0);
  // What studio `index` wrote to standard error (its debug channel) so far.
  std::string Debug(size_t index = 0) const;
  // Waits until the debug output holds `text` more than `seen` times.
  bool WaitForDebug(const std::string& text, size_t seen = 0, size_t index = 0);
  static size_t Count(const std::string& text, const std::string& what);

  // Waits until a window titled `title` is shown and painted (events from `from` on); where it is.
  testsupport::WindowEvent WaitPainted(const std::string& title, size_t from = 0);
  // Waits until the window titled `title` is gone (hidden or destroyed after `from`).
  bool WaitGone(const std::string& title, size_t from);
  // The X window ids of visible windows with exactly this title.
  std::vector<std::string> XWindows(const std::string& title);
  // Sends keys to the newest window titled `title`, again until `done` holds.
  bool KeysUntil(const std::string& title, const std::string& keys, const std::function<bool()>& done);
  // Closes the tips of the day shown at start.
  void CloseTips();

  // A child of a compiled skin of the program folder (CntData/<skin>.cnt); the test fails when missing.
  HitRect Child(const std::string& skin, const std::string& name);
  // Clicks the point (x, y) of the window `where`; the pointer enters the child first, as a hand moves.
  void Click(const testsupport::WindowEvent& where, int x, int y, int clicks = 1);
  // Clicks, again until `done` holds (the first events may reach a window before the pointer is known in it).
  bool ClickUntil(const testsupport::WindowEvent& where, int x, int y, const std::function<bool()>& done,
                  int clicks = 1);
  // Screenshot of the whole screen for step `step`; its path (under the build folder).
  std::string Shot(const std::string& step);
  // Screenshot of just the window `where`.
  std::string ShotOf(const testsupport::WindowEvent& where, const std::string& step);
  // The standard deviation of the grey levels inside a rectangle of a picture (0: flat), -1 when unreadable.
  static double Spread(const std::string& picture, const HitRect& area);
  // Whether a rectangle of two pictures differs (ImageMagick compare).
  static bool Differs(const std::string& before, const std::string& after, const HitRect& area);

  // ImageMagick, xdotool and the others, run to their end: what they printed.
  static std::string Tool(const std::vector<std::string>& args, int* code = nullptr);

  std::unique_ptr<testsupport::XvfbServer> server;
  testsupport::AppCopy app;
  testsupport::TempDir runtime, config, temp, work;
  std::unique_ptr<testsupport::RecordingOpener> opener;
  std::unique_ptr<testsupport::WindowLog> windows;

 private:
  std::vector<std::string> Environment() const;
  std::string artefacts_;
  int shots_ = 0;
  std::vector<std::unique_ptr<testsupport::ChildProcess>> studios_;

 protected:
  // Keeps the window `where` of an earlier whole-screen capture as the picture of step `step`:
  // for a moment caught by polling, which a later Shot would miss. Its path.
  std::string Keep(const std::string& screen, const testsupport::WindowEvent& where, const std::string& step);
};

}  // namespace journeys
