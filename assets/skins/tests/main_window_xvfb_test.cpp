// Under Xvfb with the display back-end: the main window skin with the player bar at "#MPP" and
// a gallery browser at "#Gallery", captions drawn; the screen is captured with ImageMagick's
// import and the picture kept beside the tests for a look.
#include <gtest/gtest.h>
#include <imaging/image.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/child_program.h"
#include "testsupport/temp_dir.h"

namespace {

using testsupport::ChildProgram;
using testsupport::WaitFor;

struct Shot {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  bool Read(const std::string& path) {
    imaging::Image* image = imaging::ReadImage(path.c_str());
    if (!image) return false;
    width = imaging::Columns(image);
    height = imaging::Rows(image);
    rgb.assign(static_cast<size_t>(width) * height * 3, 0);
    bool ok = imaging::ExportPixels(image, 0, 0, width, height, "RGB", rgb.data());
    imaging::DestroyImages(image);
    return ok;
  }
  unsigned Pixel(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return p[0] << 16 | p[1] << 8 | p[2];
  }
  // Pixels of the rectangle whose every channel is at most `dark` (or at least `light`).
  int Count(int x, int y, int w, int h, bool wantLight, int level) const {
    int n = 0;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) {
        unsigned c = Pixel(i, j);
        int lo = std::min({c >> 16, (c >> 8) & 0xFF, c & 0xFF}), hi = std::max({c >> 16, (c >> 8) & 0xFF, c & 0xFF});
        n += wantLight ? lo >= level : hi <= level;
      }
    return n;
  }
};

TEST(MainWindowOnScreen, BarAndBrowserSitInTheirPlacesWithCaptions) {
  const char* xvfb = "/usr/bin/Xvfb";
  const char* import = "/usr/bin/import";
  if (access(xvfb, X_OK) || access(import, X_OK)) GTEST_SKIP() << "Xvfb and ImageMagick's import are needed";
  std::string display = ":" + std::to_string(200 + getpid() % 50);
  ChildProgram server({xvfb, display, "-screen", "0", "800x600x24", "-nolisten", "tcp"}, {});
  ASSERT_TRUE(server.started());
  std::string socket = "/tmp/.X11-unix/X" + display.substr(1);
  if (!WaitFor([&] { return access(socket.c_str(), F_OK) == 0; }, 10)) GTEST_SKIP() << "Xvfb did not start";
  testsupport::TempDir dir;
  std::string ready = (dir / "ready").string(), quit = (dir / "quit").string();
  std::vector<std::string> env{"DISPLAY=" + display, "LUMORA_DISPLAY=sdl", "XDG_RUNTIME_DIR=" + dir.str(),
                               "ASAN_OPTIONS=detect_leaks=0"};
  ChildProgram view({MAIN_WINDOW_VIEW, std::string(LUMORA_APP_DIR) + "/CntData", ready, quit}, env);
  ASSERT_TRUE(view.started());
  ASSERT_TRUE(WaitFor([&] { return access(ready.c_str(), F_OK) == 0; }, 20)) << "the window never became ready";
  // Capture until the bar's caption text and its thumb have reached the screen: the bar's
  // children paint after its face.
  std::string picture = "main_window_xvfb.png";
  Shot shot;
  const int thumbX = 16 + 93 + 8, thumbY = 352 + 9 + 5;
  bool drawn = WaitFor(
      [&] {
        ChildProgram grab({import, "-display", display, "-window", "root", picture}, env);
        return grab.Finish(10) == 0 && shot.Read(picture) && shot.width == 800 &&
               shot.Count(16 + 6, 352 + 7, 32, 17, false, 40) > 3 && shot.Pixel(thumbX, thumbY) == 0x4C8BF5u;
      },
      20);
  std::ofstream(quit) << "quit\n";
  EXPECT_EQ(view.Finish(15), 0);
  server.Stop();
  ASSERT_TRUE(drawn) << "no caption text or thumb on the bar in " << picture;
  // Black captions on the main window's light cells: view preset, size, zoom.
  for (int x : {16, 122, 258}) EXPECT_GT(shot.Count(x + 2, 420 + 2, 40, 14, false, 40), 5) << "caption at x " << x;
  // The browser at "#Gallery": its own dark face and the white title.
  EXPECT_EQ(shot.Pixel(372 + 2, 76 + 230), 0x2B2F36u) << "the browser's face";
  EXPECT_GT(shot.Count(372 + 150, 76 + 5, 120, 14, true, 230), 5) << "white title";
  // The bar at "#MPP": its groove across the track and the thumb the bar cuts from its sheet.
  EXPECT_NE(shot.Pixel(16 + 78 + 126, 352 + 16), shot.Pixel(16 + 78 + 126, 352 + 5));
}

}  // namespace
