// One journey: the real studio from a private copy of the program folder, shown on an X server
// of its own, driven only by xdotool, with its own configuration, runtime and temporary
// folders and a recording opener. Waits are bounded conditions on the window log, on files and
// on the studio's debug lines; screenshots of named steps stay under the build folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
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
// The Operation panel at the top of each step's place; its Advance panel lies below it.
inline constexpr int kOperationHeight = 36;
// Menus are untitled like pages, but at least two rows high: taller than any tooltip.
inline constexpr int kMenuHeight = 40;
// The project file dialogs of the Project step.
inline constexpr char kSaveProject[] = "Save the project";
inline constexpr char kImportProject[] = "Import a project";
// The skins' accent colour: switches that are on, slider thumbs, the render indicator's cells.
inline constexpr char kAccent[] = "#4C8BF5";

// The bytes of a file; empty when it cannot be read.
std::string FileBytes(const std::filesystem::path& file);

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
  // Starts the studio, closes its tips and answers its main window as painted then; its index
  // goes to `index` when given.
  testsupport::WindowEvent StartShown(size_t* index = nullptr);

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

  // Clicks the point (x, y) of the window `where` once and waits for the box titled `title` it opens.
  testsupport::WindowEvent Opens(const testsupport::WindowEvent& where, int x, int y, const std::string& title);
  // Types `text`, then presses `keys`, into the focused control of the newest window titled `title`.
  void TypeInto(const std::string& title, const std::vector<std::string>& keys, const std::string& text = "");
  // Whether a window titled `title` was shown at event `from` or later.
  bool ShownSince(const std::string& title, size_t from);
  // Clicks `button` of the window `where` until the dialog `title` shows; the dialog's X window.
  std::string OpenDialog(const testsupport::WindowEvent& where, const HitRect& button, const std::string& title);
  // Types a file name into the name field of a file dialog (focus starts on its list), then
  // `keys` (the type list follows the name field), and confirms; the path studio `index`
  // answered, in the folder the dialog showed. Names of small letters only: no key needs a
  // shift, which xdotool may leave on for the next key under load.
  std::string AnswerFileDialog(const std::string& id, const std::string& title, const std::string& name,
                               const std::vector<std::string>& keys = {}, size_t index = 0);
  // Waits until the file `path` is whole: not empty, its size holding still between two looks.
  static bool WaitWritten(const std::string& path, const std::string& what);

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
  // The studio's pages and menus have no caption: the newest untitled window shown after event
  // `from`, at least `minWidth` x `minHeight` (tooltips are smaller), once painted; where it is now.
  testsupport::WindowEvent WaitUntitled(size_t from, int minWidth, int minHeight, const std::string& what);
  // Whether the window of `shown` was hidden or destroyed after event `from`.
  bool Closed(const testsupport::WindowEvent& shown, size_t from);
  // Where a child of a step's panel is on the main window: panels stand at a child of the main
  // window ("#Oper", the Export step's at "#Gallery"), the ones below them `top` lower.
  HitRect OnPanel(const std::string& skin, const std::string& name, int top = 0, const std::string& place = "#Oper");
  // Clicks the tab child `tab` of the main window `main` until the step's panels replace the last
  // step's at the child `place` (the Image step's stand at "#Gallery").
  bool Step(const testsupport::WindowEvent& main, const std::string& tab, const std::string& place = "#Oper");
  // How many pixels of `area` in `picture` have exactly the colour `colour` ("#RRGGBB"); -1 when unreadable.
  static int ColourPixels(const std::string& picture, const HitRect& area, const std::string& colour);
  // Exit on the main window `main`, confirmed in its box; `changedKeys` answer the question about a
  // changed project (empty: none is expected). Waits for studio `index` to end: its exit code.
  int ExitConfirmed(const testsupport::WindowEvent& main, size_t index, const std::vector<std::string>& changedKeys = {});
  // The bytes of a file; empty when it cannot be read.
  static std::string ReadAll(const std::filesystem::path& file);
  // The number after `key` in the newest debug line holding it; -1 when there is none.
  static int LastNumberAfter(const std::string& text, const std::string& key);
  // Waits until the file exists and keeps its size between two looks.
  static bool WaitStable(const std::filesystem::path& file);
  // A child's rectangle on the screen, for a skin placed at (dx, dy) in the window `where`.
  static HitRect OnScreen(const testsupport::WindowEvent& where, const HitRect& r, int dx = 0, int dy = 0);
  // Whether the window titled `title` was hidden or destroyed after event `from` (no wait).
  bool Gone(const std::string& title, size_t from) const;
  // Clicks a point of `where` until the area (screen coordinates) looks different.
  bool ClickChanges(const testsupport::WindowEvent& where, int x, int y, const HitRect& area, int clicks = 1);
  // A save dialog titled `title` (opened after event `from`): `path` typed into its name field and accepted.
  void SaveAs(const std::string& title, const std::filesystem::path& path, size_t from);
  // In the main window `main`: the first example project, then the Animation step's first template;
  // the template's frame count (-1 when the studio did not say it).
  int PickFirstTemplate(const testsupport::WindowEvent& main, size_t studio = 0);
  // The Export step's option panels (output-gif, output-bmp, …): where they start in the main window.
  HitRect ExportOptionsPlace();
  // Shows the Export step's option panel of the tab `tab` of Op10 ("@1BMP", …): true once it changed.
  bool ShowExportPanel(const testsupport::WindowEvent& main, const std::string& tab);
  // On the BMP panel: the range choice with frames `first` to `last` typed into its boxes.
  void SetBmpRange(const testsupport::WindowEvent& main, int first, int last);
  // Clicks the Export button of the option panel `skin` and answers the save dialog `title` with `path`.
  void ExportAs(const testsupport::WindowEvent& main, const std::string& skin, const std::string& title,
                const std::filesystem::path& path);
  // Keeps the window `where` of an earlier whole-screen capture as the picture of step `step`:
  // for a moment caught by polling, which a later Shot would miss. Its path.
  std::string Keep(const std::string& screen, const testsupport::WindowEvent& where, const std::string& step);
  // Clicks `at` of the window `where` until studio `index` says `said` once more (so never twice
  // for one step of the studio).
  bool ClickUntilSaid(const testsupport::WindowEvent& where, const HitRect& at, const std::string& said,
                      size_t index = 0);
  // Gives the keyboard to the newest window titled `title`: without a window manager a click
  // does not move the X focus, so keys go wherever it was left (a closed dialog may leave it
  // on another window). False when no such window is shown.
  bool Focus(const std::string& title);
  // The same for the top-level window under the point (x, y) of `where` (pages have no title);
  // the pointer stays there.
  void FocusAt(const testsupport::WindowEvent& where, int x, int y);
  // Opens the drop-down list `at` of the main window `main` and takes the entry `down` rows
  // below the chosen one.
  void ChooseInList(const testsupport::WindowEvent& main, const HitRect& at, int down);
  // Whether a new screenshot shows in `area` what `like` showed.
  bool Shows(const std::string& like, const HitRect& area);
  // A screenshot (`name` in the work folder) once `area` holds a picture that stands still.
  std::string Settled(const std::string& name, const HitRect& area);
  // A screenshot at `path` once `area` has shown the same for a second; false when it never did.
  bool CaptureStill(const std::string& path, const HitRect& area);
};

}  // namespace journeys
